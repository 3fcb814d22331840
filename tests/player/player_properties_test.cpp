// The property table: what an empty description loads, the round trip of
// every key, the derived colours, the rules of ModeStyle, Style and Refresh,
// rejected values and sets that change nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/player/player_fixture.h"

using namespace player_test;

namespace {

TEST_F(PlayerFixture, EmptyDescriptionGivesKeyDefaultsWhereTheyDifferFromCreation) {
    ctlDSPlayer fresh(Services());
    EXPECT_EQ(fresh.StatusBarHeight(), 28);  // creation: ModeStyle 3 sets it
    EXPECT_EQ(fresh.ModeStyle(), 3);
    EXPECT_EQ(fresh.Caption(), "DSPlayer");
    EXPECT_EQ(fresh.BackColor(), 0xD7C5C6);
    EXPECT_EQ(fresh.ForeColor(), 0);
    EXPECT_EQ(fresh.Style(), 15);
    EXPECT_FLOAT_EQ(fresh.DefaultImageZoom(), 0.95f);
    EXPECT_EQ(fresh.AudioVolume(), 100);
    EXPECT_TRUE(fresh.IsWindows7());
    EXPECT_TRUE(fresh.State().IsWinNT);
    EXPECT_EQ(fresh.Marks(), std::vector<std::string>{"ModeStyle"});

    auto p = Place();
    EXPECT_EQ(p->StatusBarHeight(), 17);
    EXPECT_EQ(p->ModeStyle(), -1);
    EXPECT_EQ(p->Caption(), "DSPlayer");
    EXPECT_EQ(p->StatusBarAutoRecovery(), 5);
    EXPECT_EQ(p->EffectSpeed(), 10);
    EXPECT_TRUE(p->ShowBorder());
    EXPECT_EQ(p->ForeColor(), 0);  // load sets the canvas colour only
    EXPECT_EQ(p->DestHDC(), nullptr);
    // Load stores fields directly: no marks beyond creation's and the first
    // sizing's, one quiet repaint.
    EXPECT_EQ(p->Marks(), (std::vector<std::string>{"ModeStyle", "DefaultImage", "mDefaultImageZoom",
                                                     "mDefaultImageOffsetX", "mDefaultImageOffsetY"}));
    ASSERT_FALSE(p->RedrawCalls().empty());
    EXPECT_EQ(p->RedrawCalls().back().tag, "UserControl_ReadProperties");
    EXPECT_FALSE(p->RedrawCalls().back().animate);
    // A new control saves nothing but what differs from the key defaults.
    ui::PropertyBag saved = fresh.Save();
    EXPECT_EQ(saved.Keys(), (std::vector<std::string>{"StatusBarHeight", "ModeStyle"}));
}

TEST_F(PlayerFixture, EveryKeyRoundTripsThroughTheDescription) {
    auto p = Place();
    p->SetAspect(2);
    p->SetRepeat(true);
    p->SetPause(true);
    p->SetPosition(12.5);
    p->SetPositionStart(1.5);
    p->SetPositionEnd(9.25);
    p->SetSetTagStart(2);
    p->SetSetTagEnd(3);
    p->SetSetTagPart(2);
    p->SetStatusBarDefaultMode(1);
    p->SetStatusBarSubtitleSupported(true);
    p->SetAllowLoadSubtitle(false);
    p->SetAllowChangePosition(false);
    p->SetAllowChangeStatusBarMode(false);
    p->SetStatusBarHeight(40);
    p->SetStatusBarString("状态");
    p->SetBackColor(0x123456);
    p->SetBarColor(0x010203);
    p->SetPositionColor(0x040506);
    p->SetAlertColor(0x070809);
    p->SetBorderColor(0x0A0B0C);
    p->SetTransparent(200);
    p->SetTransparentBack(true);
    p->SetTransparentStatusBar(true);
    p->SetShowEffect(false);
    p->SetCaption("");
    p->SetText("标题");
    p->SetDefaultImage("/tmp/无.png");
    p->SetDefaultImageZoom(0.5f);
    p->SetImageZoomStep(0.25f);
    p->SetTimeJumpValue(5);
    p->SetDefaultImageBackStyle(2);
    p->SetImageMoveable(false);
    p->SetShowMediaInfo(true);
    p->SetShowShadowValue(3.5f);
    p->SetMediaInfoString("信息");
    p->SetAudioVolume(40);
    p->SetSubtitleTimeOffset(-1.5);
    p->SetRefresh(false);
    p->SetStyle(3);
    p->SetModeStyle(2);
    p->SetImageTransEffects(-2);
    p->SetSetTagEnabled(true);
    p->SetVolumeFadeInOut(true);
    p->SetShowBorder(false);
    p->SetSuffixChange("avi|mkv");
    p->SetInfoBarString("提示");
    p->SetSpeed(1.5);
    p->SetBalance(-300);
    p->SetStatusBarAutoRecovery(9);
    p->SetEnabled(false);
    p->SetShowFFT(true);
    p->SetMoveParent(true);
    p->SetEffectSpeed(25);
    p->SetUseGDIPlus(true);
    vyx::platform::ui::FontObject verdana;
    verdana.Name = "Verdana";
    verdana.Size = 12.75f;
    verdana.SetBold(true);
    verdana.Italic = true;
    p->SetFont(verdana);
    auto dib = vyx::platform::draw::Dib::Create(3, 2);
    dib->Bits()[0] = 0x7F;
    p->SetDefaultStdPicture(vyx::platform::draw::Picture::FromDib(dib));

    ui::PropertyBag bag = p->Save();
    EXPECT_FALSE(bag.Contains("DestHDC"));
    auto q = std::make_unique<ctlDSPlayer>(Services());
    ASSERT_TRUE(q->Create(form.hWnd(), &form, "ctlDSPlayer2", 0, 0, 100, 100));
    q->ClearPaintRecord();
    q->Load(bag);
    EXPECT_EQ(q->Save(), bag);
    EXPECT_EQ(q->Aspect(), 2);
    EXPECT_EQ(q->Position(), 0);  // the stored value; nothing open to read
    EXPECT_EQ(q->State().Position, 12.5);
    EXPECT_EQ(q->PositionEnd(), 9.25);
    EXPECT_EQ(q->SetTagPart(), 2);
    EXPECT_EQ(q->StatusBarString(), "状态");
    EXPECT_EQ(q->BackColor(), 0x123456);
    EXPECT_EQ(q->BarColor(), 0x010203);  // read after BackColor: not derived
    EXPECT_EQ(q->Transparent(), 200);
    EXPECT_EQ(q->Caption(), "");
    EXPECT_FLOAT_EQ(q->ImageZoomStep(), 0.25f);
    EXPECT_EQ(q->AudioVolume(), 40);
    EXPECT_FALSE(q->Refresh());
    EXPECT_EQ(q->ModeStyle(), 2);
    EXPECT_EQ(q->Speed(), 1.5);
    EXPECT_EQ(q->Balance(), -300);
    EXPECT_EQ(q->Font(), p->Font());
    ASSERT_TRUE(q->DefaultStdPicture());
    EXPECT_EQ(q->DefaultStdPicture()->WidthPixels(), 3);
    EXPECT_EQ(q->DefaultStdPicture()->Bitmap()->Bits()[0], 0x7F);
    EXPECT_EQ(q->InfoBarString(), "提示");
    EXPECT_EQ(q->UseGDIPlus(), true);
    // Refresh False at load: the load's own repaint does nothing.
    EXPECT_TRUE(q->RedrawCalls().empty());
}

TEST_F(PlayerFixture, AmbientFontAndDefaultVolumeAreNotWritten) {
    auto p = Place();
    p->SetFont(vyx::platform::ui::AmbientFont());
    p->SetCaption("DSPlayer");
    p->SetAudioVolume(100);
    ui::PropertyBag bag = p->Save();
    EXPECT_FALSE(bag.Contains("Font"));
    EXPECT_FALSE(bag.Contains("Caption"));
    EXPECT_FALSE(bag.Contains("AudioVolume"));
}

TEST_F(PlayerFixture, SystemVolumeModeIgnoresTheStoredPlayerVolume) {
    ui::PropertyBag bag;
    bag.WriteProperty("AudioVolume", 40.0, 100.0);
    bag.WriteProperty("ControlSystemVolume", true, false);
    auto p = Place(bag);
    // The mixer holds 32768 of 0..65535.
    EXPECT_NEAR(p->State().ShownVolume, 50.00076, 1e-4);
    EXPECT_EQ(p->State().PlayerVolume, 100);
    // Saved with the mixer's own volume as the default: the key is left out.
    EXPECT_FALSE(p->Save().Contains("AudioVolume"));
}

TEST_F(PlayerFixture, UnreadableValuesKeepCreationValues) {
    ui::PropertyBag bag;
    bag.WriteProperty("Transparent", std::int32_t{300}, std::int32_t{0});  // beyond a Byte
    bag.WriteProperty("Style", std::string("abc"), std::string());
    bag.WriteProperty("StatusBarAutoRecovery", std::int32_t{-4}, std::int32_t{5});
    bag.WriteProperty("Font", std::string("nonsense"), std::string());
    auto p = Place(bag);
    EXPECT_EQ(p->Transparent(), 0);
    EXPECT_EQ(p->Style(), 0);  // "abc" reads as the number 0 by Val
    EXPECT_EQ(p->StatusBarAutoRecovery(), -4);  // load applies no range checks
}

struct BackColorCase {
    std::int32_t back;
    std::int32_t fore;
    std::int32_t border;
};

TEST_F(PlayerFixture, BackColorDerivesForePositionBarAndBorder) {
    const BackColorCase cases[] = {
        {0xD7C5C6, 0x8A7879, 0xBDABAC},
        {0xFFFFFF, 0xB2B2B2, 0xE5E5E5},
        {0x000000, 0x4D4D4D, 0x000000},
        {8388608, 0xCD4D4D, 0x660000},  // 0x800000: the +0.3 branch
        {8388609, 0x330000, 0x660000},  // the -0.3 branch
    };
    auto p = Place();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        p->ClearMarks();
        p->SetBackColor(c.back);
        EXPECT_EQ(p->ForeColor(), c.fore);
        EXPECT_EQ(p->PositionColor(), c.fore);
        EXPECT_EQ(p->BarColor(), c.back);
        EXPECT_EQ(p->BorderColor(), c.border);
        EXPECT_EQ(p->Marks(), std::vector<std::string>{"BackColor"});
    }
    // A system colour is negative as a signed value: the +0.3 branch.
    p->SetBackColor(static_cast<std::int32_t>(0x80000012u));
    EXPECT_EQ(p->ForeColor() & 0xFF, 95);  // 18 + 76.500003
}

