// The theme pass on a headless main window: the values it leaves in the real
// controls for the styles the menu offers, the groups that copy from their
// first item, the two pumps and the dropped nested call, the settings it
// reads and writes, and the steps a missing control skips.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/catalogue/ui_text.h"
#include "app/colour_routines.h"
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
    // Runs inside each pump, after the count goes up and before the real pump. It is empty by
    // default, and Pump tests it first because calling an empty std::function throws.
    std::function<void()> inPump;
    bool noPlayer = false;
    bool noPanelCommands = false;
    ctlButton* Button(ThemeButtons g, int i) override {
        // Works as a pair with PanelCommandCount below: with the flag set the count is 0 and a
        // direct request for an item gives null, so the group looks absent whichever way the pass
        // asks. Other groups still reach the real controls.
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

// Each test starts from a loaded window with style 26 on base 0xA29192, runs a pass and reads the
// controls back. The expected colours also depend on the brightness of 0.2 that SetUp stores.
// Apply does not set it, so changing it there shifts the background colour and what is derived
// from it in most tests.
class ThemePass : public vyx::testing::MainWindowFixture {
public:
    frmMain* f = nullptr;
    // The theme values go in before Load because loading runs a theme pass of its own, which the
    // last test checks without calling Apply. Stored afterwards, they would come too late for that
    // pass.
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
    // Style and base colour travel through the program state, not as arguments, so they stay set
    // for later passes in the same test. Of the flags, redrawBack false limits the pass to the
    // derived colours and the background box, effects false also empties tooltips, and half picks
    // the lower blend levels.
    void Apply(std::int32_t style, std::int32_t base, bool redrawBack = true, bool effects = true, bool half = true) {
        modMain::Program().ThemeStyle = style;
        modMain::Program().ThemeColors.ThemeBaseColor = base;
        vyx::mainwindow::ApplyMainTheme(*f, redrawBack, effects, half);
    }
    // The first number picks the button group and the second the item, which is 0 when left out.
    // The list needs at least one number. Groups 7 and 8 are single controls, so a second number
    // has no effect there, and a first number outside 1 to 7 ends at ctlButton8.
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
    // PicBack keeps its colour as a pixel value, unlike the other controls here, whose colours
    // compare directly with the theme's numbers. Without the conversion the comparison would mix
    // two formats.
    std::uint32_t PicBackColor() const { return vyx::platform::ui::ColorRefFromPixel(f->PicBack->BackColor()); }
};

// What one style leaves in the controls, read back from them.
struct Expected {
    const char* what;
    std::function<std::int64_t(ThemePass&)> read;
    // Signed and 64 bits wide, so that one field holds colours, flags and the border code -1
    // without a clash between signed and unsigned values.
    std::int64_t value;
};

// Uses EXPECT, not ASSERT, so one wrong value does not hide the rows after it. The row's text is
// the only hint to which control failed, since the line number is the same for all rows.
void Check(ThemePass& t, const std::vector<Expected>& rows) {
    for (const Expected& e : rows) EXPECT_EQ(e.read(t), e.value) << e.what;
}

// The lambda captures nothing, so the expression must reach the controls through t. Commas in the
// argument are fine only inside parentheses, as in t.B({6, 1}); bare braces would split the macro
// argument.
#define READ(expr) [](ThemePass& t) -> std::int64_t { return static_cast<std::int64_t>(expr); }

TEST_F(ThemePass, MainVariantDefaultsModern) {
    Apply(26, 0xA29192);
    auto& pl = *f->ctlDSPlayer1;
    EXPECT_EQ(PicBackColor(), 0xD5C4C5u) << "the background box";
    // Shades add a share of 255 to each channel. The base 0xA29192 raised by 0.2 (51) gives the
    // background 0xD5C4C5, and the player and lists sit 8 below that at 0xCDBCBD. The status bar
    // is the base plus 26, 0xBCABAC; the palette squares are 13 below it, 0xAF9E9F, and the status
    // button 26 below, which lands on the base again.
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
    // The pass writes this setting as well as the controls. Other tests store "x" first, to prove
    // that the pass under test did the writing.
    EXPECT_EQ(Stored("ThemeTransparent"), "0");
}

}  // namespace

