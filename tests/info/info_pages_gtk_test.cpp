// The panel's pages on a real form on the GTK host, through the panel's own
// controls and background: button faces, the theme card, the about plate
// and the thanks list stand out from the dressed background where the pages
// put them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <fstream>

#include "panels/info/info_pages.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_surface.h"
#include "platform/gtk/gtk_host.h"
#include "tests/settings/recording_view.h"
#include "tests/support/screen_pixels.h"
#include "tests/support/xvfb_rerun.h"

namespace {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

// The recording window with its panel calls carried out on a PanelSurface.
class SurfaceView : public settings_test::RecordingView {
public:
    SurfaceView(info::PanelSurface& s, ui::Form& f, ui::WindowSystem& sys) : s_(s), f_(f), sys_(sys) {}
    bool PanelVisible() const override { return s_.Panel().Visible(); }
    void SetPanelVisible(bool v) override { s_.Panel().SetVisible(v); }
    std::string PanelTag() const override { return s_.Panel().Tag(); }
    void SetPanelTag(const std::string& v) override { s_.Panel().SetTag(v); }
    void PlacePanel() override { s_.PlacePanel(); }
    int ClientWidth() const override { return f_.ScaleWidth(); }
    int ClientHeight() const override { return f_.ScaleHeight(); }
    void NewPanelBackground() override { s_.NewBackground(); }
    void ReleasePanelBackground() override { s_.ReleaseBackground(); }
    void PrintMainViewIntoBackground() override { s_.PrintIntoBackground(f_.hWnd()); }
    void PrintPanelIntoBackground() override { s_.PrintIntoBackground(s_.Panel().hWnd()); }
    void TakeSnapshot(bool) override { s_.TakeSnapshot(); }
    void ReleaseSnapshot() override { s_.ReleaseSnapshot(); }
    void ShowSnapshotOnPanel() override { s_.ShowSnapshot(); }
    void DressBackground(const info::BackgroundDressing& d) override { s_.Dress(d); }
    void DrawRectangle(const info::RectangleDrawing& r) override { s_.DrawRectangle(r); }
    void DrawText(const info::TextDrawing& t) override { s_.DrawText(t); }
    void BlendBackgroundOntoPanel(int a) override { s_.Blend(a); }
    void KeepPanelImage() override { s_.KeepImage(); }
    void ApplyPageButton(int i, const info::PageButtonModel& m) override {
        RecordingView::ApplyPageButton(i, m);
        s_.ApplyButton(i, m);
    }
    void Pump() override { sys_.DoEvents(); }

private:
    info::PanelSurface& s_;
    ui::Form& f_;
    ui::WindowSystem& sys_;
};

class InfoPagesGtkTest : public settings_test::SettingsTest {};

TEST_F(InfoPagesGtkTest, PagesOnScreen) {
    VYX_NEED_DISPLAY();
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys(host);
    const modMain::ProgramState saved = modMain::Program();
    modMain::Program() = state_;
    auto& p = modMain::Program();
    p.ThemeStyle = 10;
    p.MoreFormatList = "MP4|MKV|AVI";
    p.ThemeColors.ThemeBaseColor = 0x804020;
    p.ThemeColors.ThemeBackColor = 0xF0F0F0;
    p.ThemeColors.ThemeTextColor = 0x000000;
    p.ThemeColors.ThemeTagColor = 0x2080FF;
    Store("ShowSystemEffect", "否");
    Store("HomePageAddress", "https://example.invalid/");

    ui::Form form;
    ASSERT_TRUE(form.Create("面板", 100, 100, 720, 560));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    info::PanelSurface surface;
    ASSERT_TRUE(surface.Create(form));
    SurfaceView view(surface, form, sys);
    for (int i = 1; i <= 5; ++i) {
        auto l = std::make_unique<vyx::controls::ctlListbox>();
        l->Ambient().UserMode = true;
        const ui::Hwnd parent = i >= 4 ? surface.Panel().hWnd() : form.hWnd();
        ASSERT_TRUE(l->Create(parent, &form, "ctlListbox" + std::to_string(i), 10, 10, 100, 100));
        l->Load({});
        l->UserControl::SetVisible(false);
        view.lists.push_back(std::move(l));
    }
    form.Show();
    sys.SetActiveWindow(form.hWnd());
    auto settle = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) sys.RunFor(10);
    };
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
        auto px = [&](int x, int y) { return shot.Channels(x, y); };
        const auto ground = px(4, 4);
        auto differs = [&](const info::PanelRect& r) {
            int n = 0;
            for (int y = r.Top + 2; y < r.Bottom - 2; y += 2)
                for (int x = r.Left + 2; x < r.Right - 2; x += 2) n += px(x, y) != ground ? 1 : 0;
            return n;
        };
        for (int i = 0; i < panel.ButtonCount(); ++i) {
            const auto& b = view.buttons[i];
            if (!b.Visible) continue;
            EXPECT_GT(differs({b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}), 20) << "button " << i;
        }
        if (page == 10) EXPECT_GT(differs(info::ThemeCard(w, h)), 200) << "the card";
        if (page == 1) EXPECT_GT(differs(info::AboutPlate(w, h)), 200) << "the plate";
        if (page == 14) EXPECT_GT(differs({30, 30, w - 30, h - 102}), 200) << "the thanks list";
        if (page == 5 || page == 6 || page == 7 || page == 11) EXPECT_GT(differs({30, 30, w - 30, h - 102}), 200) << "the list";
        if (page == 12) {
            EXPECT_GT(differs({30, 30, w - 30, h - 132}), 200) << "the file list";
            for (int i : {3, 4}) {
                const auto& b = view.buttons[i];
                EXPECT_GT(differs({b.Left, b.Top, b.Left + b.Width, b.Top + b.Height}), 20) << "button " << i;
            }
        }
        // Far from every page's drawing the dressed background is one colour.
        EXPECT_EQ(px(w / 2, 8), ground);
    }
    panel.ShowInfo(0);
    EXPECT_FALSE(surface.Panel().Visible());
    view.lists.clear();
    form.Unload();
    modMain::Program() = saved;
}

}  // namespace
