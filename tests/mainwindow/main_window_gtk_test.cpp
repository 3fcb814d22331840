// The whole main window on the real GTK host in each player style: at the
// rectangles the layout computed the screen shows the controls, and where no
// control lies it shows the working surface's own colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/layout/main_layout.h"
#include "platform/gtk/gtk_host.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
using vyx::mainwindow::LayoutRect;

using vyx::testing::ScreenPixels;

// Within the screen's rounding of the surface colour.
bool Near(std::uint32_t a, std::uint32_t b) { return vyx::testing::ColoursNear(a, b, 6); }

class MainWindowGtk : public ::testing::TestWithParam<int> {};

TEST_P(MainWindowGtk, ControlsStandAtTheComputedRectangles) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowOnScreen screen("VYX_MainWindow_Gtk_Test");
    auto& sys = screen.sys;
    const vyx::testing::TempDir& dir = screen.dir;
    ui::HeadlessDesktop desktop;  // dialogs answered, tray recorded
    ui::ScopedDesktop scoped(desktop);
    auto& p = screen.State();
    p.HasDwmAbove6 = true;
    p.PlayerStyle = GetParam();

    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    // The themed lists are see-through: a task row makes the task list show.
    // (The side list, still empty here, is checked by its own page tests.)
    const std::string task = dir.file("任务.avi");
    { std::ofstream(task) << "x"; }
    f->DropFile(0, task);

    const vyx::mainwindow::LayoutResult r = vyx::mainwindow::ComputeLayout(f->LayoutInputsNow());
    const ui::Pixel backColour = f->PicBack->BackColor() & 0xFFFFFF;
    ASSERT_TRUE(r.statusBar);
    const vyx::mainwindow::LayoutRect bar = *r.statusBar;
    // Settled once the status bar has painted over the surface's colour.
    const ScreenPixels shot = vyx::testing::SettleScreen(
        sys, f->PicBack->hWnd(), -1, -1, [&](const ScreenPixels& s) {
            return !Near(s.Rgb(int(bar.left + bar.width / 2), int(bar.top + bar.height / 2)), backColour) &&
                   Near(s.Rgb(2, int(bar.top) - 4), backColour);
        });
    ASSERT_TRUE(shot.Ok());
    // A control shows: some pixel of its rectangle differs from the surface.
    auto unlike = [&](std::uint32_t c) { return !Near(c, backColour); };
    auto shows = [&](const LayoutRect& c) {
        return shot.Count({int(c.left) + 1, int(c.top) + 1, int(c.Right()) - 1, int(c.Bottom()) - 1}, unlike, 2) > 0;
    };
    auto plain = [&](const LayoutRect& c) {
        return shot.Count({int(c.left), int(c.top), int(c.Right()), int(c.Bottom())}, unlike) == 0;
    };
    ASSERT_TRUE(r.toolBar && r.statusBar && r.taskList && r.sideList && r.outputFolder);
    std::vector<std::pair<const char*, LayoutRect>> visible = {
        {"tool bar", *r.toolBar}, {"status bar", *r.statusBar}, {"task list", *r.taskList},
        {"folder field", *r.outputFolder}, {"add", *r.commands[2]}};
    if (GetParam() != 1) visible.push_back({"info list", *r.infoList});
    if (GetParam() != 0) visible.push_back({"player", *r.player});
    if (GetParam() == 2) {
        visible.push_back({"transport", *r.transport[3]});
        visible.push_back({"cut start", *r.fields[0]});
    }
    for (const auto& [name, rect] : visible) EXPECT_TRUE(shows(rect)) << name << " in style " << GetParam();

    // The gap between the left column and the side list, and the margin left
    // of the task list, belong to the surface alone.
    const LayoutRect gap{r.taskList->Right() + 1, r.sideList->top + 2, r.sideList->left - r.taskList->Right() - 2,
                         r.sideList->height - 4};
    EXPECT_TRUE(plain(gap)) << "gap in style " << GetParam();
    const LayoutRect margin{1, r.taskList->top + 2, r.taskList->left - 2, r.taskList->height - 4};
    EXPECT_TRUE(plain(margin)) << "margin in style " << GetParam();
    if (GetParam() == 0) { EXPECT_FALSE(f->ctlDSPlayer1->Visible()); }
    shot.SaveIfFailed("main-window-style" + std::to_string(GetParam()));

    vyx::testing::ReleaseMainWindow();
}

INSTANTIATE_TEST_SUITE_P(PlayerStyles, MainWindowGtk, ::testing::Values(0, 1, 2));

}  // namespace