namespace {

// Same base as the Modern test, so the differences come from the style alone. The background is
// still 0xD5C4C5, but the lists now take it unshaded, the top bar is the base plus 13 (0xAF9E9F)
// and the status bar is the base itself. Its progress colour is the base minus 51, 0x6F5E5F. The
// rows marked "copied" read later items of a group, which take their values from item 0.
TEST_F(ThemePass, ClassicOnTheSameBase) {
    Apply(15, 0xA29192);
    Check(*this, {
        {"player BackColor", READ(t.f->ctlDSPlayer1->BackColor()), 0xB5A4A5},
        {"player BarColor", READ(t.f->ctlDSPlayer1->BarColor()), 0xA29192},
        {"player BorderColor", READ(t.f->ctlDSPlayer1->BorderColor()), 0xBBAAAB},
        {"player ShowBorder", READ(t.f->ctlDSPlayer1->ShowBorder()), 1},
        {"list 1 BackColor", READ(t.f->ctlListbox1->BackColor()), 0xD5C4C5},
        {"list 3 BackColor", READ(t.f->ctlListbox3->BackColor()), 0xD5C4C5},
        {"list 2 ShowBorder", READ(t.f->ctlListbox2->ShowBorder()), 1},
        {"list 2 ScrollBarWidth", READ(t.f->ctlListbox2->ScrollBarWidth()), 6},
        {"top bar BackColor", READ(t.B({6, 1}).BackColor()), 0xAF9E9F},
        {"top bar ShowBorder", READ(t.B({6, 1}).ShowBorder()), 9},
        {"status bar BackColor", READ(t.B({6, 0}).BackColor()), 0xA29192},
        {"status bar BorderColor", READ(t.B({6, 0}).BorderColor()), 0x9C8B8C},
        {"status bar ProgressColor", READ(t.B({6, 0}).ProgressColor()), 0x6F5E5F},
        {"status bar ShowBorder", READ(t.B({6, 0}).ShowBorder()), 8},
        {"main tool bar ShowBorder", READ(t.B({1, 0}).ShowBorder()), -1},
        {"main tool bar ShowCorner", READ(t.B({1, 8}).ShowCorner()), 1},
        {"main tool bar ShowLight", READ(t.B({5, 4}).ShowLight()), 1},
        {"main tool bar TransparentHover", READ(t.B({1, 5}).TransparentHover()), 0},
        {"transport ForeColor", READ(t.B({3, 0}).ForeColor()), 0x3C2B2C},
        {"transport item 6 ForeColor copied", READ(t.B({3, 6}).ForeColor()), 0x3C2B2C},
        {"transport ForeColorHover", READ(t.B({3, 6}).ForeColorHover()), 0},
        {"settings row ShowBorder", READ(t.B({5, 0}).ShowBorder()), -1},
        {"settings row item 2 ShowBorder copied", READ(t.B({5, 2}).ShowBorder()), -1},
        {"settings row ShowCorner", READ(t.B({5, 3}).ShowCorner()), 1},
        {"settings row item 1 ShowLight copied", READ(t.B({5, 1}).ShowLight()), 0},
        {"output folder ShowLight", READ(t.B({5, 3}).ShowLight()), 1},
        {"palette BackColor: S", READ(t.B({4, 2}).BackColor()), 0xA29192},
        {"status button BackColor: S", READ(t.B({8}).BackColor()), 0xA29192},
    });
}

// Style codes and the border and corner codes of every group.
TEST_F(ThemePass, BordersAndCornersByStyle) {
    // One row per style code. The border fields hold codes, not widths or flags: -1, 1, 3, 8 and 9
    // are distinct values that the controls must receive exactly, and 0 stands for no border.
    struct Case {
        std::int32_t ts;
        std::int32_t buttonStyle, topBorder, statusBorder, mainBorder;
        bool mainCorner;
        std::int32_t smallBorder;
        bool smallCorner;
        std::int32_t paletteBorder;
        bool paletteCorner;
        std::int32_t rowBorder;
        bool rowCorner;
        std::int32_t noticeBorder;
        bool noticeCorner, statusButtonCorner;
    };
    // Three patterns show. Codes 25, 26 and 27 drop every border and corner listed. Code 10 keeps
    // the borders but loses the corners of the main tool bar, the palette and the status button.
    // Codes 15, 24 and the unlisted 99 keep them all, so an unknown code falls through to the
    // general case instead of failing.
    const Case cases[] = {
        {10, 10, 9, 8, -1, false, 3, true, 1, false, -1, true, 1, true, false},
        {15, 15, 9, 8, -1, true, 3, true, 1, true, -1, true, 1, true, true},
        {24, 24, 9, 8, -1, true, 3, true, 1, true, -1, true, 1, true, true},
        {25, 10, 0, 0, 0, false, 0, false, 0, false, 0, false, 0, false, false},
        {26, 10, 0, 0, 0, false, 0, false, 0, false, 0, false, 0, false, false},
        {27, 27, 0, 0, 0, false, 0, false, 0, false, 0, false, 0, false, false},
        {99, 99, 9, 8, -1, true, 3, true, 1, true, -1, true, 1, true, true},  // an edited setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ts);
        // The cases share one window, so each pass also has to undo what the previous style left.
        // For example, 25 must clear the borders that 24 has just set.
        Apply(c.ts, 0xA29192);
        EXPECT_EQ(B({1, 1}).Style(), c.buttonStyle);
        EXPECT_EQ(B({3, 7}).Style(), c.buttonStyle);
        EXPECT_EQ(B({8}).Style(), c.buttonStyle);
        // The player and the lists receive the style code unchanged, while the buttons checked
        // above get 10 in place of 25 and 26. Code 27 reaches both kinds as it is.
        EXPECT_EQ(f->ctlDSPlayer1->Style(), c.ts);
        EXPECT_EQ(f->ctlListbox2->Style(), c.ts);
        EXPECT_EQ(B({6, 1}).ShowBorder(), c.topBorder);
        EXPECT_EQ(B({6, 0}).ShowBorder(), c.statusBorder);
        EXPECT_EQ(B({1, 8}).ShowBorder(), c.mainBorder);
        EXPECT_EQ(B({1, 8}).ShowCorner(), c.mainCorner);
        EXPECT_EQ(B({1, 4}).ShowBorder(), c.smallBorder);
        EXPECT_EQ(B({3, 3}).ShowBorder(), c.smallBorder);
        EXPECT_EQ(B({3, 3}).ShowCorner(), c.smallCorner);
        EXPECT_EQ(B({4, 5}).ShowBorder(), c.paletteBorder);
        EXPECT_EQ(B({4, 5}).ShowCorner(), c.paletteCorner);
        EXPECT_EQ(B({5, 3}).ShowBorder(), c.rowBorder);
        EXPECT_EQ(B({5, 3}).ShowCorner(), c.rowCorner);
        EXPECT_EQ(B({2, 1}).ShowBorder(), 0);
        EXPECT_FALSE(B({2, 1}).ShowCorner());
        EXPECT_EQ(B({7}).ShowBorder(), c.noticeBorder);
        EXPECT_EQ(B({7}).ShowCorner(), c.noticeCorner);
        EXPECT_EQ(B({8}).ShowCorner(), c.statusButtonCorner);
        // Item 0 is the source the others copy from, so the loop covers all eight: each must end
        // with status 0 and with redrawing switched on again, whatever the style.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(B({3, i}).Status(), 0);
            EXPECT_TRUE(B({3, i}).Refresh());
        }
    }
}

