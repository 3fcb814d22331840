// How the main window follows its size and state: the player's status-bar
// height, the status bar's palette squares, the first-minimise balloon,
// hiding with and without a tray icon and the double-click rules.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "mainwindow/layout/main_layout.h"
#include "platform/media/fake_media_player.h"
#include "tests/mainwindow/main_window_fixture.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
using vyx::mainwindow::PlayerStatusBarHeight;
using vyx::mainwindow::StatusBarSteps;

// The expected heights fit 12 percent of the player's height, rounded up to an even number, then
// held between 480 and 600 twips. At 15 twips per pixel those limits are 32 and 40 pixels, at 12
// they are 40 and 50, so a player of 200 gives 24 and ends at 32 or at 40. A height of zero still
// gets the minimum.
TEST(PlayerStatusBar, HeightsForPlayerHeights) {
    struct Case {
        double player, ty;
        int bar;
    } const cases[] = {
        {200, 15, 32},  // 24 raised to the minimum
        {275, 15, 34},  // 33 made even
        {300, 15, 36},
        {500, 15, 40},  // 60 cut to the maximum
        {200, 12, 40},  // the limits follow the twips per pixel: 40 to 50
        {500, 12, 50},
        {0, 15, 32},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerStatusBarHeight(c.player, c.ty), c.bar) << c.player << " " << c.ty;
}

// The list starts with the current height and its last step is shortened to land on the target: 34
// to 35 moves by one. Equal heights give an empty list, without even the starting value.
TEST(PlayerStatusBar, StepsOfTwoEndOnTheTarget) {
    EXPECT_EQ(StatusBarSteps(30, 35), (std::vector<int>{30, 32, 34, 35}));
    EXPECT_EQ(StatusBarSteps(36, 31), (std::vector<int>{36, 34, 32, 31}));
    EXPECT_EQ(StatusBarSteps(5, 0), (std::vector<int>{5, 3, 1, 0}));
    EXPECT_TRUE(StatusBarSteps(34, 34).empty());
}

// The first square sits 2010 twips left of the outer edge (11490 - 2010 = 9480), and a top of 90
// centres a 180 high square in a 360 high bar. With the squares the button ends at 9360, 120 short
// of them; without them it moves right to 9720.
TEST(StatusBarPlaces, SquaresAndButtonFollowTheOuterRightEdge) {
    const auto shown = vyx::mainwindow::PlaceStatusBar(11490, 360, true, 1200);
    EXPECT_EQ(shown.squares[0], (vyx::mainwindow::LayoutRect{9480, 90, 180, 180}));
    EXPECT_EQ(shown.squares[5].left, 9480 + 1200);
    EXPECT_EQ(shown.button8, (vyx::mainwindow::LayoutRect{8160, 90, 1200, 180}));
    const auto hidden = vyx::mainwindow::PlaceStatusBar(11490, 360, false, 1200);
    EXPECT_EQ(hidden.button8.left, 11490 - 1200 - 570);
    // A wider window: the same distance from the right edge.
    EXPECT_EQ(vyx::mainwindow::PlaceStatusBar(15000, 360, true, 1200).squares[0].left, 15000 - 2010);
}

class Sizing : public vyx::testing::MainWindowFixture {
protected:
    std::string clip;
    // The override replaces the fixture's own SetUp, so that one has to be called, and first,
    // before the clip is registered.
    void SetUp() override {
        MainWindowFixture::SetUp();
        clip = UseScriptedClip(media::FakeMedia{.duration = 60.0});
    }
    // Counts by title, so other balloons are left out. The total covers every balloon the desktop
    // still holds, which is why a second minimise is checked against 1 and not 0.
    int Balloons() {
        int n = 0;
        for (const auto& b : desktop.balloons) n += b.title == "点击这里显示";
        return n;
    }
    // The events are pumped so that the window has handled the state change before a test looks at
    // it.
    void Minimise(frmMain* f) {
        f->SetWindowState(ui::WindowState::Minimized);
        sys.DoEvents();
    }
    // Show comes first because a minimise may have hidden the window as well, and the tests that
    // hide it rely on this to bring it back.
    void Restore(frmMain* f) {
        f->Show();
        f->SetWindowState(ui::WindowState::Normal);
        sys.DoEvents();
    }
    // Two quick left clicks of the pointer on the player's face, as the user
    // double-clicks it: the second press arrives as the double-click message.
    void DoubleClickPlayer(frmMain* f) {
        const ui::Hwnd player = f->ctlDSPlayer1->hWnd();
        // The click lands above the middle: with a centre at y 150 it goes to 100, a third of the
        // way down.
        ClickAt(player, {CentreOf(player).x, CentreOf(player).y * 2 / 3}, 2);
    }
};

