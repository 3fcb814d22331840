// The real main window on the GTK host (under xvfb-run) with the settings
// page open: on a screenshot the page title stands at the bottom right, both
// lists and the page buttons stand out from the veiled background where the
// page put them, and far from them the veil is plain.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <cstdlib>

#include "app/msgbox_ex.h"
#include "app/msgbox_platform.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;

TEST(MainWindowPanelGtk, SettingsPageShowsItsTextsListsAndButtons) {
    VYX_NEED_DISPLAY();
    vyx::testing::TempDir dir;
    const modMain::ProgramState saved = modMain::Program();
    ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
    auto& p = modMain::Program();
    p.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX_MainWindow_Gtk_Test");
    p.ProductVariant = modMain::MainVariant;
    p.VariantFeatures.AcceptVideoFiles = true;
    p.VariantFeatures.AboutMenuItem = true;
    p.VariantFeatures.ThemeColorSetting = true;
    p.VariantFeatures.PlayerFeatures = {true, true};
    p.WindowTitle = p.DisplayName = "VYX";
    p.HasDwmAbove6 = true;
    p.ExitNow = false;
    p.LoadOver = false;
    p.bSearchFileCanceled = true;
    p.UiFontName = "Trebuchet MS";
    p.UiFontSize = 9;
    p.ThemeStyle = 10;
    auto store = [&](const char* k, const char* v) {
        modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, k, v);
    };
    store("ShowTip", "否");
    store("ShowSystemEffect", "否");

    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    modMsgBoxEx::UseWindowLayerMessageBox();
    frmMain* f = frmMain::Make();
    f->PrevInstanceFolder = dir.file("sock");
    f->PauseAfterBye = [](std::uint32_t) {};
    f->LoadMain();
    ASSERT_TRUE(f->Loaded());
    // The load's theme pass made its own colours; the page reads these.
    p.ThemeColors.ThemeBaseColor = 0x804020;  // dark blue lists and buttons
    p.ThemeColors.ThemeBackColor = 0xF0F0F0;  // under a light veil
    p.ThemeColors.ThemeTextColor = 0x000000;
    p.ThemeColors.ThemeTagColor = 0x2080FF;
    auto settle = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end) sys.RunFor(10);
    };
    settle();

    f->ctlButton1_Click(5);  // the settings button
    ASSERT_EQ(f->InfoPage(), 6);
    settle();

    const ui::Hwnd panel = f->picInfo->hWnd();
    const ui::Point origin = sys.ClientToScreen(panel, {0, 0});
    const ui::Rect area = sys.ClientRect(panel);
    const int w = area.Width(), h = area.Height();
    const std::string png = dir.file("settings.png");
    ASSERT_TRUE(vyx::platform::gtk::GtkHost::SaveScreenPng(ui::Rect{origin.x, origin.y, origin.x + w, origin.y + h}, png));
    GdkPixbuf* pb = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    ASSERT_NE(pb, nullptr);
    auto px = [&](int x, int y) {
        const guchar* q = gdk_pixbuf_get_pixels(pb) + y * gdk_pixbuf_get_rowstride(pb) + x * gdk_pixbuf_get_n_channels(pb);
        return std::array<int, 3>{q[0], q[1], q[2]};
    };
    // Blue-dominated pixels (the lists' and buttons' base colour) and dark
    // ones (the black title) inside a rectangle of the panel.
    auto count = [&](const ui::Rect& r, auto&& test) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(h, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(w, r.right); ++x) n += test(px(x, y)) ? 1 : 0;
        return n;
    };
    auto blue = [](const std::array<int, 3>& c) { return c[2] > c[0] + 40; };
    auto dark = [](const std::array<int, 3>& c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; };

    EXPECT_GT(count({w - 30 - 60, h - 15 - 30, w - 30, h - 15}, dark), 40) << "the title 设置";
    for (vyx::controls::ctlListbox* list : {f->ctlListbox4.get(), f->ctlListbox5.get()}) {
        ASSERT_TRUE(list->Visible());
        const ui::Rect r = sys.RectInParent(list->hWnd());
        const ui::Rect inner{r.left + 8, r.top + 8, r.right - 8, r.bottom - 8};
        EXPECT_GT(count(inner, blue), inner.Width() * inner.Height() / 2) << "a list at " << r.left << "," << r.top;
    }
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        frmMain::Button* b = f->ctlButton10[i];
        if (!b->Visible()) continue;
        ++shown;
        const ui::Rect r = sys.RectInParent(b->hWnd());
        EXPECT_GT(count({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, blue), r.Width() * r.Height() / 3)
            << "button " << i;
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(count({w / 2 - 20, 4, w / 2 + 20, 12}, blue) + count({w / 2 - 20, 4, w / 2 + 20, 12}, dark), 0)
        << "the veil far from the page's controls";
    g_object_unref(pb);

    f->Views.ShowInfo(0, -1, true, 1);
    EXPECT_FALSE(f->picInfo->Visible());
    p.ExitNow = true;
    frmMain::Release();
    modMsgBoxEx::SetPlatformMessageBox({});
    modMain::Program() = saved;
}

}  // namespace
