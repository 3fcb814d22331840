// Menu commands on the real GTK host: "界面布局 / 列表" chosen from the File
// menu hides the preview player, and the screen shows at its place what
// the window now under that point has drawn; Alt+F from the X keyboard opens
// the File menu on the screen, U, S save a profile, and Ctrl+O asks for files.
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
#include "tests/support/x_keyboard.h"
#include "tests/support/xvfb_rerun.h"

#include <X11/keysym.h>
#include <filesystem>

namespace {

namespace ui = vyx::platform::ui;

using vyx::testing::PumpFor;

// The real screen with the desktop of the tests: menus, dialogs and boxes
// answered from a script.
struct ScriptedScreen : vyx::testing::GtkScreen {
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scoped{desktop};
};

// The main window on the screen, made the active window and drawn.
frmMain* LoadActive(ui::WindowSystem& sys, const vyx::testing::TempDir& dir) {
    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    sys.SetActiveWindow(f->hWnd());
    vyx::testing::PumpUntil(sys, [&] { return sys.GetActiveWindow() == f->hWnd(); });
    PumpFor(sys, 500);
    return f;
}

TEST(HandlersGtk, PlayerStyleFromTheFileMenuHidesThePlayerOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowProgram program("VYX_Handlers_Gtk_Test");
    const vyx::testing::TempDir& dir = program.dir;
    auto& p = program.State();
    p.PlayerStyle = 2;
    modMsgBoxEx::UseWindowLayerMessageBox();
    {
        ScriptedScreen screen;
        auto& sys = screen.sys;
        auto& desktop = screen.desktop;
        frmMain* f = LoadActive(sys, dir);

        auto* pl = f->ctlDSPlayer1.get();
        ASSERT_TRUE(pl->Visible());
        const ui::Point corner = sys.ClientToScreen(pl->hWnd(), {0, 0});
        const ui::Rect area{corner.x, corner.y, corner.x + static_cast<int>(pl->ScaleWidth()),
                            corner.y + static_cast<int>(pl->ScaleHeight())};
        const ui::Point centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};

        desktop.AnswerMenuCaption("列表");
        f->MenuBar.OpenMenu(0);
        PumpFor(sys, 500);
        EXPECT_EQ(modMain::Program().PlayerStyle, 0);
        EXPECT_FALSE(pl->Visible());
        EXPECT_EQ(modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, "PlayerStyle", ""), "0");

        vyx::testing::ScreenPixels after(area);
        ASSERT_TRUE(after.Ok());
        const ui::Hwnd under = sys.WindowFromPoint(centre);
        ASSERT_NE(under, pl->hWnd());
        const ui::Point local = sys.ScreenToClient(under, centre);
        const ui::Surface* s = sys.WindowSurface(under);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(after.RgbAtScreen(centre), s->At(local.x, local.y) & 0xFFFFFFu)
            << "the screen shows the pixel the window under the point drew";
        vyx::testing::ReleaseMainWindow();
    }
}

TEST(HandlersGtk, AltFFromTheKeyboardShowsTheFileMenuAndSavesAProfile) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowProgram program("VYX_Handlers_Keys_Gtk_Test");
    const vyx::testing::TempDir& dir = program.dir;
    program.State().VariantFeatures.VideoFeatures = true;
    modMsgBoxEx::UseWindowLayerMessageBox();
    {
        ScriptedScreen screen;
        auto& sys = screen.sys;
        auto& desktop = screen.desktop;
        frmMain* f = LoadActive(sys, dir);
        ASSERT_EQ(sys.GetActiveWindow(), f->hWnd());

        const std::string profile = dir.file("keys.xml");
        desktop.AnswerSave(profile);
        desktop.AnswerMessageBox(1);
        const ui::Rect entry = f->MenuBar.EntryRect(0);
        const ui::Point inMenu{entry.left + 30, entry.bottom + 12};
        int same = 0, points = 0;
        bool typed = false;
        const std::uint32_t task = sys.AddPumpTask([&] {
            if (typed) return;
            const ui::Hwnd under = sys.WindowFromPoint(inMenu);
            if (!under || sys.RootWindow(under) == f->hWnd()) return;  // not open yet
            const ui::Surface* s = sys.WindowSurface(under);
            if (!s) return;
            vyx::testing::ScreenPixels shot(sys, under);
            if (!shot.Ok()) return;
            same = points = 0;
            for (int y = 4; y < shot.Height() - 4; y += shot.Height() / 6)
                for (int x = 4; x < shot.Width() - 4; x += shot.Width() / 5) {
                    ++points;
                    if (vyx::testing::ColoursNear(shot.Rgb(x, y), s->At(x, y) & 0xFFFFFFu, 6)) ++same;
                }
            if (same != points) return;  // not on the screen yet
            typed = true;
            for (unsigned long k : {XK_u, XK_s}) {
                vyx::controls::testing::FakeKey(k, true);
                vyx::controls::testing::FakeKey(k, false);
            }
        });
        vyx::controls::testing::FakeKey(XK_Alt_L, true);
        vyx::controls::testing::FakeKey(XK_f, true);
        vyx::controls::testing::FakeKey(XK_f, false);
        vyx::controls::testing::FakeKey(XK_Alt_L, false);
        const bool saved = vyx::testing::PumpUntil(sys, [&] { return std::filesystem::exists(profile); }, 20000);
        sys.RemovePumpTask(task);
        EXPECT_TRUE(typed) << "the File menu never showed on the screen (" << same << " of " << points << ")";
        EXPECT_TRUE(saved) << "U, S in the File menu saved no profile";
        EXPECT_EQ(desktop.saveRequests.size(), 1u);

        // Ctrl+O from the keyboard, Ctrl let go first: the add-files dialog.
        desktop.AnswerOpen(std::nullopt);
        vyx::controls::testing::FakeKey(XK_Control_L, true);
        vyx::controls::testing::FakeKey(XK_o, true);
        vyx::controls::testing::FakeKey(XK_Control_L, false);
        vyx::controls::testing::FakeKey(XK_o, false);
        EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !desktop.openRequests.empty(); }, 5000))
            << "Ctrl+O opened no add dialog";
        vyx::testing::ReleaseMainWindow();
    }
}

}  // namespace
