// The information panel on a real form: a recording window whose panel calls
// are carried out on a PanelSurface, and the form of 720 x 560 with the
// surface and the five lists the pages use (4 and 5 on the panel), as the
// screenshot tests of the pages build them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_surface.h"
#include "platform/ui/form.h"
#include "platform/ui/window_system.h"
#include "tests/settings/recording_view.h"
#include "tests/support/gtk_form.h"

namespace info_test {

namespace ui = vyx::platform::ui;
namespace info = vyx::panels::info;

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

protected:
    info::PanelSurface& s_;
    ui::Form& f_;
    ui::WindowSystem& sys_;
};

// Makes the form (pixels at (100, 100)), its panel surface and the five hidden
// lists of `view`; false (with the failure recorded) when one cannot be made.
inline bool MakePanelForm(ui::Form& form, info::PanelSurface& surface, settings_test::RecordingView& view) {
    EXPECT_TRUE(form.Create("面板", 100, 100, 720, 560));
    form.SetScaleMode(ui::ScaleMode::Pixels);
    EXPECT_TRUE(surface.Create(form));
    if (::testing::Test::HasFailure()) return false;
    for (int i = 1; i <= 5; ++i) {
        auto l = std::make_unique<vyx::controls::ctlListbox>();
        l->Ambient().UserMode = true;
        const ui::Hwnd parent = i >= 4 ? surface.Panel().hWnd() : form.hWnd();
        if (!l->Create(parent, &form, "ctlListbox" + std::to_string(i), 10, 10, 100, 100)) {
            ADD_FAILURE() << "list " << i;
            return false;
        }
        l->Load({});
        l->UserControl::SetVisible(false);
        view.lists.push_back(std::move(l));
    }
    return true;
}

// The theme both screenshot tests show the pages in: dark blue lists and
// buttons, black text, under a light veil.
inline void UsePanelTestTheme(modMain::ProgramState& p) {
    p.ThemeStyle = 10;
    p.ThemeColors.ThemeBaseColor = 0x804020;
    p.ThemeColors.ThemeBackColor = 0xF0F0F0;
    p.ThemeColors.ThemeTextColor = 0x000000;
    p.ThemeColors.ThemeTagColor = 0x2080FF;
}

// The pages' screenshot tests: after VYX_NEED_DISPLAY, OnScreen() brings up
// the real screen and makes the fixture's state the program's, in the panel
// theme and without system effects; the state before is back after the test.
class PanelScreenTest : public settings_test::SettingsTest {
protected:
    modMain::ProgramState& OnScreen() {
        screen_.emplace();
        saved_ = modMain::Program();
        restore_ = true;
        modMain::Program() = state_;
        UsePanelTestTheme(modMain::Program());
        Store("ShowSystemEffect", "否");
        return modMain::Program();
    }
    ui::WindowSystem& Sys() { return screen_->sys; }
    void Settle(int ms) { screen_->Settle(ms); }
    void TearDown() override {
        if (restore_) modMain::Program() = saved_;
        SettingsTest::TearDown();
    }

private:
    std::optional<vyx::testing::GtkScreen> screen_;
    modMain::ProgramState saved_;
    bool restore_ = false;
};

}  // namespace info_test
