// The panel frame: the guard, a show with and without the cross-fade, a
// switch without fade, a hide giving the window back, a failing page rolled
// back and unlocked, requests made while a show runs, and the page drawings
// and geometry at two window sizes.
#include <stdexcept>

#include "info_fixture.h"
#include "panels/info/panel_drawings.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;

// Drives the panel through whole shows, switches and hides against a view that records calls, log
// lines and drawings, then compares those records with exact expectations. A show freezes the
// window, builds the page and blends it in; a hide blends out and restores limits, menus and
// style. Tests clear the records between steps so that counts belong to one transition. The client
// area is 700 x 540 unless a test changes it, and positions are derived from that. The expected
// fade built here has 16 levels, 0 to 255 in steps of 17, each preceded by a sleep where asked.
std::vector<std::string> FadeSteps(bool withSleep) {
    std::vector<std::string> s;
    for (int a = 0; a <= 255; a += 17) {
        if (withSleep) s.push_back("Sleep 15");
        s.push_back("Blend " + std::to_string(a));
    }
    return s;
}

TEST_F(InfoTest, ShowWithCrossFadeFreezesTheWindowAndLiftsTheButtons) {
    // The fake clock moves by 60, which is the duration the last log line reports.
    view.tickStep = 60;
    panel->ShowInfo(3);
    EXPECT_EQ(view.panelTag, "3");
    EXPECT_TRUE(view.panelVisible);
    // The four numbers are minimum width and height, then maximum width and height. Equal pairs
    // leave the user no room to resize while the panel is open.
    EXPECT_EQ(view.Count("Limits 716 600 716 600"), 1) << "size frozen at the window's size";
    EXPECT_EQ(view.Count("Menus 00000"), 1);
    // 0x10000 is the maximise box bit of a window style and 0x80000 the system menu bit.
    EXPECT_EQ(view.style & 0x10000u, 0u) << "no maximise box";
    EXPECT_NE(view.style & 0x80000u, 0u) << "page 3 keeps its system menu";
    EXPECT_EQ(Blends(), FadeSteps(false));
    EXPECT_EQ(view.Count("Snapshot print"), 1);
    EXPECT_FALSE(view.lockHeld);
    // 700 x 540: two buttons of 420 x 32 at left 140, resting at 240 and 284.
    for (int i = 0; i < 2; ++i) {
        const auto& b = view.buttons[i];
        // Centred: (700 - 420) / 2 = 140. The second button is 44 lower, its height of 32 plus a
        // gap of 12.
        EXPECT_EQ(b.Left, 140);
        EXPECT_EQ(b.Top, 240 + 44 * i);
        EXPECT_EQ(b.Width, 420);
        EXPECT_EQ(b.Transparent, 0);
        EXPECT_EQ(b.TransparentHover, 60);
        EXPECT_TRUE(b.Visible);
        EXPECT_DOUBLE_EQ(b.FontSize, 9 * 1.3);
    }
    EXPECT_EQ(view.buttons[0].Tag, "reset");
    EXPECT_FALSE(view.buttons[2].Visible);
    ASSERT_GE(view.log.size(), 2u);
    EXPECT_EQ(view.log.front(), "Show Info: 3");
    EXPECT_EQ(view.log.back(), "ShowInfo: ShowInfo(3) / 60 ms");
}

// Tags "0" and "-1" both stand for a hidden panel, so a hide must return before it touches the
// window or writes a log line. The same holds for asking again for the page that is open, which is
// why other tests hide a page before showing it anew.
TEST_F(InfoTest, GuardAndHideWhileHiddenDoNothing) {
    view.panelTag = "0";
    panel->ShowInfo(0);
    view.panelTag = "-1";
    panel->ShowInfo(0);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(view.log.empty());
    panel->ShowInfo(13);
    view.calls.clear();
    view.log.clear();
    panel->ShowInfo(13);
    EXPECT_TRUE(view.calls.empty()) << "the open page again";
    EXPECT_TRUE(view.log.empty());
}