// The desktop is told the smallest size the layout needs (11490 x 8325
// twips) and the commands of a sizeable window, once the load is over.
TEST_F(Sizing, TheDesktopIsToldTheSmallestSizeTheLayoutNeeds) {
    frmMain* f = Load();
    sys.DoEvents();
    const ui::DesktopFrame* frame = host.Frame(f->hWnd());
    ASSERT_NE(frame, nullptr);
    // At 15 twips per pixel 11490 / 15 is 766 and 8325 / 15 is 555.
    EXPECT_EQ(frame->minSize, (ui::Size{766, 555}));
    EXPECT_EQ(frame->maxSize, (ui::Size{1920, 1080}));
    EXPECT_TRUE(frame->resizable);
    EXPECT_TRUE(frame->maximizable);
    EXPECT_TRUE(frame->minimizable);
    EXPECT_TRUE(frame->closable);
}

TEST_F(Sizing, TheBalloonOnlyOnTheFirstMinimiseOutsideTheLogPage) {
    frmMain* f = Load();
    ASSERT_TRUE(f->TrayIconLoaded);
    f->picInfo->SetTag("11");
    Minimise(f);
    EXPECT_EQ(Balloons(), 0) << "the log page shows: no balloon";
    // A minimise on the log page must not use up the one balloon. The flag stays false, so the
    // later minimise with tag "-1" still shows it.
    EXPECT_FALSE(f->MinimizeTipShown);
    Restore(f);
    f->picInfo->SetTag("-1");
    Minimise(f);
    EXPECT_EQ(Balloons(), 1);
    EXPECT_EQ(desktop.balloons.back().text, modMain::Program().WindowTitle);
    Restore(f);
    Minimise(f);
    EXPECT_EQ(Balloons(), 1) << "once per run";
}

TEST_F(Sizing, HidingNeedsTheSettingAndATrayIcon) {
    frmMain* f = Load();
    Minimise(f);
    EXPECT_TRUE(sys.HasVisibleStyle(f->hWnd())) << "\"否\": stays in the taskbar";
    Restore(f);

    // From here on the setting stays on, and only the tray's availability changes between the two
    // minimises, so it alone decides whether the window hides.
    Store("HideWindowWhenMinimized", "是");
    desktop.SetTrayAvailable(false);
    Minimise(f);
    EXPECT_TRUE(sys.HasVisibleStyle(f->hWnd())) << "no tray icon could bring it back";
    Restore(f);

    desktop.SetTrayAvailable(true);
    Minimise(f);
    EXPECT_FALSE(sys.HasVisibleStyle(f->hWnd()));
    Restore(f);
    EXPECT_TRUE(sys.HasVisibleStyle(f->hWnd()));
    EXPECT_GT(f->ctlListbox2->Width(), 0) << "a restore lays the window out";
}

TEST_F(Sizing, PaletteSquaresKeepTheirDistanceFromTheOuterEdge) {
    frmMain* f = Load();
    auto square0 = [&] { return f->ctlButton4[0]->Left(); };
    const ui::Rect outer = sys.WindowRect(f->hWnd());
    // The distance is measured from the window's outer rectangle, frame included, turned from
    // pixels into twips. The rectangle is read again after the move instead of assuming that the
    // window grew by exactly 100 pixels.
    EXPECT_FLOAT_EQ(square0(), float((outer.right - outer.left) * 15 - 2010));
    f->Move(f->Left(), f->Top(), f->Width() + 100 * 15, f->Height());
    sys.DoEvents();
    const ui::Rect wider = sys.WindowRect(f->hWnd());
    EXPECT_FLOAT_EQ(square0(), float((wider.right - wider.left) * 15 - 2010));
    EXPECT_FLOAT_EQ(f->ctlButton4[5]->Left(), square0() + 1200);
}

