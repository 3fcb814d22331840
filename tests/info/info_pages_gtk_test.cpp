// The panel's pages on a real form on the GTK host, through the panel's own
// controls and background: button faces, the theme card, the about plate
// and the thanks list stand out from the dressed background where the pages
// put them.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "panels/info/info_pages.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_surface.h"
#include "tests/info/panel_form_on_screen.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

using info_test::SurfaceView;

class InfoPagesGtkTest : public info_test::PanelScreenTest {};

TEST_F(InfoPagesGtkTest, PagesOnScreen) {
    VYX_NEED_DISPLAY();
    auto& p = OnScreen();
    ui::WindowSystem& sys = Sys();
    p.MoreFormatList = "MP4|MKV|AVI";
    Store("HomePageAddress", "https://example.invalid/");

    ui::Form form;
    info::PanelSurface surface;
    SurfaceView view(surface, form, sys);
    ASSERT_TRUE(info_test::MakePanelForm(form, surface, view));
    form.Show();
    sys.SetActiveWindow(form.hWnd());
    auto settle = [&] { Settle(300); };
    settle();

    info::InfoPanel panel(view);
    info::RegisterBuiltInPages();
    vyx::testing::TempDir dir;
    view.console = "frame=1 fps=0\r\nerror opening\r\n";
    view.runOutputs = {dir.file("made.mp4")};
    std::ofstream(dir.file("made.mp4")) << "data";
    for (int page : {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16}) {
        SCOPED_TRACE(page);
        panel.ShowInfo(page);
        ASSERT_EQ(view.PanelTag(), std::to_string(page));
        settle();
        const int w = form.ScaleWidth(), h = form.ScaleHeight();
        const vyx::testing::ScreenPixels shot(sys, form.hWnd(), w, h);
        ASSERT_TRUE(shot.Ok());
        const std::uint32_t ground = shot.Rgb(4, 4);
        // Pixels unlike the ground inside `r` (2 in from its edges, every second one).
        auto differs = [&](const info::PanelRect& r) {
            return shot.Count({r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2},
                              [&](std::uint32_t c) { return c != ground; }, 2);
        };
        for (int i = 0; i < panel.ButtonCount(); ++i) {
            const auto& b = view.buttons[i];
            if (!b.Visible) continue;
            EXPECT_GT(differs({b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}), 20) << "button " << i;
        }
        // The black page title at the bottom right, over the light veil.
        if (page != 10) {
            const int dark = shot.Count({w - 90, h - 45, w - 30, h - 15}, [](const std::array<int, 3>& c) {
                return c[0] < 90 && c[1] < 90 && c[2] < 90;
            });
            EXPECT_GT(dark, 40) << "the title";
        }
        if (page == 10) { EXPECT_GT(differs(info::ThemeCard(w, h)), 200) << "the card"; }
        if (page == 1) { EXPECT_GT(differs(info::AboutPlate(w, h)), 200) << "the plate"; }
        if (page == 14) { EXPECT_GT(differs({30, 30, w - 30, h - 102}), 200) << "the thanks list"; }
        if (page == 5 || page == 6 || page == 7 || page == 11) { EXPECT_GT(differs({30, 30, w - 30, h - 102}), 200) << "the list"; }
        if (page == 12) {
            EXPECT_GT(differs({30, 30, w - 30, h - 132}), 200) << "the file list";
            for (int i : {3, 4}) {
                const auto& b = view.buttons[i];
                EXPECT_GT(differs({b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}), 20) << "button " << i;
            }
        }
        // Far from every page's drawing the dressed background is one colour.
        EXPECT_EQ(shot.Rgb(w / 2, 8), ground);
        shot.SaveIfFailed("info-page-" + std::to_string(page));
    }
    panel.ShowInfo(0);
    EXPECT_FALSE(surface.Panel().Visible());
    view.lists.clear();
    form.Unload();
}

}  // namespace
