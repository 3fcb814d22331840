// The sizes a window takes reach the window manager: its limits become the
// X window's size hints (a window can be made smaller than it is, and a
// pinned one neither grows nor shrinks), a window without a system menu
// offers no close button, and a size the window refused is given back.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/x_size_hints.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;
using vyx::testing::PumpFor;
using vyx::testing::PumpUntil;
using vyx::testing::ReadNormalHints;

TEST(GtkSizeLimits, TheWindowManagerLearnsTheSizesTheWindowTakes) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    GtkDesktop desktop(host);
    ScopedDesktop scoped(desktop);
    WindowSystem sys(host);
    sys.RegisterClass({"LimitsForm", 0, {}, 0xFF3366CCu});
    Point minTrack{200, 150}, maxTrack{32767, 32767};
    CreateParams fp;
    fp.className = "LimitsForm";
    fp.text = "尺寸限制";
    fp.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    fp.x = 60, fp.y = 60, fp.width = 400, fp.height = 300;
    fp.proc = [&](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MinMaxInfo*>(l);
            mmi->minTrackSize = minTrack;
            mmi->maxTrackSize = maxTrack;
            return 0;
        }
        return sys.DefWindowProc(h, m, w, l);
    };
    Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    sys.ShowWindow(form, SW_SHOW);
    GtkWindow* native = nullptr;
    // The window manager's answer: the hints are on the X window.
    PumpUntil(sys, [&] {
        native = host.NativeWindow(form);
        if (!native) return false;
        const auto h = ReadNormalHints(native);
        return h.ok && h.hasMin && h.minWidth == 200 && h.minHeight == 150;
    });
    ASSERT_NE(native, nullptr);

    const auto free = ReadNormalHints(native);
    ASSERT_TRUE(free.ok);
    ASSERT_TRUE(free.hasMin);
    EXPECT_EQ(free.minWidth, 200) << "the window may be made smaller than it is";
    EXPECT_EQ(free.minHeight, 150);
    EXPECT_TRUE(gtk_window_get_resizable(native));
    EXPECT_TRUE(gtk_window_get_deletable(native));

    // Pinned to its size, without a system menu: as an open panel page keeps
    // the main window.
    minTrack = maxTrack = Point{400, 300};
    sys.SetWindowLong(form, GWL_STYLE, sys.GetWindowLong(form, GWL_STYLE) & ~(WS_SYSMENU | WS_MAXIMIZEBOX));
    sys.InvalidateRect(form);
    PumpUntil(sys, [&] {
        const auto h = ReadNormalHints(native);
        return h.ok && h.hasMin && h.hasMax && h.minWidth == 400 && h.maxWidth == 400 && h.minHeight == 300 &&
               h.maxHeight == 300 && !gtk_window_get_resizable(native) && !gtk_window_get_deletable(native);
    });
    const auto pinned = ReadNormalHints(native);
    ASSERT_TRUE(pinned.ok);
    ASSERT_TRUE(pinned.hasMin && pinned.hasMax);
    EXPECT_EQ(pinned.minWidth, 400);
    EXPECT_EQ(pinned.maxWidth, 400);
    EXPECT_EQ(pinned.minHeight, 300);
    EXPECT_EQ(pinned.maxHeight, 300);
    EXPECT_FALSE(gtk_window_get_resizable(native));
    EXPECT_FALSE(gtk_window_get_deletable(native));

    // A window manager that sizes it anyway: the window keeps its size and,
    // once the drag is over, the X window gets it back instead of showing an
    // undrawn strip.
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(native));
    gdk_window_resize(gw, 520, 380);
    PumpFor(sys, 200);
    EXPECT_EQ(sys.WindowRect(form).Width(), 400);
    PumpFor(sys, static_cast<int>(GtkHost::kSizeMoveQuietMs) + 500);
    PumpUntil(sys, [&] { return gdk_window_get_width(gw) == 400 && gdk_window_get_height(gw) == 300; });
    EXPECT_EQ(gdk_window_get_width(gw), 400);
    EXPECT_EQ(gdk_window_get_height(gw), 300);
    const vyx::testing::ScreenPixels shot = vyx::testing::SettleScreen(
        sys, form, -1, -1, [](const vyx::testing::ScreenPixels& s) { return s.Rgb(390, 290) == 0x3366CCu; },
        30000);
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Rgb(390, 290), 0x3366CCu) << "the form's background reaches its corner";
    shot.SaveIfFailed("gtk-size-limits");

    // Free again: the limits are lifted.
    minTrack = Point{200, 150};
    maxTrack = Point{32767, 32767};
    sys.SetWindowPos(form, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    PumpUntil(sys, [&] {
        const auto h = ReadNormalHints(native);
        return gtk_window_get_resizable(native) && h.minWidth == 200 && h.minHeight == 150;
    });
    EXPECT_TRUE(gtk_window_get_resizable(native));
    EXPECT_EQ(ReadNormalHints(native).minWidth, 200);
    EXPECT_EQ(gdk_window_get_width(gw), 400) << "and the window keeps its size";
    EXPECT_EQ(gdk_window_get_height(gw), 300);
    sys.DestroyWindow(form);
    PumpFor(sys, 50);
}

}  // namespace
}  // namespace vyx::platform::gtk