TEST_F(PlayerFixture, ModeStyleStyleAndRefreshRules) {
    auto p = Place();
    struct {
        std::int32_t before, mode, after;
    } modes[] = {{28, 1, 28}, {0, 1, 17}, {0, 2, 28}, {0, 3, 28}, {30, 0, 0}, {30, 4, 0}};
    for (auto& m : modes) {
        p->SetStatusBarHeight(m.before);
        p->ClearMarks();
        p->SetModeStyle(m.mode);
        EXPECT_EQ(p->StatusBarHeight(), m.after) << m.mode;
        EXPECT_EQ(p->Marks(), std::vector<std::string>{"ModeStyle"});  // the height is not marked
    }

    p->ClearMarks();
    p->SetStyle(27);
    EXPECT_FALSE(p->ShowBorder());
    EXPECT_EQ(p->Marks(), (std::vector<std::string>{"ShowBorder", "Style"}));
    p->SetStyle(15);
    EXPECT_FALSE(p->ShowBorder());
    EXPECT_EQ(p->RedrawCalls().back().transition, 1);

    // Refresh True with no picture: effects 3 repaint plainly, -1 and -2 fade.
    struct {
        std::int32_t effects;
        bool animate;
        std::int32_t transition;
    } refresh[] = {{3, false, 1}, {-1, true, 1}, {-2, true, 1}, {0, true, 0}};
    for (auto& r : refresh) {
        p->SetImageTransEffects(r.effects);
        p->ClearPaintRecord();
        p->SetRefresh(true);
        ASSERT_EQ(p->RedrawCalls().size(), 1u);
        EXPECT_EQ(p->RedrawCalls()[0].animate, r.animate) << r.effects;
        EXPECT_EQ(p->RedrawCalls()[0].transition, r.transition) << r.effects;
    }
    p->SetDefaultImage("/tmp/a.png");
    p->SetImageTransEffects(3);
    p->ClearPaintRecord();
    p->SetRefresh(true);
    EXPECT_EQ(p->RedrawCalls()[0].transition, 0);
    EXPECT_TRUE(p->RedrawCalls()[0].animate);

    // While Refresh is False every repaint request returns at once.
    p->SetRefresh(false);
    p->ClearPaintRecord();
    p->SetCaption("x");
    p->SetStyle(3);
    EXPECT_TRUE(p->RedrawCalls().empty());
}

