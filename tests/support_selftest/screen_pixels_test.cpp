// The screen-pixel helper on the real GTK host: a window filled with a colour
// of three different channels reads back in both channel orders, at window
// and at screen coordinates, and reads outside the grab are marked; counts of
// a colour in a rectangle and near-colour checks with a tolerance.
#include "tests/support/screen_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/xvfb_rerun.h"

namespace {

using namespace vyx::platform::ui;
using vyx::testing::ScreenPixels;

// The three channels differ, so a swapped order cannot go unnoticed. The patch differs from the
// rest by 8 in red alone (0x1A against 0x12), which puts the tolerances 7 and 8 on either side of
// the limit.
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
            if (pc.surface) {
                pc.surface->Fill(0xFF123456u);                          // red 0x12, green 0x34, blue 0x56
                pc.surface->FillRect(Rect{40, 30, 60, 40}, 0xFF1A3456u);  // 20 x 10, red 8 higher
            }
            sys.EndPaint(h);
            return 0;
        }
        return sys.DefWindowProc(h, m, w, l);
    };
    const Hwnd form = sys.CreateWindow(cp);
    ASSERT_NE(form, 0);
    sys.ShowWindow(form, SW_SHOW);
    // The awaited point (10, 10) lies outside the patch, so it shows the base colour once the
    // window is painted.
    const ScreenPixels shot = vyx::testing::SettleScreen(
        sys, form, -1, -1, [](const ScreenPixels& s) { return s.Rgb(10, 10) == 0x123456u; });
    ASSERT_TRUE(shot.Ok());
    EXPECT_EQ(shot.Width(), sys.ClientRect(form).Width());
    EXPECT_EQ(shot.Height(), sys.ClientRect(form).Height());
    EXPECT_EQ(shot.Rgb(10, 10), 0x123456u);
    // ColorRef keeps red in the lowest byte, so 0x123456 turns into 0x563412. The point is the
    // last one inside the grab.
    EXPECT_EQ(shot.ColorRef(shot.Width() - 1, shot.Height() - 1), 0x563412u);
    EXPECT_EQ(shot.Channels(5, 5), (std::array<int, 3>{0x12, 0x34, 0x56}));
    const Point screen = sys.ClientToScreen(form, {7, 8});
    EXPECT_EQ(shot.RgbAtScreen(screen), 0x123456u);
    // One step beyond each of the four edges. Coordinates start at 0, so the width and the height
    // themselves are already outside.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {shot.Width(), 0}, {0, shot.Height()}}) {
        EXPECT_EQ(shot.Rgb(x, y), ScreenPixels::kOutside) << x << "," << y;
        EXPECT_EQ(shot.ColorRef(x, y), ScreenPixels::kOutside);
        EXPECT_EQ(shot.Grey(x, y), -1);
    }

    // Counts: the inner rectangle exactly, the whole client within 8, every
    // second pixel with a step, and a rectangle off the grab seeing kOutside.
    EXPECT_EQ(shot.CountNear({0, 0, shot.Width(), shot.Height()}, 0x1A3456u, 0), 200);
    // At 7 the patch's red, 8 away, falls out, which takes 20 x 10 = 200 pixels off the total; at
    // 8 the limit is inclusive and they count again.
    EXPECT_EQ(shot.CountNear({0, 0, shot.Width(), shot.Height()}, 0x123456u, 7),
              shot.Width() * shot.Height() - 200);
    EXPECT_EQ(shot.CountNear({0, 0, shot.Width(), shot.Height()}, 0x123456u, 8), shot.Width() * shot.Height());
    // A step of 2 applies in both directions: 10 columns by 5 rows.
    EXPECT_EQ(shot.CountNear({40, 30, 60, 40}, 0x1A3456u, 0, 2), 50);
    // One row of 24 pixels, two of them on each side of the patch, leaves 20 with the patch's red.
    EXPECT_EQ(shot.Count({38, 30, 62, 31}, [](const std::array<int, 3>& c) { return c[0] == 0x1A; }), 20);
    // Five pixels wide and one high, with two inside the grab and three beyond its right edge.
    // Count hands those three to the predicate as kOutside, while Clip cuts them away.
    const Rect offRight{shot.Width() - 2, 0, shot.Width() + 3, 1};
    EXPECT_EQ(shot.Count(offRight, [](std::uint32_t c) { return c == ScreenPixels::kOutside; }), 3);
    EXPECT_EQ(shot.Clip(offRight), (Rect{shot.Width() - 2, 0, shot.Width(), 1}));
    // A control's own coordinates: the inner rectangle seen from a window at (40, 30).
    const Rect inner{shot.Origin().x + 40, shot.Origin().y + 30, shot.Origin().x + 60, shot.Origin().y + 40};
    EXPECT_EQ(shot.FromScreen(inner), (Rect{40, 30, 60, 40}));
    EXPECT_EQ(shot.RgbIn(inner, 0, 0), 0x1A3456u);
    // The offset is relative to the rectangle but not limited to it: -1 reads the base colour just
    // left of the patch.
    EXPECT_EQ(shot.ChannelsIn(inner, -1, 0), (std::array<int, 3>{0x12, 0x34, 0x56}));
    EXPECT_TRUE(shot.RgbNear(45, 35, 0x123456u, 8));
    // A failed check has to name the place, the colour found and the colour wanted, as the message
    // is what a failing test shows.
    const ::testing::AssertionResult off = shot.RgbNear(45, 35, 0x123456u, 7);
    EXPECT_FALSE(off);
    EXPECT_NE(std::string(off.message()).find("(45, 35)"), std::string::npos) << off.message();
    EXPECT_NE(std::string(off.message()).find("0x1A3456"), std::string::npos) << off.message();
    EXPECT_NE(std::string(off.message()).find("0x123456"), std::string::npos) << off.message();
    sys.DestroyWindow(form);
    sys.RunFor(20);
}