TEST_F(ThemePass, FlatAndMetroColours) {
    Apply(10, 0xA29192);
    // A reference on purpose: it is read after the second Apply below, and a copy taken here would
    // still hold the colours of style 10.
    const auto& t = modMain::Program().ThemeColors;
    // The expected border is computed from the bar's actual back colour, so this checks the
    // relation between the two and not a fixed number. The top bar's border is raised by 0.2, the
    // status bar's by 0.15.
    EXPECT_EQ(B({6, 1}).BorderColor(), static_cast<std::uint32_t>(modMain::AdjustBrightness(B({6, 1}).BackColor(), 0.2f)));
    EXPECT_EQ(B({6, 0}).BorderColor(), static_cast<std::uint32_t>(modMain::AdjustBrightness(B({6, 0}).BackColor(), 0.15f)));
    EXPECT_EQ(B({6, 0}).ProgressColor(), 0xA29192u);
    Apply(27, 0xA29192);
    const std::uint32_t back = static_cast<std::uint32_t>(t.ThemeBackColor);
    EXPECT_EQ(B({6, 0}).BackColor(), back) << "S is Back";
    EXPECT_EQ(B({4, 0}).BackColor(), static_cast<std::uint32_t>(modMain::AdjustBrightness(back, -0.05f)));
    EXPECT_EQ(B({8}).BackColor(), back) << "the status button keeps S unshaded";
    EXPECT_EQ(f->ctlDSPlayer1->BorderColor(), f->ctlDSPlayer1->BackColor()) << "the player's border is P";
    // Any other code: the top bar's border stays as its BackColor setter derived it.
    Apply(15, 0xA29192);
    EXPECT_EQ(B({6, 1}).BorderColor(), static_cast<std::uint32_t>(modMain::AdjustBrightness(B({6, 1}).BackColor(), -0.1f)));
}