TEST_F(Sizing, PlayerStatusBarFollowsTheSettingsAndTheEnlargedView) {
    Store("PlayerProgressBar", "否");
    Store("AlwaysShowStatusBarWhenMaximize", "是");
    frmMain* f = Load();
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    // The handler is called directly, with no change of size, so the bar's height is worked out
    // with the clip open before it is checked.
    f->ctlDSPlayer1_Resize();
    EXPECT_EQ(f->ctlDSPlayer1->StatusBarHeight(), 0);
    DoubleClickPlayer(f);
    ASSERT_TRUE(f->PlayerEnlarged());
    // The expected value comes from the player's height as enlarged, so this checks that the bar
    // was sized after the player grew.
    EXPECT_EQ(f->ctlDSPlayer1->StatusBarHeight(),
              PlayerStatusBarHeight(f->ctlDSPlayer1->Height(), sys.TwipsPerPixelY()))
        << "the enlarged player shows its bar";
    DoubleClickPlayer(f);
    EXPECT_FALSE(f->PlayerEnlarged());
    EXPECT_EQ(f->ctlDSPlayer1->StatusBarHeight(), 0) << "and hides it again when restored";
}

TEST_F(Sizing, DoubleClickRules) {
    frmMain* f = Load();
    const float left = f->ctlDSPlayer1->Left();
    DoubleClickPlayer(f);
    EXPECT_EQ(f->ctlDSPlayer1->Left(), left) << "no media, picture or text: nothing";

    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    // Paused on purpose, so that the check below can tell a resumed player from one that was
    // playing all along.
    f->ctlDSPlayer1->SetPause(true);
    DoubleClickPlayer(f);
    EXPECT_TRUE(f->PlayerEnlarged());
    EXPECT_EQ(f->ctlDSPlayer1->Width(), f->PicBack->ScaleWidth());
    EXPECT_FALSE(f->ctlDSPlayer1->Pause()) << "a paused player resumes";
    // A resize while enlarged keeps the whole window for the player.
    f->Move(f->Left(), f->Top(), f->Width() + 30 * 15, f->Height());
    sys.DoEvents();
    EXPECT_TRUE(f->PlayerEnlarged());
    EXPECT_EQ(f->ctlDSPlayer1->Width(), f->PicBack->ScaleWidth());
    DoubleClickPlayer(f);
    // Restoring goes back to the left margin of 15 twips and to the width held in PlayerWidth,
    // even though the window was widened by 450 twips while the player was enlarged.
    EXPECT_FLOAT_EQ(f->ctlDSPlayer1->Left(), 15);
    EXPECT_FLOAT_EQ(f->ctlDSPlayer1->Width(), f->PlayerWidth);
}

}  // namespace

namespace {

class SizingEnd : public Sizing {};

TEST_F(SizingEnd, OnlyTheStartButtonsEndOfASizeActs) {
    frmMain* f = Load();
    // Cleared first, so that a true value later can only come from the end-of-size report of
    // button 0.
    f->ctlDSPlayer1->SetRefresh(false);
    f->ctlButton1[5]->ExitSized();
    EXPECT_FALSE(f->ctlDSPlayer1->Refresh()) << "every button of the array reports; index 0 acts";
    f->ctlButton1[0]->ExitSized();
    EXPECT_TRUE(f->ctlDSPlayer1->Refresh());
    // The status bar's own report places the squares; the tool bar's does not.
    f->ctlButton4[0]->Move(0, 0, 180, 180);
    // The square was just put at 0, so a left of 0 shows that this report placed nothing, and a
    // positive one after the next report shows that the squares were laid out again.
    f->ctlButton6[1]->ResizeEvent();
    EXPECT_FLOAT_EQ(f->ctlButton4[0]->Left(), 0);
    f->ctlButton6[0]->ResizeEvent();
    EXPECT_GT(f->ctlButton4[0]->Left(), 0);
}

}  // namespace
