// The theme pass on a headless main window: the values it leaves in the real
// controls for the styles the menu offers, the groups that copy from their
// first item, the two pumps and the dropped nested call, the settings it
// reads and writes, and the steps a missing control skips.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/startup/main_theme_view.h"
#include "platform/draw/update_lock.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "theme/apply_theme.h"

namespace {

using modCore::ThemeButtons;
using vyx::controls::ctlButton;
using vyx::controls::ctlListbox;

// The frmMain view with seams: counts pumps, runs code in them, hides controls.
class SpyView : public vyx::mainwindow::MainThemeView {
public:
    explicit SpyView(frmMain& f) : MainThemeView(f) {}
    int pumps = 0;
    std::function<void()> inPump;
    bool noPlayer = false;
    bool noPanelCommands = false;
    ctlButton* Button(ThemeButtons g, int i) override {
        if (noPanelCommands && g == ThemeButtons::PanelCommands) return nullptr;
        return MainThemeView::Button(g, i);
    }
    int PanelCommandCount() override { return noPanelCommands ? 0 : MainThemeView::PanelCommandCount(); }
    vyx::controls::player::ctlDSPlayer* Player() override { return noPlayer ? nullptr : MainThemeView::Player(); }
    void Pump() override {
        ++pumps;
        if (inPump) inPump();
        MainThemeView::Pump();
    }
};

class ThemePass : public vyx::testing::MainWindowFixture {
public:
    frmMain* f = nullptr;
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto& p = modMain::Program();
        p.ShowSystemEffect = true;
        p.ThemeStyle = 26;
        p.ThemeColors.ThemeBaseColor = 0xA29192;
        p.ThemeColors.ThemeBrightness = 0.2f;
        f = Load();
        ASSERT_TRUE(f && f->Loaded());
    }
    void Apply(std::int32_t style, std::int32_t base, bool redrawBack = true, bool effects = true, bool half = true) {
        modMain::Program().ThemeStyle = style;
        modMain::Program().ThemeColors.ThemeBaseColor = base;
        vyx::mainwindow::ApplyMainTheme(*f, redrawBack, effects, half);
    }
    ctlButton& B(std::initializer_list<int> where) {
        const int a = *where.begin(), i = where.size() > 1 ? *(where.begin() + 1) : 0;
        switch (a) {
            case 1: return *f->ctlButton1[i];
            case 2: return *f->ctlButton2[i];
            case 3: return *f->ctlButton3[i];
            case 4: return *f->ctlButton4[i];
            case 5: return *f->ctlButton5[i];
            case 6: return *f->ctlButton6[i];
            case 7: return *f->ctlButton7;
            default: return *f->ctlButton8;
        }
    }
    std::uint32_t PicBackColor() const { return vyx::platform::ui::ColorRefFromPixel(f->PicBack->BackColor()); }
};

// What one style leaves in the controls, read back from them.
struct Expected {
    const char* what;
    std::function<std::int64_t(ThemePass&)> read;
    std::int64_t value;
};

void Check(ThemePass& t, const std::vector<Expected>& rows) {
    for (const Expected& e : rows) EXPECT_EQ(e.read(t), e.value) << e.what;
}

#define READ(expr) [](ThemePass& t) -> std::int64_t { return static_cast<std::int64_t>(expr); }

