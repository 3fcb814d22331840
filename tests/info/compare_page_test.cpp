// The video compare page: the layout of both players at two window sizes
// and by the layout setting, their look, and the two players kept in step
// through their events (raised synchronously by the fakes, in the player's
// order), opened by click and dialog or by a drop.
#include <filesystem>
#include <fstream>

#include "info_fixture.h"
#include "panels/info/compare_page.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;
using Place = info::PanelPlace;

// The expected places follow from 30 pixels at the left and top, 8 between the players, and a
// shared area of w - 60 by h - 132. For 1000 by 700 that is 940 by 568: side by side each player
// is (940 - 8) / 2 = 466 wide and the second starts at 30 + 466 + 8 = 504; stacked, each is (568 -
// 8) / 2 = 280 high and the second starts at 318. The odd sizes 1001 and 541 leave halves, such as
// 466.5 and 200.5, which must not be rounded away.
TEST(CompareLayout, SideBySideAndStackedAtTwoSizes) {
    struct Case {
        int w, h;
        bool stacked;
        Place first, second;
    } const cases[] = {
        {1000, 700, false, {30, 30, 466, 568}, {504, 30, 466, 568}},
        {1000, 700, true, {30, 30, 940, 280}, {30, 318, 940, 280}},
        {1001, 540, false, {30, 30, 466.5f, 408}, {504.5f, 30, 466.5f, 408}},
        {700, 541, true, {30, 30, 640, 200.5f}, {30, 238.5f, 640, 200.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const auto l = info::CompareLayoutOf(c.w, c.h, c.stacked);
        EXPECT_EQ(l.First, c.first);
        EXPECT_EQ(l.Second, c.second);
    }
}

class ComparePageTest : public InfoTest {
protected:
    // The page numbers its players 2 and 3, while the fake view keeps them at 0 and 1. Any other
    // number would index wrongly.
    settings_test::FakePanelPlayer& P(int n) { return view.panelPlayers[n - 2]; }
    void SetUp() override {
        InfoTest::SetUp();
        Store("ShowSystemEffect", "否");
        view.haveCropControls = true;
        view.clientWidth = 1000;
        view.clientHeight = 700;
        // Joins each fake's events to the page's handlers, without which neither player would
        // react to the other. The number is captured by value because the loop variable is gone
        // when the event comes.
        for (int n : {2, 3}) {
            P(n).onOpened = [this, n] { info::CompareOpened(view, n); };
            P(n).onPlayStatus = [this, n](double s) { info::ComparePlayStatus(view, n, s); };
        }
        video = home_.file("a.mp4");
        std::ofstream(video) << "v";
    }
    std::string video;
};

TEST_F(ComparePageTest, BuildsBothPlayersByTheLayoutSetting) {
    // The players are stacked for 是 alone; an empty or unknown value falls back to side by side.
    struct Case {
        const char* stored;
        bool stacked;
    } const cases[] = {{"是", true}, {"否", false}, {"", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store("CompareWindowVerticalLayout", c.stored);
        panel->ShowInfo(15);
        // The numbers themselves are checked in the layout test, so here it is enough that the
        // page picks the right variant.
        const auto l = info::CompareLayoutOf(1000, 700, c.stacked);
        EXPECT_EQ(P(2).place, l.First);
        EXPECT_EQ(P(3).place, l.Second);
        panel->ShowInfo(0);
    }
    modMain::Program().ThemeStyle = 27;
    // Forgets the calls made by the four builds above, so that the count of PlayerEnabled at the
    // end belongs to the next build alone.
    view.calls.clear();
    panel->ShowInfo(15);
    for (int n : {2, 3}) {
        EXPECT_TRUE(P(n).visible);
        EXPECT_EQ(P(n).look.Caption, "点击打开或拖放视频到这里");
        EXPECT_EQ(P(n).look.StatusBarHeight, 28);
        EXPECT_TRUE(P(n).look.AspectFromMainPlayer);
        EXPECT_FALSE(P(n).look.ShowBorder) << "style 27 draws no border";
        EXPECT_TRUE(P(n).opened.empty()) << "the build opens no file";
    }
    EXPECT_EQ(panel->ButtonCount(), 1);
    EXPECT_EQ(view.buttons[0].Tag, "cancel");
    EXPECT_EQ(view.buttons[0].Left, 790);
    // 725 is the client height of 700 plus 25.
    EXPECT_EQ(view.buttons[0].Top, 725 - 120);
    EXPECT_EQ(view.Count("PlayerEnabled 2 1"), 1) << "the show enables the players";
}

TEST_F(ComparePageTest, AFileOpenedBesideAPlayingOneJoinsIt) {
    panel->ShowInfo(15);
    P(2).OpenFile(video);
    // The position has to be set before the drop: the drop opens the file, Opened is raised within
    // that call, and the new player takes over the 42 there.
    P(2).position = 42;
    info::CompareDrop(view, 3, {video});
    EXPECT_EQ(P(3).position, 42);
    EXPECT_EQ(P(3).status, 1) << "it plays";
    EXPECT_FALSE(P(3).pause);
    EXPECT_EQ(Stored("LastOpenFileFolder"), home_.path());
}

TEST_F(ComparePageTest, BothEmptyTheFirstWaitsAndTheSecondJoinsItPaused) {
    panel->ShowInfo(15);
    // The answer must be queued before the click, since the dialog is asked and answered inside
    // CompareClick.
    desktop.AnswerOpen(std::vector<std::string>{video});
    info::CompareClick(view, 2);
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].initialFolder, home_.path()) << "no stored folder: the home folder";
    EXPECT_EQ(desktop.openRequests[0].defaultExtension, "avi");
    // Status 2 goes with a paused player and 1 with a playing one. With nothing to join, the first
    // file is held at a pause until the second arrives.
    EXPECT_EQ(P(2).status, 2);
    EXPECT_TRUE(P(2).pause);
    P(2).position = 7.5;
    info::CompareDrop(view, 3, {video});
    EXPECT_EQ(P(3).position, 7.5) << "its Opened took the paused player's position";
    EXPECT_EQ(P(3).status, 2);

    // A paused player follows the playing one on every tick.
    P(3).SetPause(false);
    // Player 3 plays and player 2 is still paused, so the tick at 9 moves player 2 from 7.5 to 9.
    P(3).Tick(9);
    EXPECT_EQ(P(2).position, 9);
    P(2).SetPause(false);
    // Now that both play, the tick at 11 must leave player 2 at 9. If playing players corrected
    // each other, every tick could force a seek.
    P(3).Tick(11);
    EXPECT_EQ(P(2).position, 9) << "both playing: nobody corrects the other";
}

TEST_F(ComparePageTest, ClicksAndDropsThatOpenNothing) {
    panel->ShowInfo(15);
    const std::string text = home_.file("notes.txt");
    std::ofstream(text) << "t";
    struct Step {
        const char* what;
        std::function<void()> run;
    } const steps[] = {
        {"a text file", [&] { info::CompareDrop(view, 2, {text}); }},
        {"several, the first no video", [&] { info::CompareDrop(view, 2, {text, video}); }},
        {"no files", [&] { info::CompareDrop(view, 2, {}); }},
        {"a cancelled dialog", [&] {
             desktop.AnswerOpen(std::nullopt);
             info::CompareClick(view, 2);
         }},
        {"another page", [&] {
             // The handlers look at the tag of the page on show. It is set back afterwards because
             // the drop at the end of the test needs page 15 again.
             view.panelTag = "17";
             info::CompareDrop(view, 2, {video});
             view.panelTag = "15";
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_TRUE(P(2).file.empty());
        EXPECT_EQ(P(2).status, 0);
    }
    EXPECT_EQ(Stored("LastOpenFileFolder"), "<none>");

    P(2).opens = false;
    info::CompareDrop(view, 2, {video});
    // The fake notes the attempt even though it refuses the file. A count of exactly one also
    // shows that none of the steps above tried to open anything.
    EXPECT_EQ(P(2).opened.size(), 1u);
    EXPECT_EQ(Stored("LastOpenFileFolder"), "<none>") << "a file that did not open changes nothing";
}

TEST_F(ComparePageTest, ADropReplacesAFileAClickDoesNot) {
    panel->ShowInfo(15);
    const std::string other = home_.file("sub/b.mkv");
    // An output stream does not create folders, so this must come before the file is written. The
    // separate folder makes the change of the stored one visible.
    std::filesystem::create_directories(home_.file("sub"));
    std::ofstream(other) << "v";
    info::CompareDrop(view, 2, {video});
    info::CompareClick(view, 2);
    EXPECT_TRUE(desktop.openRequests.empty()) << "a player with a file opens no dialog";
    info::CompareDrop(view, 2, {other});
    EXPECT_EQ(P(2).file, other);
    EXPECT_EQ(Stored("LastOpenFileFolder"), home_.file("sub"));
    // Empties the player by hand so that the click asks for a file again. The cancelled dialog
    // still records its request, whose initial folder is what matters here.
    P(2).file.clear();
    P(2).status = 0;
    desktop.AnswerOpen(std::nullopt);
    info::CompareClick(view, 2);
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].initialFolder, home_.file("sub")) << "the last folder opened here";
}

}  // namespace
