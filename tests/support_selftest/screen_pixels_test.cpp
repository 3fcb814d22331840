// The screen-pixel helper on the real GTK host: a window filled with a colour
// of three different channels reads back in both channel orders, at window
// and at screen coordinates, and reads outside the grab are marked.
#include "tests/support/screen_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/xvfb_rerun.h"

namespace {

using namespace vyx::platform::ui;
using vyx::testing::ScreenPixels;

TEST(ScreenPixels, ReadsAPaintedWindowInBothChannelOrders) {
    VYX_NEED_DISPLAY();
    vyx::platform::gtk::GtkHost host;
    WindowSystem sys(host);
    sys.RegisterClass({"PixelsForm", 0, {}, 0xFFF0F0F0u});
    CreateParams cp;
    cp.className = "PixelsForm";
    cp.style = WS_POPUP;
    cp.x = 100, cp.y = 100, cp.width = 120, cp.height = 90;
    cp.proc = [&sys](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        if (m == WM_PAINT) {
            PaintContext pc = sys.BeginPaint(h);
            if (pc.surface) pc.surface->Fill(0xFF123456u);  // red 0x12, green 0x34, blue 0x56
            sys.EndPaint(h);
            return 0;
        }
        return sys.DefWindowProc(h, m, w, l);
    };
    const Hwnd form = sys.CreateWindow(cp);
    ASSERT_NE(form, 0);
    sys.ShowWindow(form, SW_SHOW);
    const ScreenPixels shot = vyx::testing::SettleScreen(
        sys, form, -1, -1, [](const ScreenPixels& s) { return s.Rgb(10, 10) == 0x123456u; });
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), sys.ClientRect(form).Width());
    EXPECT_EQ(shot.Height(), sys.ClientRect(form).Height());
    EXPECT_EQ(shot.Rgb(10, 10), 0x123456u);
    EXPECT_EQ(shot.ColorRef(shot.Width() - 1, shot.Height() - 1), 0x563412u);
    EXPECT_EQ(shot.Channels(5, 5), (std::array<int, 3>{0x12, 0x34, 0x56}));
    const Point screen = sys.ClientToScreen(form, {7, 8});
    EXPECT_EQ(shot.RgbAtScreen(screen), 0x123456u);
    for (const auto [x, y] : {std::pair{-1, 0}, {0, -1}, {shot.Width(), 0}, {0, shot.Height()}}) {
        EXPECT_EQ(shot.Rgb(x, y), ScreenPixels::kOutside) << x << "," << y;
        EXPECT_EQ(shot.ColorRef(x, y), ScreenPixels::kOutside);
        EXPECT_EQ(shot.Grey(x, y), -1);
    }
    sys.DestroyWindow(form);
    sys.RunFor(20);
}

}  // namespace
