// The GTK host puts a changed part of a shown window on the screen within the
// present itself, not at GTK's next frame, and its pause (SleepUntil) lets
// the time pass without running the desktop's queue.
#include <gtest/gtest.h>

#include <string>

#include <glib.h>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/filled_child.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_rerun.h"

// Last: Xlib's macros (RootWindow, Status, …) would rename what the headers above declare.
#include <gdk/gdkx.h>

namespace vyx::platform::gtk {
namespace {

using namespace vyx::platform::ui;

TEST(GtkPresent, AChangedPartIsOnTheScreenWhenThePresentReturns) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    WindowSystem sys(host);
    sys.RegisterClass({"PresentForm", 0, {}, 0xFFF0F0F0u});
    std::uint32_t fill = 0xFF2040C0u;  // 0xAARRGGBB of the child's paint
    CreateParams fp;
    fp.className = "PresentForm";
    fp.style = WS_POPUP;
    fp.x = 120, fp.y = 110, fp.width = 240, fp.height = 160;
    const Hwnd form = sys.CreateWindow(fp);
    ASSERT_NE(form, 0);
    const Hwnd child = vyx::testing::CreateFilledChild(sys, form, "PresentForm", 40, 30, 60, 50, &fill);
    sys.ShowWindow(form, SW_SHOW);
    vyx::testing::ScreenPixels first = vyx::testing::SettleScreen(
        sys, form, -1, -1, [](const vyx::testing::ScreenPixels& s) { return s.Rgb(60, 50) == 0x2040C0u; });
    ASSERT_EQ(first.Rgb(60, 50), 0x2040C0u);
    first.SaveIfFailed("present-first");

    // The child turns green: one pump paints and presents it, and no turn of
    // GTK's loop comes before the grab.
    fill = 0xFF30B040u;
    sys.InvalidateRect(child, nullptr);
    sys.DoEvents();
    const vyx::testing::ScreenPixels shot(sys, form);
    ASSERT_TRUE(shot.Ok());
    EXPECT_TRUE(shot.RgbNear(60, 50, 0x30B040, 0));
    EXPECT_TRUE(shot.RgbNear(45, 35, 0x30B040, 0));
    EXPECT_TRUE(shot.RgbNear(10, 10, 0xF0F0F0, 0));  // the form around it is untouched
    shot.SaveIfFailed("present-now");
}

// Every X event wakes the next pump: a present that only puts pixels on the
// screen brings none of an upload's answers back (a shared-memory upload's
// completion, a copy's exposure events), on a plain window and on one the
// window manager frames, whose pixels still land where they belong.
TEST(GtkPresent, PresentsBringBackNoUploadEvents) {
    VYX_NEED_DISPLAY();
    vyx::testing::WindowManagerScope wm;
    struct Case {
        const char* name;
        std::uint32_t style;
    };
    for (const Case& c : {Case{"popup", WS_POPUP}, Case{"framed", WS_CAPTION | WS_SYSMENU}}) {
        SCOPED_TRACE(c.name);
        if (c.style != WS_POPUP && !wm.Running()) continue;
        GtkHost host;
        WindowSystem sys(host);
        sys.RegisterClass({"QuietPresentForm", 0, {}, 0xFFF0F0F0u});
        std::uint32_t fill = 0xFF2040C0u;
        CreateParams fp;
        fp.className = "QuietPresentForm";
        fp.style = c.style;
        fp.x = 100, fp.y = 90, fp.width = 400, fp.height = 240;
        const Hwnd form = sys.CreateWindow(fp);
        ASSERT_NE(form, 0);
        const Hwnd child = vyx::testing::CreateFilledChild(sys, form, "QuietPresentForm", 20, 30, 320, 120, &fill);
        sys.ShowWindow(form, SW_SHOW);
        ASSERT_EQ(vyx::testing::SettleScreen(sys, form, -1, -1, [](const vyx::testing::ScreenPixels& s) {
                      return s.Rgb(200, 100) == 0x2040C0u;
                  }).Rgb(200, 100), 0x2040C0u);

        Display* dpy = gdk_x11_display_get_xdisplay(gdk_display_get_default());
        int opcode = 0, shmEvents = -1, shmErrors = 0;
        if (!XQueryExtension(dpy, "MIT-SHM", &opcode, &shmEvents, &shmErrors)) shmEvents = -1;
        struct Count {
            int shmCompletion;
            int n = 0;
        } count{shmEvents + 0 /* ShmCompletion */};
        const GdkFilterFunc filter = [](GdkXEvent* x, GdkEvent*, gpointer p) {
            auto* k = static_cast<Count*>(p);
            const int type = static_cast<XEvent*>(x)->type;
            if (type == k->shmCompletion || type == NoExpose || type == GraphicsExpose) ++k->n;
            return GDK_FILTER_CONTINUE;
        };
        gdk_window_add_filter(nullptr, filter, &count);
        const std::uint32_t colours[] = {0xFF30B040u, 0xFFC03020u, 0xFF8080F0u, 0xFF102030u};
        for (std::uint32_t colour : colours) {
            fill = colour;
            sys.InvalidateRect(child, nullptr);
            sys.DoEvents();
        }
        // Whatever the server sends for the requests has come once it has
        // answered a round trip after them.
        XSync(dpy, False);
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        gdk_window_remove_filter(nullptr, filter, &count);
        EXPECT_EQ(count.n, 0);
        const vyx::testing::ScreenPixels shot(sys, form);
        ASSERT_TRUE(shot.Ok());
        EXPECT_TRUE(shot.RgbNear(25, 35, 0x102030, 0));
        EXPECT_TRUE(shot.RgbNear(339, 149, 0x102030, 0));
        EXPECT_TRUE(shot.RgbNear(19, 29, 0xF0F0F0, 0));
        EXPECT_TRUE(shot.RgbNear(340, 150, 0xF0F0F0, 0));
        shot.SaveIfFailed(std::string("present-quiet-") + c.name);
    }
}

TEST(GtkPresent, SleepUntilPassesTheTimeWithoutRunningTheQueue) {
    VYX_NEED_DISPLAY();
    GtkHost host;
    bool ran = false;
    const guint idle = g_idle_add(
        [](gpointer p) -> gboolean {
            *static_cast<bool*>(p) = true;
            return G_SOURCE_REMOVE;
        },
        &ran);
    const std::uint32_t start = host.TickCount();
    host.SleepUntil(start + 30);
    EXPECT_GE(static_cast<std::int32_t>(host.TickCount() - start), 30);
    EXPECT_FALSE(ran) << "a pause ran GTK's queue";
    // A wait does run it (an idle source once nothing busier is ready).
    for (int i = 0; i < 100 && !ran; ++i) host.WaitUntil(host.TickCount() + 5);
    EXPECT_TRUE(ran);
    if (!ran) g_source_remove(idle);
    // A tick already passed is no wait of some 49 days.
    const std::uint32_t before = host.TickCount();
    host.SleepUntil(before - 10);
    EXPECT_LT(static_cast<std::int32_t>(host.TickCount() - before), 1000);
}

}  // namespace
}  // namespace vyx::platform::gtk
