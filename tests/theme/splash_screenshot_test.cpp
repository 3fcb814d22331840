// The splash window's generated background on the real GTK host.
#include <gtest/gtest.h>

#include <array>

#include "algae_fixture.h"
#include "app/program_state.h"
#include "app/splash_window.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"
#include "theme/splash_painter.h"

namespace {

namespace ui = vyx::platform::ui;
using modMain::Program;

// Shows the splash window on a real display, reads its pixels back from the screen and compares
// averages of areas, since exact values would depend on the dots and text drawn over the ground.
TEST(SplashOnGtk, CornerGradientBackgroundInAScreenshot) {
    VYX_NEED_DISPLAY();
    const modMain::ProgramState saved = Program();
    Program().ThemeStyle = 15;  // a gradient ground (mode 1)
    Program().ThemeColors.ThemeBaseColor = 0xA0A0A0;
    Program().ThemeColors.ThemeBackColor = 0xD0D0D0;
    Program().ThemeColors.ThemeDecorColor = 0x000000;
    Program().DisplayName = "VYX";
    // Every dot at one spot, left of the centre: storage (W/2 - 50, H/2).
    algae_test::ScriptedRandom random({0.5f});
    vyx::vb::ScopedRandomSource scope(random);

    vyx::platform::gtk::GtkHost host;
    vyx::platform::gtk::GtkDesktop desktop(host);
    ui::ScopedDesktop scoped(desktop);
    ui::WindowSystem sys(host);
    modMain::frmStartUp::ShowSplash(modTheme::MakeSplashPainter());
    modMain::frmStartUp* splash = modMain::frmStartUp::Current();
    ASSERT_NE(splash, nullptr);
    // Events have to run before the capture, because the window is only mapped and painted while
    // they are handled.
    vyx::testing::PumpFor(sys, 600);

    const ui::Rect rect = sys.WindowRect(splash->hWnd());
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    // The size limits keep the sampled areas from being empty: at W = 201 the columns 4 to W / 2 -
    // 80 = 20 still leave 16, so average does not divide by zero.
    ASSERT_GT(W, 200);
    ASSERT_GT(H, 100);
    const vyx::testing::ScreenPixels shot(rect);
    ASSERT_TRUE(shot.Ok());
    auto grey = [&](int x, int y) { return shot.Grey(x, y); };
    // Both ranges are half-open: x1 and y1 are not sampled.
    auto average = [&](int x0, int x1, int y0, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += grey(x, y);
        return sum / ((x1 - x0) * (y1 - y0));
    };
    // Left of the progress text, above nothing but the ground and the bottom band.
    const double top = average(4, W / 2 - 80, 3, 15);
    const double bottom = average(4, W / 2 - 80, H - 15, H - 3);
    EXPECT_GT(top, bottom + 10) << "the top rows are brighter";
    const double edge = average(2, 6, 10, 30);
    // Both samples use rows 10 to 29, so the vertical gradient affects them alike and only the
    // horizontal darkening remains.
    const double centre = average(W / 2 - 2, W / 2 + 2, 10, 30);
    EXPECT_GT(centre, edge + 5) << "the edge columns are darker than the centre";
    // 208 x 150 / 128 is about 244 at full strength; the limit of 150 leaves room for the gradient
    // and the darkened edges.
    EXPECT_GT(top, 150.0) << "0xD0 toned by 150 / 128 near the top";
    // Comes after the expectations, so that their outcome is known when it decides whether to keep
    // the picture.
    shot.SaveIfFailed("splash");
    modMain::frmStartUp::CloseSplash();
    Program() = saved;
}

}  // namespace