TEST_F(ThemePass, TaskListPressShadowAtTheAccentLimits) {
    // Modern raises the accent by 0.05 (13 a channel).
    const struct {
        // The accent is the base plus 13 a channel, compared as one whole number. 0xD95958 becomes
        // 0xE66665, which is 15099493, and one step more crosses the upper limit. 0x0C8C8C becomes
        // 0x199999, which is 1677721, still under the lower one. The limits lie at about nine
        // tenths and one tenth of 0xFFFFFF, and the shadow shows only outside them.
        std::int32_t base, accent;
        bool shadow;
    } cases[] = {
        {0xD95958, 15099493, false},
        {0xD95959, 15099494, true},
        {0x0C8C8C, 1677721, true},
        {0x0C8C8D, 1677722, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accent);
        Apply(26, c.base);
        // Checks the derived accent first and stops if it is off, so that a change in shading is
        // not mistaken for a moved limit.
        ASSERT_EQ(modMain::Program().ThemeColors.ThemeAccentColor, c.accent);
        EXPECT_EQ(f->ctlListbox2->ShowItemPressShadow(), c.shadow);
    }
}

TEST_F(ThemePass, TransportTextAgainstTheLightLimit) {
    // The text moves away from its ground by 0.4, or 102 a channel. 0x800000 is raised: 128 + 102
    // = 230 (E6) and 0 + 102 = 102 (66). One more in the lowest channel counts as light and is
    // lowered: 128 - 102 = 26 (1A), while the other two stop at 0 instead of wrapping.
    Apply(15, 0x800000);  // not light: shaded by +0.4
    EXPECT_EQ(B({3, 0}).ForeColor(), 0xE66666u);
    Apply(15, 0x800001);  // light: shaded by -0.4
    EXPECT_EQ(B({3, 0}).ForeColor(), 0x1A0000u);
}

TEST_F(ThemePass, BlendLevels) {
    // Both settings run on the same window, so the second pass must overwrite the first one's
    // levels. Two groups go from 75 to 150 and two from 38 to 75, where 38 is half of 75 rounded
    // up. The palette's 135 and the zeros do not depend on the flag.
    for (const bool half : {true, false}) {
        SCOPED_TRACE(half);
        Apply(26, 0xA29192, true, true, half);
        EXPECT_EQ(B({3, 4}).Transparent(), half ? 75 : 150);
        EXPECT_EQ(B({1, 9}).Transparent(), half ? 75 : 150);
        EXPECT_EQ(B({5, 1}).Transparent(), half ? 38 : 75);
        EXPECT_EQ(B({2, 2}).Transparent(), half ? 38 : 75);
        EXPECT_EQ(B({4, 3}).Transparent(), 135);
        EXPECT_EQ(B({7}).Transparent(), 0);
        EXPECT_EQ(B({8}).Transparent(), 0);
        EXPECT_EQ(B({1, 0}).Transparent(), 0);
        EXPECT_EQ(f->ctlListbox1->Transparent(), 0);
        EXPECT_EQ(f->ctlDSPlayer1->Transparent(), 0);
    }
}

