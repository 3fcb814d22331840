// A menu command on the real GTK host: "界面布局 / 列表" chosen from the File
// menu hides the preview player, and the screen shows at its place what
// the window now under that point has drawn.
#include <gtest/gtest.h>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;

using vyx::testing::PumpFor;

// Loads the main window on a real GTK screen while menus are answered by a scripted desktop, then
// compares the screen with the window system's own picture. The player's rectangle is noted while
// it is visible; the menu command then hides it, and the pixel at the rectangle's centre must
// equal the one on the surface of the window now found there. A stale player picture left on the
// screen would fail that comparison.
TEST(HandlersGtk, PlayerStyleFromTheFileMenuHidesThePlayerOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowProgram program("VYX_Handlers_Gtk_Test");
    const vyx::testing::TempDir& dir = program.dir;
    auto& p = program.State();
    // Set before the window loads, so it starts with the player visible and the command has
    // something to hide.
    p.PlayerStyle = 2;
    modMsgBoxEx::UseWindowLayerMessageBox();
    {
        vyx::testing::GtkScreen screen;
        auto& sys = screen.sys;
        ui::HeadlessDesktop desktop;  // scripted menu answers on the real screen
        ui::ScopedDesktop scoped(desktop);
        frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
        sys.SetActiveWindow(f->hWnd());
        PumpFor(sys, 500);

        auto* pl = f->ctlDSPlayer1.get();
        ASSERT_TRUE(pl->Visible());
        // Taken before the command, while the player still has its place on the screen.
        const ui::Point corner = sys.ClientToScreen(pl->hWnd(), {0, 0});
        const ui::Rect area{corner.x, corner.y, static_cast<int>(corner.x + pl->ScaleWidth()),
                            static_cast<int>(corner.y + pl->ScaleHeight())};
        const ui::Point centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};

        // The choice is queued first, because OpenMenu asks for it during the call.
        desktop.AnswerMenuCaption("列表");
        f->MenuBar.OpenMenu(0);
        PumpFor(sys, 500);
        EXPECT_EQ(modMain::Program().PlayerStyle, 0);
        EXPECT_FALSE(pl->Visible());
        EXPECT_EQ(modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, "PlayerStyle", ""), "0");

        vyx::testing::ScreenPixels after(area);
        ASSERT_TRUE(after.Ok());
        const ui::Hwnd under = sys.WindowFromPoint(centre);
        // Were the player still found here, the comparison below would check its own old picture
        // against itself.
        ASSERT_NE(under, pl->hWnd());
        const ui::Point local = sys.ScreenToClient(under, centre);
        const ui::Surface* s = sys.WindowSurface(under);
        ASSERT_NE(s, nullptr);
        // The surface keeps an alpha byte that the screen value lacks, so it is masked off.
        EXPECT_EQ(after.RgbAtScreen(centre), s->At(local.x, local.y) & 0xFFFFFFu)
            << "the screen shows the pixel the window under the point drew";
        // Called inside the block, so the window goes while the screen and the scripted desktop it
        // uses still exist.
        vyx::testing::ReleaseMainWindow();
    }
}

}  // namespace