TEST_F(InfoTest, InstantFormWithoutEffects) {
    Store("ShowSystemEffect", "否");
    panel->ShowInfo(2);
    // Without effects the sixteen levels shrink to one blend at full opacity.
    EXPECT_EQ(Blends(), std::vector<std::string>{"Blend 255"});
    // 700 x 540: 199 x 36 buttons at 45, 250 and 455, resting at 231 and 273.
    const int lefts[] = {45, 250, 455};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view.buttons[i].Left, lefts[i % 3]) << i;
        EXPECT_EQ(view.buttons[i].Top, i < 3 ? 231 : 273) << i;
        EXPECT_EQ(view.buttons[i].Width, 199);
        EXPECT_EQ(view.buttons[i].Transparent, 90);
    }
    // The mask joins both bits, 0x80000 and 0x10000, so a zero result means neither is set.
    EXPECT_EQ(view.style & 0x90000u, 0u) << "page 2: no maximise box and no system menu";
    EXPECT_EQ(view.buttons[3].Tag, "profiles");
    EXPECT_EQ(view.lists[3]->Transparent(), 51) << "a hidden list keeps the instant form's value";
}

TEST_F(InfoTest, SwitchWithoutFadeThenHideGivesTheWindowBack) {
    // Kept from before the first show, so that the hide can be compared with the style the window
    // really had, not with one changed by a page.
    const std::uint32_t before = view.style;
    panel->ShowInfo(1);
    view.calls.clear();
    view.log.clear();
    panel->ShowInfo(13);
    EXPECT_EQ(view.Count("Sleep 15"), 0) << "no fade-out between pages";
    EXPECT_EQ(view.Count("PrintPanel"), 1);
    // The limits are lifted and frozen anew on a switch, so both sets appear once in the calls of
    // this one transition.
    EXPECT_EQ(view.Count("Limits 766 555 1280 1024"), 1) << "normal limits first";
    EXPECT_EQ(view.Count("Limits 716 600 716 600"), 1) << "then frozen again";
    EXPECT_EQ(view.log[1], "Show Info: 条件 ShowStyle = 0: False");
    // Each page decides on the system menu afresh. Carrying the style over from page 1 would leave
    // page 13 without one.
    EXPECT_NE(view.style & 0x80000u, 0u) << "page 13 keeps its system menu after page 1 took it";
    EXPECT_EQ(view.style & 0x10000u, 0u);

    view.calls.clear();
    view.log.clear();
    panel->ShowInfo(0);
    // The fade of a hide sleeps 15 before each level, so the expected list alternates sleeps and
    // blends.
    EXPECT_EQ(Blends(), FadeSteps(true));
    EXPECT_FALSE(view.panelVisible);
    // A hide leaves "-1", not "0"; code that tests for a hidden panel has to accept both.
    EXPECT_EQ(view.panelTag, "-1");
    EXPECT_EQ(view.style, before);
    EXPECT_EQ(view.Count("Limits 766 555 1280 1024"), 1);
    EXPECT_EQ(view.Count("Menus 11111"), 1);
    EXPECT_EQ(view.log, (std::vector<std::string>{"Show Info: 0", "Show Info: 条件 ShowStyle = 0: True",
                                                  "Show Info: -> 条件 ShowStyle = 0: True，执行 Exit Sub"}));
    for (const auto& b : view.buttons) EXPECT_FALSE(b.Visible);

    // The fixture sets this flag to true before each test, so the change does not reach the next
    // one. At 15 twips to the pixel 11370 / 15 = 758, against 766 with the flag on.
    modMain::Program().HasDwmAbove6 = false;
    panel->ShowInfo(3);
    view.calls.clear();
    panel->ShowInfo(0);
    EXPECT_EQ(view.Count("Limits 758 555 1280 1024"), 1) << "11370 twips without the window manager";
}

