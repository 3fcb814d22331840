// The theme pass on the real GTK host: the whole main window after a pass in
// the Classic, Modern and Metro styles. Where the theme paints flat (the
// background box between the lists, an empty task list) the screen shows
// exactly the colours the pass set, read back from the controls; the top and
// status bars stand apart from the background box, except in flat Metro.
#include <gtest/gtest.h>

#include <string>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/startup/main_theme_view.h"
#include "platform/draw/font.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::testing::ScreenPixels;

TEST(ThemeOnGtk, WholeWindowInThreeStyles) {
    VYX_NEED_DISPLAY();
    vyx::platform::gtk::GtkHost host;
    vyx::platform::gtk::GtkDesktop desktop(host);
    ui::ScopedDesktop scopedDesktop(desktop);
    ui::WindowSystem sys(host);
    vyx::platform::draw::LoadFontSubstitutions();
    vyx::testing::TempDir dir;
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_Theme_Gtk_Test");
    auto& p = program.State();
    p.ProductVariant = modMain::MainVariant;
    p.VariantFeatures.AcceptVideoFiles = true;
    p.VariantFeatures.ThemeColorSetting = true;
    p.WindowTitle = p.DisplayName = "VYX";
    p.ExitNow = p.LoadOver = false;
    p.bSearchFileCanceled = true;
    p.ShowSystemEffect = false;  // no fades: the first settled frame is the last
    p.ThemeStyle = 26;
    p.ThemeColors.ThemeBaseColor = 0xA29192;
    p.ThemeColors.ThemeBrightness = 0.2f;
    modMsgBoxEx::UseWindowLayerMessageBox();
    // No start chooser over the window.
    program.Store("ShowTip", "否");

    frmMain* f = vyx::testing::LoadMainWindow(dir.path());
    ASSERT_TRUE(f->Loaded());
    sys.SetActiveWindow(f->hWnd());

    // Client points of the background box between the task list and the side
    // list, inside the empty task list, and on the two bars.
    const auto client = [&](ui::UserControl& c, int dx, int dy) {
        const ui::Rect r = sys.WindowRect(c.hWnd());
        const ui::Point o = sys.ClientToScreen(f->hWnd(), {0, 0});
        return ui::Point{r.left - o.x + dx, r.top - o.y + dy};
    };
    const ui::Rect task = sys.WindowRect(f->ctlListbox2->hWnd());
    const ui::Rect side = sys.WindowRect(f->ctlListbox3->hWnd());
    ASSERT_GT(side.left - task.right, 1) << "a gap between the lists";
    const ui::Point o = sys.ClientToScreen(f->hWnd(), {0, 0});
    const ui::Point gap{(task.right + side.left) / 2 - o.x, task.top + 40 - o.y};
    const ui::Point inTask = client(*f->ctlListbox2, task.Width() / 3, task.Height() - 12);
    const ui::Point topBar = client(*f->ctlButton6[1], f->ctlButton6[1]->ScaleWidth() / 2, 4);
    const ui::Point statusBar = client(*f->ctlButton6[0], f->ctlButton6[0]->ScaleWidth() - 40,
                                       f->ctlButton6[0]->ScaleHeight() / 2);

    for (const std::int32_t style : {15, 26, 27}) {
        SCOPED_TRACE(style);
        p.ThemeStyle = style;
        vyx::mainwindow::ApplyMainTheme(*f, true, true, true);
        const std::uint32_t back = ui::ColorRefFromPixel(f->PicBack->BackColor());
        const std::uint32_t list = f->ctlListbox2->BackColor();
        ASSERT_EQ(back, static_cast<std::uint32_t>(p.ThemeColors.ThemeBackColor));
        const ScreenPixels shot = vyx::testing::SettleScreen(sys, f->hWnd(), -1, -1, [&](const ScreenPixels& s) {
            return s.ColorRef(gap.x, gap.y) == back && s.ColorRef(inTask.x, inTask.y) == list;
        });
        ASSERT_TRUE(shot.Ok());
        EXPECT_EQ(shot.ColorRef(gap.x, gap.y), back) << "the background box between the lists";
        EXPECT_EQ(shot.ColorRef(inTask.x, inTask.y), list) << "the empty task list";
        if (style == 27) {
            // Metro's bars are flat in the background box's own colour.
            EXPECT_EQ(shot.ColorRef(topBar.x, topBar.y), back) << "the top bar";
            EXPECT_EQ(shot.ColorRef(statusBar.x, statusBar.y), back) << "the status bar";
        } else {
            EXPECT_NE(shot.ColorRef(topBar.x, topBar.y), back) << "the top bar";
            EXPECT_NE(shot.ColorRef(statusBar.x, statusBar.y), back) << "the status bar";
        }
        shot.SaveIfFailed("theme-" + std::to_string(style));
    }

    vyx::testing::ReleaseMainWindow();
}

}  // namespace
