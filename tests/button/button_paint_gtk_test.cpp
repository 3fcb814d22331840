// The painter's pictures on the real GTK host: styles 15, 0, 24 and 27 in
// states 0 to 3, drawn onto a form's surface, read back from a screenshot.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "platform/draw/picture.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/support/gtk_form.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/test_media.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace vyx::controls {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;

using vyx::testing::PumpFor;

// Each of the 16 style and state pairs is drawn by DrawButton into its own bitmap, copied onto the
// form's surface and read back from the screen at six points. The bitmap itself is the expected
// value, so the test checks the way to the screen and needs no stored reference image.
TEST(GtkButtonPaint, FacesBordersProgressAndFocusOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::GtkForm g("按钮外观", 100, 100, 560, 260);
    ASSERT_TRUE(g.Ok());
    auto iconBits = draw::Dib::Create(16, 16);
    for (int y = 0; y < 16; ++y) std::fill(iconBits->Row(y), iconBits->Row(y) + 16, 0x00206040u);
    const int styles[] = {15, 0, 24, 27};
    std::vector<std::unique_ptr<ctlButton>> buttons;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_unique<ctlButton>();
        // The live buttons sit at y 220, below the grid of copied pictures, whose last row ends at
        // y 188 (10 + 3 * 50 + 28), so they do not cover a probed point.
        ASSERT_TRUE(b->Create(g.form.hWnd(), &g.form, "cmd" + std::to_string(i), 10.0f + i * 130, 220, 120, 28));
        b->Load({});
        b->SetStyle(styles[i]);
        b->SetCaption("转换");
        b->SetIcon(draw::Picture::FromDib(iconBits));
        b->SetIconSize(16);
        b->SetValue(50);
        b->SetShowFocus(true);
        buttons.push_back(std::move(b));
    }
    g.ShowActive();
    PumpFor(g.sys, 300);
    // Focus is settled before DrawButton runs below, so that the first button's pictures are drawn
    // while it has the focus.
    g.sys.SetFocus(buttons[0]->hWnd());
    PumpFor(g.sys, 100);
    ASSERT_TRUE(buttons[0]->HasFocus());

    // The pictures, headless-drawn into bitmaps, then laid onto the form's surface.
    std::vector<draw::DibPtr> pictures;
    ui::Surface* surface = g.sys.WindowSurface(g.form.hWnd());
    ASSERT_NE(surface, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s) {
            auto dib = draw::DeviceContext::CreateCompatibleBitmap(120, 28);
            draw::DeviceContext dc(dib);
            buttons[static_cast<std::size_t>(i)]->DrawButton(dc, s);
            pictures.push_back(dib);
        }
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s) {
            // Styles go down and states go across: style 24 (i 2) in state 3 is pictures[11], laid
            // with its corner at (400, 110).
            const draw::Dib& d = *pictures[static_cast<std::size_t>(i * 4 + s)];
            for (int y = 0; y < 28; ++y)
                for (int x = 0; x < 120; ++x)
                    surface->Set(10 + s * 130 + x, 10 + i * 50 + y, ui::PixelFromColorRef(draw::FromPixel(d.PixelAt(x, y))));
        }
    // The loop above wrote straight into the surface, so the window has to be invalidated and
    // pumped before the screenshot can show the pictures.
    g.sys.InvalidateRect(g.form.hWnd());
    PumpFor(g.sys, 300);

    const vyx::testing::ScreenPixels shot(g.sys, g.form.hWnd());
    ASSERT_TRUE(shot.Ok());
    auto screen = [&](int x, int y) { return static_cast<draw::ColorRef>(shot.ColorRef(x, y)); };
    auto headless = [&](int i, int s, int x, int y) {
        return draw::FromPixel(pictures[static_cast<std::size_t>(i * 4 + s)]->PixelAt(x, y));
    };
    struct Probe {
        int x, y;
        const char* what;
    };
    // Coordinates are relative to one 120 by 28 picture. x 59 and 60 lie on either side of half
    // the width, matching the value of 50 set above.
    const Probe probes[] = {{90, 1, "face top row"},   {90, 26, "face bottom row"}, {90, 0, "border"},
                            {59, 14, "progress edge"}, {60, 14, "past the progress"}, {3, 14, "focus or edge"}};
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s)
            for (const Probe& p : probes)
                EXPECT_EQ(screen(10 + s * 130 + p.x, 10 + i * 50 + p.y), headless(i, s, p.x, p.y))
                    << "style " << styles[i] << " state " << s << " " << p.what;
    // EXPECT_EQ lets the test run on after a mismatch, so this line is still reached and can keep
    // the screenshot.
    shot.SaveIfFailed("button-paint");
    // The probes see different things: a gradient, a border, the fill's edge, the focus mark.
    EXPECT_NE(headless(0, 0, 90, 1), headless(0, 0, 90, 26));
    // Blank pictures would pass the comparison with the screen; these checks rule that out for
    // style 15.
    EXPECT_NE(headless(0, 0, 59, 14), headless(0, 0, 60, 14));
    EXPECT_EQ(headless(0, 0, 90, 0), buttons[0]->BorderColor());
    // The buttons were created with a pointer to the form and inside its window, so they go first.
    buttons.clear();
    g.form.Unload();
    PumpFor(g.sys, 50);
}

}  // namespace
}  // namespace vyx::controls