TEST_F(InfoTest, AFailingPageIsRolledBackAndUnlocked) {
    const std::uint32_t before = view.style;
    // The builder sets a button before it throws, so the failure comes when the page is half built
    // and the window already changed. The exception must not leave ShowInfo, and the button must
    // be hidden again with the rest.
    info::RegisterPage(90, [](info::InfoPanel& p, vyx::panels::MainWindowView&) {
        p.SetButton(0, "x", "cancel");
        throw std::runtime_error("page failed");
    });
    panel->ShowInfo(90);
    EXPECT_FALSE(view.lockHeld);
    EXPECT_FALSE(view.panelVisible);
    EXPECT_EQ(view.panelTag, "-1");
    EXPECT_EQ(view.style, before);
    EXPECT_EQ(view.Count("Menus 11111"), 1);
    EXPECT_EQ(view.Count("Limits 766 555 1280 1024"), 1);
    EXPECT_FALSE(view.buttons[0].Visible);
    // A rollback that left the lock held or the old tag in place would show up here, in the next
    // ordinary show.
    panel->ShowInfo(13);
    EXPECT_EQ(view.panelTag, "13") << "the next page builds normally";
    EXPECT_FALSE(view.lockHeld);
}

TEST_F(InfoTest, RequestsDuringAShowWaitAndTheLatestWins) {
    int blends = 0;
    view.onBlend = [&] {
        // The counter equals 3 only once, so the requests are made a single time, in the middle of
        // page 3's fade. They go through the global entry point, which reaches the panel the
        // fixture made current. The second request replaces the first, as there is room for one.
        if (++blends == 3) {
            modCore::ShowInfo(13);
            modCore::ShowInfo(2);
        }
    };
    panel->ShowInfo(3);
    EXPECT_EQ(view.panelTag, "2");
    EXPECT_FALSE(panel->PendingRequest().has_value());
    EXPECT_EQ(view.Count("ShowInfo 13"), 0);
    int shows = 0;
    // rfind with position 0 is a prefix test. The line it looks for is written when a show ends,
    // so the count is of finished shows.
    for (const auto& l : view.log) shows += l.rfind("ShowInfo: ShowInfo(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shows, 2) << "page 3 finished, then page 2; page 13 never built";
}

TEST_F(InfoTest, UnknownPageIsEmptyAndPage10HasNoDressingOrTitle) {
    modMain::Program().ThemeStyle = 3;
    // A number without a registered page still opens the panel and sets the tag; it gets the
    // background but no title.
    panel->ShowInfo(42);
    EXPECT_EQ(view.panelTag, "42");
    EXPECT_EQ(view.dressings.size(), 1u);
    EXPECT_TRUE(view.texts.empty()) << "no title for a page without one";
    panel->ShowInfo(10);
    EXPECT_EQ(view.dressings.size(), 1u) << "page 10 is not dressed";
    ASSERT_EQ(view.rectangles.size(), 1u);
    // The card is 120 high and centred, (540 - 120) / 2 = 210, and keeps a fifth of the width free
    // on each side. Its text lies 10 further in, but 5 at the bottom.
    EXPECT_EQ(view.rectangles[0].Box, (info::PanelRect{140, 210, 560, 330}));
    EXPECT_EQ(view.rectangles[0].Radii[0], 3);
    ASSERT_EQ(view.texts.size(), 1u);
    EXPECT_EQ(view.texts[0].Text, "请稍等 ...");
    EXPECT_EQ(view.texts[0].Box, (info::PanelRect{150, 220, 550, 325}));
}

TEST_F(InfoTest, VideoInTheMainPlayerIsCopiedFromTheScreen) {
    view.mainShowsVideo = true;
    panel->ShowInfo(13);
    EXPECT_EQ(view.Count("Snapshot screen"), 1);
    // State 1 is minimised and 0 normal. The window has to be restored before the page is shown on
    // it.
    view.windowState = 1;
    panel->ShowInfo(0);
    panel->ShowInfo(3);
    EXPECT_EQ(view.Count("WindowState 0"), 1) << "a minimised window comes back first";
}

TEST_F(InfoTest, CrossFadeLevelsListsAndPlayers) {
    EXPECT_EQ(info::FadeLevel(0), 255);
    std::vector<int> levels;
    // The expected levels follow 255 - 0.7 * a, rounded: 17 gives 243.1 and so 243, while 255
    // gives 76.5 and so 77. The old picture thus never fades out fully during the blend.
    for (int a = 0; a <= 255; a += 17) levels.push_back(info::FadeLevel(a));
    EXPECT_EQ(levels, (std::vector<int>{255, 243, 231, 219, 207, 196, 184, 172, 160, 148, 136, 124, 112, 100, 88, 77}));
    // A page made for the test shows one list and one player. The qualified call picks the base
    // class's SetVisible, and the cast relies on the view being the recording one.
    info::RegisterPage(91, [](info::InfoPanel&, vyx::panels::MainWindowView& v) {
        v.Listbox(5)->UserControl::SetVisible(true);
        static_cast<settings_test::RecordingView&>(v).panelPlayerVisible[0] = true;
    });
    panel->ShowInfo(91);
    // Player flag 0 belongs to player number 2 in the calls. It follows the fade down to its last
    // level, 77, and then takes its resting value of 75, as the list does.
    EXPECT_EQ(view.Count("PlayerTransparent 2 77"), 1);
    EXPECT_EQ(view.Count("PlayerTransparent 2 75"), 1);
    EXPECT_EQ(view.Count("PlayerEnabled 2 1"), 1);
    EXPECT_EQ(view.Count("PlayerTransparent 3 77"), 0) << "a hidden player keeps its look";
    EXPECT_EQ(SettingsList().Transparent(), 75);
    EXPECT_EQ(view.Count("Focus 5"), 1);
}

TEST_F(InfoTest, BackgroundByThemeStyle) {
    auto& c = modMain::Program().ThemeColors;
    c.ThemeBackColor = 0x112233;
    using K = info::BackgroundDressing::Kind;
    // The blur column is compared for the two blurring kinds only; the 30 beside Veil and
    // Generated has no meaning. Style 99 is dressed like style 3 but is still passed on unchanged
    // to lists and buttons.
    struct Case {
        int style;
        K kind;
        int blur;
        int listStyle;
    } cases[] = {{10, K::Veil, 30, 10}, {15, K::Blur, 5, 15},         {25, K::GeneratedBlur, 10, 10},
                 {26, K::GeneratedBlur, 10, 10}, {27, K::Generated, 30, 27}, {24, K::Blur, 30, 24},
                 {3, K::Blur, 30, 3},    {99, K::Blur, 30, 99}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        modMain::Program().ThemeStyle = k.style;
        view.dressings.clear();
        panel->ShowInfo(13);
        ASSERT_EQ(view.dressings.size(), 1u);
        const auto& d = view.dressings[0];
        EXPECT_EQ(d.How, k.kind);
        if (k.kind == K::Blur || k.kind == K::GeneratedBlur) { EXPECT_EQ(d.BlurX, k.blur); }
        if (k.kind == K::Veil) {
            EXPECT_EQ(d.Veil.Box, (info::PanelRect{0, 0, 700, 540}));
            EXPECT_EQ(d.Veil.StartColor, 0x112233);
            EXPECT_EQ(d.Veil.AlphaStart, 230);
        }
        EXPECT_EQ(panel->ListStyle(), k.listStyle);
        EXPECT_EQ(view.buttons[0].Style, k.listStyle);
        // Page 13 has to be closed in each round. Otherwise the next ShowInfo(13) would return
        // early and no dressing would be recorded for the new style.
        panel->ShowInfo(0);
    }
}

TEST_F(InfoTest, TitleDrawings) {
    const info::PageFacts facts{"关于", "About", 17};
    // Style 27 draws three texts in this order: the large faint one, the shadow, the title. The
    // shadow lies one pixel right and down, at 76, 46 against 75, 45, and must come before the
    // title so as not to cover it.
    auto ops = info::TitleDrawings(facts, 1, 27, 0x111111, 0xEEEEEE, 0x00FF00, 700, 540, "Trebuchet MS");
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].Text->Text, "关于");
    EXPECT_EQ(ops[0].Text->FontSize, 96);
    EXPECT_EQ(ops[0].Text->Alpha1, 15);
    EXPECT_EQ(ops[0].Text->Alignment, 7);
    EXPECT_EQ(ops[1].Text->Box, (info::PanelRect{76, 46, 626, 496}));
    EXPECT_EQ(ops[1].Text->Color1, 0x111111) << "the shadow in the back colour";
    EXPECT_EQ(ops[2].Text->Box, (info::PanelRect{75, 45, 625, 495}));
    EXPECT_EQ(info::TitleDrawings(facts, 4, 27, 0, 0, 0, 700, 540, "")[2].Text->Alignment, 1);

    ops = info::TitleDrawings(facts, 1, 3, 0x111111, 0xEEEEEE, 0x00FF00, 700, 540, "Trebuchet MS");
    ASSERT_EQ(ops.size(), 3u);
    ASSERT_TRUE(ops[0].Rectangle);
    // In style 3 a band comes first, over the lowest 120 pixels (540 - 120 = 420), growing from
    // clear to alpha 120 so that the texts stand on it.
    EXPECT_EQ(ops[0].Rectangle->Box, (info::PanelRect{0, 420, 700, 540}));
    EXPECT_EQ(ops[0].Rectangle->AlphaStart, 0);
    EXPECT_EQ(ops[0].Rectangle->AlphaEnd, 120);
    EXPECT_EQ(ops[1].Text->Text, "About");
    EXPECT_EQ(ops[1].Text->FontStyle, 1);
    EXPECT_EQ(ops[1].Text->FontSize, 120);
    EXPECT_EQ(ops[2].Text->Box, (info::PanelRect{30, 15, 670, 525}));
    EXPECT_EQ(ops[2].Text->Alpha1, 180);
    EXPECT_EQ(info::TitleDrawings(facts, 1, 10, 0, 0, 0, 700, 540, "").size(), 2u) << "no band in style 10";
}

