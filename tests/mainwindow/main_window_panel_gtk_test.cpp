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
#include "tests/support/xvfb_rerun.h"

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

}  // namespace