TEST_F(ThemePass, MainVariantDefaultsModern) {
    Apply(26, 0xA29192);
    auto& pl = *f->ctlDSPlayer1;
    EXPECT_EQ(PicBackColor(), 0xD5C4C5u) << "the background box";
    Check(*this, {
        {"player BackColor", READ(t.f->ctlDSPlayer1->BackColor()), 0xCDBCBD},
        {"player BarColor", READ(t.f->ctlDSPlayer1->BarColor()), 0xBBAAAB},
        {"player BorderColor", READ(t.f->ctlDSPlayer1->BorderColor()), 0xBBAAAB},
        {"player AlertColor", READ(t.f->ctlDSPlayer1->AlertColor()), 0x4040FF},
        {"player ShowBorder", READ(t.f->ctlDSPlayer1->ShowBorder()), 0},
        {"list 1 BackColor", READ(t.f->ctlListbox1->BackColor()), 0xCDBCBD},
        {"list 2 BackColor", READ(t.f->ctlListbox2->BackColor()), 0xCDBCBD},
        {"list 3 BackColor", READ(t.f->ctlListbox3->BackColor()), 0xCDBCBD},
        {"list 1 GridLineColor", READ(t.f->ctlListbox1->GridLineColor()), 0xC0AFB0},
        {"list 3 GridLineColor", READ(t.f->ctlListbox3->GridLineColor()), 0xC0AFB0},
        {"list 1 ScrollBarWidth", READ(t.f->ctlListbox1->ScrollBarWidth()), 4},
        {"list 3 ScrollBarWidth", READ(t.f->ctlListbox3->ScrollBarWidth()), 4},
        {"list 2 ShowHighlight", READ(t.f->ctlListbox2->ShowHighlight()), 1},
        {"list 1 ShowHighlight", READ(t.f->ctlListbox1->ShowHighlight()), 0},
        {"task list ShowItemPressShadow", READ(t.f->ctlListbox2->ShowItemPressShadow()), 0},
        {"list ItemColorPressed", READ(t.f->ctlListbox2->ItemColorPressed()), 0xAF9E9F},
        {"top bar Style", READ(t.B({6, 1}).Style()), 26},
        {"top bar BackColor", READ(t.B({6, 1}).BackColor()), 0x958485},
        {"top bar ShowBorder", READ(t.B({6, 1}).ShowBorder()), 0},
        {"status bar Style", READ(t.B({6, 0}).Style()), 25},
        {"status bar BackColor", READ(t.B({6, 0}).BackColor()), 0xBCABAC},
        {"status bar ProgressColor", READ(t.B({6, 0}).ProgressColor()), 0xA29192},
        {"status bar ShowBorder", READ(t.B({6, 0}).ShowBorder()), 0},
        {"status bar Mode", READ(t.B({6, 0}).Mode()), 5},
        {"main tool bar Style", READ(t.B({1, 0}).Style()), 10},
        {"main tool bar BackColor", READ(t.B({1, 0}).BackColor()), 0xA29192},
        {"main tool bar TransparentHover", READ(t.B({1, 0}).TransparentHover()), 120},
        {"main tool bar ShowBorder", READ(t.B({1, 0}).ShowBorder()), 0},
        {"main tool bar ShowCorner", READ(t.B({1, 0}).ShowCorner()), 0},
        {"output format copies the main tool bar", READ(t.B({5, 4}).TransparentHover()), 120},
        {"profiles copy BackColor", READ(t.B({1, 7}).BackColor()), 0xA29192},
        {"small tool bar BackColor", READ(t.B({1, 1}).BackColor()), 0xCDBCBD},
        {"small tool bar Transparent", READ(t.B({1, 1}).Transparent()), 75},
        {"small tool bar item 4 copies", READ(t.B({1, 4}).Transparent()), 75},
        {"small tool bar ShowLight", READ(t.B({1, 4}).ShowLight()), 0},
        {"transport Style", READ(t.B({3, 0}).Style()), 10},
        {"transport item 7 BackColor", READ(t.B({3, 7}).BackColor()), 0xCDBCBD},
        {"transport Transparent", READ(t.B({3, 5}).Transparent()), 75},
        {"transport TransparentHover", READ(t.B({3, 5}).TransparentHover()), 75},
        {"settings row ShowBorder", READ(t.B({5, 0}).ShowBorder()), 0},
        {"settings row Transparent", READ(t.B({5, 2}).Transparent()), 38},
        {"time fields Transparent", READ(t.B({2, 3}).Transparent()), 38},
        {"time fields BackColor", READ(t.B({2, 3}).BackColor()), 0xCDBCBD},
        {"palette BackColor: S shaded", READ(t.B({4, 5}).BackColor()), 0xAF9E9F},
        {"palette Transparent", READ(t.B({4, 0}).Transparent()), 135},
        {"notice ForeColor", READ(t.B({7}).ForeColor()), 0x0000FF},
        {"notice CaptionEffects", READ(t.B({7}).CaptionEffects()), 5},
        {"status button BackColor: S shaded by -0.1", READ(t.B({8}).BackColor()), 0xA29192},
    });
    (void)pl;
    EXPECT_EQ(Stored("ThemeTransparent"), "0");
}

}  // namespace