TEST_F(ThemePass, PaletteSquaresReadTheirSettings) {
    Apply(26, 0xA29192);
    const std::uint32_t defaults[] = {0xC3C3C3, 0xA29192, 0x999999, 0xFFFFFF, 0x603515, 0x1B1B1B};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(B({4, i}).BackColorHover(), defaults[i]) << i;
    // Setting names count from 1 and the control's items from 0, so ThemeColorPalette1 belongs to
    // item 0, and numbers 3 and 4 to items 2 and 3.
    Store("ThemeColorPalette1", "255");
    Store("ThemeColorPalette3", "abc");
    Store("ThemeColorPalette4", "");
    Apply(26, 0xA29192);
    EXPECT_EQ(B({4, 0}).BackColorHover(), 255u);
    // "abc" and "" are no colour (not black): the palette step is skipped and
    // the square keeps the hover colour its style and back colour gave it.
    EXPECT_NE(B({4, 2}).BackColorHover(), 0u);
    // 0x999999 is what the first pass put on this square. Its absence shows that skipping the
    // palette step does not simply leave the previous pass's colour standing.
    EXPECT_NE(B({4, 2}).BackColorHover(), 0x999999u);
    EXPECT_EQ(B({4, 3}).BackColorHover(), B({4, 2}).BackColorHover());
    EXPECT_EQ(B({4, 5}).BackColorHover(), 0x1B1B1Bu);
    EXPECT_EQ(B({4, 3}).BackColor(), B({4, 0}).BackColor()) << "the rest of the square is coloured as usual";
    EXPECT_EQ(Stored("ThemeColorPalette3"), "abc") << "nothing is written back";
}

TEST_F(ThemePass, EffectsAndTooltips) {
    using modLanguage::UiText;
    using modLanguage::UiTextId;
    Apply(26, 0xA29192, true, true, true);
    EXPECT_TRUE(B({3, 2}).ShowEffect());
    EXPECT_TRUE(f->ctlListbox2->ScrollEffect());
    EXPECT_EQ(B({3, 0}).Tooltip(), UiText(UiTextId::TipToStart));
    EXPECT_EQ(B({3, 7}).Tooltip(), UiText(UiTextId::TipStop));
    EXPECT_EQ(B({1, 2}).Tooltip(), UiText(UiTextId::TipAddFiles));
    EXPECT_EQ(B({5, 1}).Tooltip(), UiText(UiTextId::TipEnterTime));
    EXPECT_EQ(B({7}).Tooltip(), UiText(UiTextId::TipUpdate));
    // These two controls lie outside the twenty whose tooltips the pass manages. Their own text
    // must survive the next pass, which empties the others.
    B({1, 0}).SetTooltip("own");
    B({5, 3}).SetTooltip("own");

    // Effects False: no effect anywhere it combines, and the twenty tooltips empty.
    Apply(26, 0xA29192, true, false, true);
    for (auto* b : {&B({1, 0}), &B({1, 4}), &B({3, 2}), &B({4, 1}), &B({5, 0}), &B({2, 3}), &B({7}), &B({8})})
        EXPECT_FALSE(b->ShowEffect());
    EXPECT_FALSE(f->ctlListbox1->ShowEffect());
    EXPECT_FALSE(f->ctlListbox4->ScrollEffect());
    EXPECT_TRUE(f->ctlDSPlayer1->ShowEffect()) << "the player takes the system switch alone";
    EXPECT_TRUE(f->ctlButton10[0]->ShowEffect());
    // Each empty tooltip adds one: 4 + 4 + 8 + 3 + 1 = 20. A single tooltip left standing makes
    // the sum fall short.
    int empty = 0;
    for (int i : {1, 2, 3, 4}) empty += B({1, i}).Tooltip().empty();
    for (int i = 0; i < 4; ++i) empty += B({2, i}).Tooltip().empty();
    for (int i = 0; i < 8; ++i) empty += B({3, i}).Tooltip().empty();
    for (int i = 0; i < 3; ++i) empty += B({5, i}).Tooltip().empty();
    empty += B({7}).Tooltip().empty();
    EXPECT_EQ(empty, 20);
    EXPECT_EQ(B({1, 0}).Tooltip(), "own") << "other tooltips are never touched";
    EXPECT_EQ(B({5, 3}).Tooltip(), "own");

    // Effects True with the system switch off: no effects, the tooltips back.
    modMain::Program().ShowSystemEffect = false;
    modMain::Program().VariantFeatures.TailoredBuildMode = true;
    Apply(26, 0xA29192, true, true, true);
    EXPECT_FALSE(B({3, 2}).ShowEffect());
    EXPECT_FALSE(f->ctlDSPlayer1->ShowEffect());
    EXPECT_FALSE(f->ctlButton10[5]->ShowEffect());
    EXPECT_EQ(B({1, 2}).Tooltip(), UiText(UiTextId::TipOpenFiles));
    EXPECT_EQ(B({2, 0}).Tooltip(), UiText(UiTextId::TipChooseStart));
}

}  // namespace