TEST_F(InfoTest, PageGeometryAtASecondSize) {
    view.clientWidth = 1000;
    view.clientHeight = 700;
    panel->ShowInfo(2);
    // The columns grow with the width: (1000 - 90 - 12) / 3 gives 299. The rows keep their
    // distance from the bottom edge, so 160 more height moves 231 to 391.
    const int lefts[] = {45, 350, 655};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(view.buttons[i].Left, lefts[i % 3]);
        EXPECT_EQ(view.buttons[i].Top, i < 3 ? 391 : 433);
        EXPECT_EQ(view.buttons[i].Width, 299);
    }
    panel->ShowInfo(13);
    EXPECT_EQ(view.buttons[0].Left, 290);
    EXPECT_EQ(view.buttons[1].Top, 444);
    EXPECT_EQ(view.buttons[0].Tag, "exit");
    EXPECT_FALSE(view.buttons[2].Visible) << "a switch hides the old page's buttons";
}

TEST_F(InfoTest, AboutPageAtTwoSizes) {
    // The first two buttons appear because both addresses are stored before the page is built; a
    // button with nothing to open stays hidden.
    Store("HomePageAddress", "https://example.invalid/home");
    Store("UpdateLogAddress", "https://example.invalid/log");
    view.clientWidth = 800;
    view.clientHeight = 600;
    panel->ShowInfo(1);
    // The plate keeps a fifth of the width free on each side, 160 of 800, and lies a tenth of the
    // height above the centre: (600 - 120) / 2 - 60 = 180.
    EXPECT_EQ(view.rectangles.back().Box, (info::PanelRect{160, 180, 640, 300})) << "the plate after the title band";
    EXPECT_EQ(view.texts.back().Box, (info::PanelRect{170, 190, 630, 295}));
    EXPECT_EQ(view.texts.back().Text, modMain::Program().DisplayName);
    EXPECT_EQ(view.buttons[0].Left, 45);
    EXPECT_EQ(view.buttons[0].Top, 377);
    // (800 - 90 - 12) / 3 is 232.67 and is rounded up here. The third column starts at 45 + 2 *
    // (233 + 6) = 523, so the rounded width sets the step.
    EXPECT_EQ(view.buttons[0].Width, 233);
    EXPECT_EQ(view.buttons[5].Left, 523);
    EXPECT_EQ(view.buttons[5].Top, 415);
    EXPECT_TRUE(view.buttons[0].Visible);
    EXPECT_TRUE(view.buttons[1].Visible);
    EXPECT_FALSE(view.buttons[2].Visible) << "no account: no donation button";
    EXPECT_FALSE(view.buttons[3].Visible) << "no installer and no address";
    EXPECT_TRUE(view.buttons[5].Visible);

    // Geometry is worked out when a page is shown, so the page is closed before the size and theme
    // change.
    panel->ShowInfo(0);
    view.clientWidth = 700;
    view.clientHeight = 540;
    modMain::Program().ThemeStyle = 15;
    view.rectangles.clear();
    panel->ShowInfo(1);
    const auto& plate = view.rectangles.back();
    EXPECT_EQ(plate.Box, (info::PanelRect{140, 156, 560, 276}));
    EXPECT_EQ(plate.AlphaStart, 230);
    EXPECT_EQ(plate.AlphaBorder, 230);
    EXPECT_EQ(plate.Radii[0], 3);
    EXPECT_EQ(view.buttons[4].Left, 250);
    // Button 4 is in the same row as button 5 above, where the same sum gives 600 + 70 - 255 =
    // 415.
    EXPECT_EQ(view.buttons[4].Top, 540 + 70 - 255);
}

