// The real main window on the GTK host (under xvfb-run) with the settings
// page open: on a screenshot the page title stands at the bottom right, both
// lists and the page buttons stand out from the veiled background where the
// page put them, and far from them the veil is plain.
#include <gtest/gtest.h>

#include <array>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_screen.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/test_media.h"
#include "tests/support/x_keyboard.h"
#include "tests/support/x_pointer.h"
#include "tests/support/xvfb_rerun.h"

#include <X11/keysym.h>

namespace {

namespace ui = vyx::platform::ui;

TEST(MainWindowPanelGtk, SettingsPageShowsItsTextsListsAndButtons) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowOnScreen screen("VYX_MainWindow_Gtk_Test");
    auto& sys = screen.sys;
    auto& p = screen.State();
    p.VariantFeatures.AboutMenuItem = true;
    p.VariantFeatures.ThemeColorSetting = true;
    p.HasDwmAbove6 = true;
    p.UiFontName = "Trebuchet MS";
    p.UiFontSize = 9;
    p.ThemeStyle = 10;
    screen.program.Store("ShowSystemEffect", "否");
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmMain* f = vyx::testing::LoadMainWindow(screen.dir.path());
    ASSERT_TRUE(f->Loaded());
    // The load's theme pass made its own colours; the page reads these.
    p.ThemeColors.ThemeBaseColor = 0x804020;  // dark blue lists and buttons
    p.ThemeColors.ThemeBackColor = 0xF0F0F0;  // under a light veil
    p.ThemeColors.ThemeTextColor = 0x000000;
    p.ThemeColors.ThemeTagColor = 0x2080FF;
    auto settle = [&] { screen.Settle(400); };
    settle();

    f->ctlButton1_Click(5);  // the settings button
    ASSERT_EQ(f->InfoPage(), 6);

    // Blue-dominated pixels (the lists' and buttons' base colour) and dark
    // ones (the black title) inside a rectangle of the panel, cut to the panel.
    auto blue = [](const std::array<int, 3>& c) { return c[2] > c[0] + 40; };
    auto dark = [](const std::array<int, 3>& c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; };
    auto titleArea = [](const vyx::testing::ScreenPixels& s) {
        return s.Clip({s.Width() - 30 - 60, s.Height() - 15 - 30, s.Width() - 30, s.Height() - 15});
    };
    auto listInner = [&](vyx::controls::ctlListbox* list) {
        const ui::Rect r = sys.RectInParent(list->hWnd());
        return ui::Rect{r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
    };
    const std::array<vyx::controls::ctlListbox*, 2> lists{f->ctlListbox4.get(), f->ctlListbox5.get()};
    auto buttonInner = [&](int i) {
        const ui::Rect r = sys.RectInParent(f->ctlButton10[i]->hWnd());
        return ui::Rect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    };
    // The page is drawn once its title, its lists and its buttons show on the screen.
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        const vyx::testing::ScreenPixels s(sys, f->picInfo->hWnd());
        if (!s.Ok() || s.Count(titleArea(s), dark) <= 40) return false;
        for (vyx::controls::ctlListbox* list : lists) {
            const ui::Rect inner = listInner(list);
            if (s.Count(s.Clip(inner), blue) <= inner.Width() * inner.Height() / 2) return false;
        }
        for (int i = 0; i < 6; ++i) {
            const ui::Rect inner = buttonInner(i);
            if (f->ctlButton10[i]->Visible() && s.Count(s.Clip(inner), blue) <= (inner.Width() + 6) * (inner.Height() + 6) / 3)
                return false;
        }
        return true;
    })) << "the settings page is drawn";
    settle();

    const vyx::testing::ScreenPixels shot(sys, f->picInfo->hWnd());
    ASSERT_TRUE(shot.Ok());
    const int w = shot.Width();
    auto count = [&](const ui::Rect& r, auto&& test) { return shot.Count(shot.Clip(r), test); };

    EXPECT_GT(shot.Count(titleArea(shot), dark), 40) << "the title 设置";
    for (vyx::controls::ctlListbox* list : lists) {
        ASSERT_TRUE(list->Visible());
        const ui::Rect inner = listInner(list);
        EXPECT_GT(count(inner, blue), inner.Width() * inner.Height() / 2) << "a list at " << inner.left << "," << inner.top;
    }
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        frmMain::Button* b = f->ctlButton10[i];
        if (!b->Visible()) continue;
        ++shown;
        const ui::Rect r = sys.RectInParent(b->hWnd());
        EXPECT_GT(count(buttonInner(i), blue), r.Width() * r.Height() / 3) << "button " << i;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(count({w / 2 - 20, 4, w / 2 + 20, 12}, blue) + count({w / 2 - 20, 4, w / 2 + 20, 12}, dark), 0)
        << "the veil far from the page's controls";
    shot.SaveIfFailed("main-window-settings-page");

    f->Views.ShowInfo(0, -1, true, 1);
    EXPECT_FALSE(f->picInfo->Visible());
    vyx::testing::ReleaseMainWindow();
    modMsgBoxEx::SetPlatformMessageBox({});
}