namespace {

TEST_F(ThemePass, FullPassPumpsTwiceAndDropsANestedCall) {
    modMain::Program().ThemeStyle = 26;
    SpyView view(*f);
    bool guardSeen = false;
    // Runs in both pumps of the outer pass. The nested view has no inPump of its own, so the
    // callback could not recurse even if the nested pass went through.
    view.inPump = [&] {
        guardSeen = modCore::ThemeApplying();
        // A resize handler in the pump asks for a pass of another style.
        modMain::Program().ThemeStyle = 15;
        SpyView nested(*f);
        modCore::ApplyTheme(nested, true, true, true);
        EXPECT_EQ(nested.pumps, 0);
        // Put back before the outer pass goes on. Left at 15, the style could reach the controls
        // through the outer pass and blur what the check on the nested call proves.
        modMain::Program().ThemeStyle = 26;
    };
    // The pass run during loading may already have stored "0", so a different value goes in first;
    // finding "0" afterwards then proves a fresh write.
    Store("ThemeTransparent", "x");
    modCore::ApplyTheme(view, true, true, true);
    EXPECT_EQ(view.pumps, 2);
    EXPECT_TRUE(guardSeen);
    EXPECT_FALSE(modCore::ThemeApplying());
    EXPECT_EQ(B({6, 1}).Style(), 26) << "the nested pass changed nothing";
    EXPECT_EQ(f->ctlDSPlayer1->Style(), 26);
    EXPECT_EQ(Stored("ThemeTransparent"), "0");

    SpyView partial(*f);
    // By now the guard is down again, so this pass is not dropped as the nested one was. Its count
    // of 1 also shows that the first of the two pumps belongs to the RedrawBack part.
    modCore::ApplyTheme(partial, false, false, false);
    EXPECT_EQ(partial.pumps, 1) << "without RedrawBack only the closing pump";
}

TEST_F(ThemePass, WithoutRedrawBackOnlyTheColoursAndTheBackgroundBox) {
    Apply(26, 0xA29192);
    std::vector<ctlButton*> buttons;
    for (auto* a : {&f->ctlButton1, &f->ctlButton2, &f->ctlButton3, &f->ctlButton4, &f->ctlButton5, &f->ctlButton6})
        for (int i : a->Indices()) buttons.push_back((*a)[i]);
    buttons.push_back(f->ctlButton7.get());
    buttons.push_back(f->ctlButton8.get());
    // Clears the marks of earlier property changes, so any key found after the next pass was set
    // by that pass. This must stay after the first Apply and before the second.
    for (ctlButton* b : buttons) b->ClearMarkedKeys();
    const auto playerBack = f->ctlDSPlayer1->BackColor();
    const auto listBack = f->ctlListbox2->BackColor();
    Store("ThemeTransparent", "x");

    // Style and base colour both differ from the first pass, so a control touched by mistake would
    // show it in its marks or its colour.
    Apply(15, 0x603515, false, false, true);
    for (ctlButton* b : buttons) EXPECT_TRUE(b->MarkedKeys().empty()) << b->Name() << " " << b->Index();
    EXPECT_EQ(f->ctlDSPlayer1->BackColor(), playerBack);
    EXPECT_EQ(f->ctlListbox2->BackColor(), listBack);
    EXPECT_EQ(Stored("ThemeTransparent"), "0");
    const auto& t = modMain::Program().ThemeColors;
    EXPECT_EQ(t.ThemeBaseColor, 0x603515);
    // The derived colours are recomputed even when the controls are left alone: 0x603515 plus 51 a
    // channel is 0x936848, and the background box below must show it.
    EXPECT_EQ(t.ThemeBackColor, modMain::AdjustBrightness(0x603515, 0.2f)) << "derived again";
    EXPECT_EQ(PicBackColor(), static_cast<std::uint32_t>(t.ThemeBackColor));
    EXPECT_EQ(vyx::platform::ui::ColorRefFromPixel(f->PicBack->ForeColor()), static_cast<std::uint32_t>(t.ThemeTextColor));
}

TEST_F(ThemePass, MissingControlsSkipOnlyTheirStepsAndTheLockIsReleased) {
    namespace draw = vyx::platform::draw;
    // Zero lets go of any lock still held, so the next call starts from a known state. The pass
    // must then release a lock that it did not take itself.
    draw::LockWindowUpdate(0);
    ASSERT_TRUE(draw::LockWindowUpdate(static_cast<draw::WindowId>(f->hWnd())));  // as the load holds it
    modMain::Program().ThemeStyle = 26;
    modMain::Program().bSearchFileCanceled = false;  // an intake runs
    SpyView view(*f);
    view.noPlayer = true;
    view.noPanelCommands = true;
    modCore::ApplyTheme(view, true, true, true);
    EXPECT_EQ(draw::LockedWindow(), 0u);
    EXPECT_FALSE(modCore::ThemeApplying());
    EXPECT_EQ(view.pumps, 2);
    // Without the player its colour P is missing: the steps that need it go,
    // the rest of each recipe runs.
    EXPECT_EQ(B({3, 0}).BackColor(), 0xE6E6E6u) << "as its Style 10 set it";
    // The copying runs even though the step that colours item 0 was skipped, so a missing value
    // spreads evenly and the group stays uniform.
    EXPECT_EQ(B({3, 5}).BackColor(), 0xE6E6E6u) << "the later items copy item 0's unchanged value";
    EXPECT_EQ(B({3, 0}).Transparent(), 75);
    EXPECT_EQ(B({3, 7}).ShowBorder(), 0);
    EXPECT_EQ(f->ctlListbox1->GridLinePadding(), 5);
    // The same value as in a pass with the player present, because this bar is not coloured from
    // the player's back colour.
    EXPECT_EQ(B({6, 0}).BackColor(), 0xBCABACu);
    EXPECT_EQ(B({8}).BackColor(), 0xA29192u);
    EXPECT_FALSE(f->ctlListbox2->Refresh()) << "the task list stays without redraws while an intake runs";
    EXPECT_TRUE(f->ctlListbox1->Refresh());
    EXPECT_TRUE(f->ctlListbox3->Refresh());
    // The flag is read afresh on each pass, so the first pass after the intake ends switches the
    // task list's redraws on again.
    modMain::Program().bSearchFileCanceled = true;
    Apply(26, 0xA29192);
    EXPECT_TRUE(f->ctlListbox2->Refresh());
}

TEST_F(ThemePass, TaskRunAndLoadReachThePass) {
    // The load dressed the window and let its drawing lock go.
    EXPECT_EQ(PicBackColor(), 0xD5C4C5u);
    EXPECT_EQ(f->ctlListbox1->BackColor(), 0xCDBCBDu);
    EXPECT_EQ(B({6, 0}).Style(), 25);
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u);
    EXPECT_FALSE(modCore::ThemeApplying());
    // The run's start: RedrawBack False, a new base colour on the background box only.
    modMain::Program().ThemeColors.ThemeBaseColor = 0x1B1B1B;
    const auto listBack = f->ctlListbox1->BackColor();
    // Goes through the window's own Views instead of the fixture's Apply, so this call path is
    // covered too. The box becomes 0x1B plus 51 in each channel, 0x4E4E4E, while the list keeps
    // its old colour until the full pass that follows.
    f->Views.ApplyTheme(false, false, true);
    EXPECT_EQ(PicBackColor(), static_cast<std::uint32_t>(modMain::AdjustBrightness(0x1B1B1B, 0.2f)));
    EXPECT_EQ(f->ctlListbox1->BackColor(), listBack);
    f->Views.ApplyTheme(true, true, true);
    EXPECT_NE(f->ctlListbox1->BackColor(), listBack);
}

}  // namespace