TEST_F(InfoTest, ThanksPageListAndButton) {
    panel->ShowInfo(14);
    auto& left = *view.lists[3];
    EXPECT_TRUE(left.Visible());
    // 420 twips are 28 pixels, and twice the font size of 9 is 18, together 46.
    EXPECT_EQ(left.ItemHeight(), 46) << "twice the font size and 420 twips";
    EXPECT_EQ(left.TitleWidth(), 120);
    ASSERT_EQ(left.ListCount(), 1);
    EXPECT_EQ(left.TitleText(0), "向以下作品、人士表达诚挚谢意");
    EXPECT_EQ(view.buttons[0].Left, 490);
    EXPECT_EQ(view.buttons[0].Top, 540 - 95);
    EXPECT_EQ(view.buttons[0].Tag, "cancel");
}

}  // namespace

namespace {

TEST_F(InfoTest, TinyWindowAndOddThemeStylesNeverLeaveTheWindowLocked) {
    // The window is narrower than the 420 wide buttons and little higher than the 120 of a plate,
    // so subtractions from its size can reach zero or less. The styles include a negative one and
    // others outside the known range.
    view.clientWidth = 200;
    view.clientHeight = 150;
    for (int style : {-5, 0, 10, 25, 27, 28, 99}) {
        modMain::Program().ThemeStyle = style;
        // The final 0 hides the panel, so each style starts from a closed one and the checks after
        // the loops see it hidden.
        for (int page : {1, 2, 3, 10, 13, 14, 9, 0}) {
            SCOPED_TRACE(std::to_string(style) + "/" + std::to_string(page));
            panel->ShowInfo(page);
            EXPECT_FALSE(view.lockHeld);
            EXPECT_EQ(view.panelTag, page == 0 ? "-1" : std::to_string(page));
        }
    }
    for (const auto& b : view.buttons) EXPECT_FALSE(b.Visible) << "hidden with the panel";
    EXPECT_FALSE(view.panelVisible);
}

}  // namespace