// A real click opens a drop-down row of the settings page and a real Esc
// closes it: the page stays on the screen, the list shows where the popup was.
TEST(MainWindowPanelGtk, EscClosesTheSettingsDropDownAndLeavesThePage) {
    VYX_NEED_DISPLAY();
    vyx::testing::MainWindowOnScreen screen("VYX_MainWindow_Gtk_Test");
    auto& sys = screen.sys;
    auto& p = screen.State();
    p.ThemeStyle = 10;
    p.CurrentSettingsGroup = 6;
    screen.program.Store("ShowSystemEffect", "否");
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmMain* f = vyx::testing::LoadMainWindow(screen.dir.path());
    ASSERT_TRUE(f->Loaded());
    p.ThemeColors.ThemeBaseColor = 0x804020;  // dark blue lists
    p.ThemeColors.ThemeBackColor = 0xF0F0F0;
    p.ThemeColors.ThemeTextColor = 0x000000;
    sys.SetActiveWindow(f->hWnd());
    vyx::testing::PumpUntil(sys, [&] { return sys.GetActiveWindow() == f->hWnd(); });
    f->ctlButton1_Click(5);
    ASSERT_EQ(f->InfoPage(), 6);
    vyx::controls::ctlListbox& rows = *f->ctlListbox5;
    const int row = rows.ListIndexFromKey("VistrelThumbMatrix");
    ASSERT_GT(row, 0);
    const int y = row * rows.ItemHeight() - rows.ScrollOffset() + rows.ItemHeight() / 2;
    const ui::Point at = sys.ClientToScreen(rows.hWnd(), {rows.TitleWidth() + 40, y});
    const ui::Point listEdge = sys.ClientToScreen(rows.hWnd(), {4, y});
    // Drawn: the list's dark blue shows at its edge.
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] {
        const std::array<int, 3> c = vyx::testing::ScreenPixels::PointChannels(listEdge);
        return c[2] > c[0] + 40;
    })) << "the settings list is drawn";
    vyx::controls::testing::FakePointerMove(at.x, at.y);
    vyx::controls::testing::FakePointerButton(1, true);
    vyx::controls::testing::FakePointerButton(1, false);
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, [&] { return rows.cmbCombo.DroppedDown(); })) << "the drop-down opens";
    const ui::Rect pr = sys.WindowRect(rows.cmbCombo.PopupHwnd());
    const ui::Point inPopup{pr.right - 6, pr.bottom - 4};
    // What the popup drew there, as the screen shows it once it is drawn.
    auto popupShown = [&] {
        const ui::Hwnd popup = rows.cmbCombo.PopupHwnd();
        const ui::Surface* drawn = popup ? sys.WindowSurface(popup) : nullptr;
        if (!drawn) return false;
        const vyx::testing::ScreenPixels shot(ui::Rect{inPopup.x, inPopup.y, inPopup.x + 1, inPopup.y + 1});
        return shot.Ok() && shot.Rgb(0, 0) == (drawn->At(pr.Width() - 6, pr.Height() - 4) & 0xFFFFFFu);
    };
    ASSERT_TRUE(vyx::testing::PumpUntil(sys, popupShown)) << "the popup is drawn";
    vyx::controls::testing::FakeKeyPress(XK_Escape);
    EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] { return !rows.cmbCombo.DroppedDown(); })) << "Esc closes the drop-down";
    // The window has seen the key's release once its state is up again.
    EXPECT_TRUE(vyx::testing::PumpUntil(sys, [&] { return sys.GetKeyState(ui::VK_ESCAPE) >= 0; }));
    EXPECT_EQ(f->InfoPage(), 6) << "the settings page stays";
    EXPECT_TRUE(f->picInfo->Visible());
    const std::array<int, 3> edge = vyx::testing::ScreenPixels::PointChannels(listEdge);
    EXPECT_GT(edge[2], edge[0] + 40) << "the settings list is still on the screen";
    vyx::testing::ReleaseMainWindow();
    modMsgBoxEx::SetPlatformMessageBox({});
}

}  // namespace