// The tolerance holds for each channel on its own: 0x0A1A2A is 6 below 0x102030 in all three and
// passes at 6, though the differences add up to 18. Even 255, which lets black match white, does
// not let a read outside the grab match black.
TEST(ColourNear, ChannelTolerancesAreInclusiveAndAReadOutsideMatchesNothing) {
    struct Case {
        std::uint32_t a, b;
        int tolerance;
        bool near;
    } cases[] = {
        {0x102030, 0x102030, 0, true},  {0x102030, 0x172030, 7, true},  {0x102030, 0x182030, 7, false},
        {0x102030, 0x102037, 7, true},  {0x102030, 0x102038, 7, false}, {0x102030, 0x0A1A2A, 6, true},
        {0xFFFFFF, 0x000000, 254, false}, {0xFFFFFF, 0x000000, 255, true},
        {ScreenPixels::kOutside, 0x000000, 255, false}, {0x000000, ScreenPixels::kOutside, 255, false},
    };
    // The plain and the reporting form must agree on each case.
    for (const Case& c : cases) {
        EXPECT_EQ(vyx::testing::ColoursNear(c.a, c.b, c.tolerance), c.near)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.tolerance;
        EXPECT_EQ(bool(vyx::testing::ColourNear(c.a, c.b, c.tolerance)), c.near);
    }
    // Green differs by 0xC0 - 0xB0 = 16, above the 13 allowed, so there is a message to compare.
    const ::testing::AssertionResult r = vyx::testing::ColourNear(0x30B040, 0x30C040, 13);
    EXPECT_EQ(std::string(r.message()), "0x30B040 is not within 13 of 0x30C040");
    // A read outside the grab is put in words, not printed as a colour number.
    EXPECT_EQ(std::string(vyx::testing::ColourNear(ScreenPixels::kOutside, 0, 1).message()),
              "(outside the grab) is not within 1 of 0x000000");
    EXPECT_EQ(vyx::testing::RgbOfColorRef(0x563412u), 0x123456u);
}

}  // namespace