TEST_F(PlayerFixture, RejectedValuesAndSkipEqualSetsChangeNothing) {
    auto p = Place();
    p->ClearMarks();
    p->SetStatusBarAutoRecovery(-1);
    p->SetShowShadowValue(-0.5f);
    p->SetShowShadowValue(std::nanf(""));
    EXPECT_EQ(p->StatusBarAutoRecovery(), 5);
    EXPECT_EQ(p->ShowShadowValue(), 0);
    EXPECT_TRUE(p->Marks().empty());

    p->ClearPaintRecord();
    p->SetAllowLoadSubtitle(true);
    p->SetAllowChangePosition(true);
    p->SetAllowChangeStatusBarMode(true);
    p->SetStatusBarSubtitleSupported(false);
    p->SetStatusBarDefaultMode(0);
    p->SetStatusBarCurrentMode(0);
    p->SetStatusBarHeight(17);
    EXPECT_TRUE(p->Marks().empty());
    EXPECT_TRUE(p->RedrawCalls().empty());

    // The shown mode again neither repaints nor resets the idle time.
    p->SetStatusBarCurrentMode(2);
    p->ClearPaintRecord();
    p->SetStatusBarCurrentMode(2);
    EXPECT_TRUE(p->RedrawCalls().empty());

    // InfoBarString switches to mode 4 even when mode changes are not allowed.
    p->SetAllowChangeStatusBarMode(false);
    p->SetInfoBarString("提示");
    EXPECT_EQ(p->StatusBarCurrentMode(), 4);

    // Quiet sets: no repaint at all.
    p->ClearPaintRecord();
    p->SetStatusBarString("a");
    p->SetMediaInfoString("b");
    p->SetMoveParent(true);
    p->SetZoomText(true);
    p->SetFont(vyx::platform::ui::FontObject{"Arial", 10});
    EXPECT_TRUE(p->RedrawCalls().empty());
    // Enabled, ShowFFT and UseGDIPlus repaint (quietly, with the fade) only while nothing is open.
    p->SetEnabled(false);
    ASSERT_EQ(p->RedrawCalls().size(), 1u);
    EXPECT_FALSE(p->RedrawCalls()[0].animate);
    EXPECT_EQ(p->RedrawCalls()[0].transition, 1);
}

}  // namespace
