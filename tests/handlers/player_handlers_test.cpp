// The preview player's handlers on a headless main window with a scripted
// media backend: the Player menu's entries for each medium and style, the
// transport commands, the crop frame, the zoom slider and its slide, the
// taskbar progress and the enlarged player put back.
#include <gtest/gtest.h>

#include <set>

#include "mainwindow/handlers/player_commands.h"
#include "platform/draw/update_lock.h"
#include "platform/ui/message_box.h"
#include "tests/handlers/handlers_fixture.h"
#include "tests/support/engine_test_access.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace mw = vyx::mainwindow;

// Medium puts a one-byte file on disk and a script entry under the same path. What the player
// reports about a medium, such as size, duration and frame time, therefore comes from the
// FakeMedia passed in and not from the file.
class PlayerHandlers : public vyx::testing::HandlersFixture {
protected:
    // A medium of the script, opened (Status 3) or also played paused (2).
    std::string Medium(const char* name, media::FakeMedia m) {
        const std::string path = dir.file(name);
        Write(path, "x");
        script.push_back({path, m});
        return path;
    }
    static void OpenPaused(frmMain* f, const std::string& path) {
        ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(path));
        f->ctlDSPlayer1->SetPause(true);
        f->ctlDSPlayer1->Play();
        ASSERT_EQ(f->ctlDSPlayer1->Status(), 2);
    }
    // Collects the indexes of the entries marked visible. Comparing whole sets catches an entry
    // that shows by mistake as well as one that is missing, and a failure prints both lists of
    // numbers.
    static std::set<int> VisibleEntries(frmMain* f) {
        std::set<int> out;
        for (int i = 0; i < static_cast<int>(f->Menus.mnuPlayer.size()); ++i)
            if (f->Menus.mnuPlayer[i]->visible) out.insert(i);
        return out;
    }
};

// The sets differ by three groups. Entries 9 to 12 and 20 to 23 need style 2, 13 and 14 need a
// video, and 24 and 25 need an audio medium in style 1 or 2. The rest show for each open medium.
TEST_F(PlayerHandlers, PlayerMenuEntriesFollowTheMediumAndTheStyle) {
    auto& p = modMain::Program();
    p.VariantFeatures.AcceptAudioFiles = true;
    // Width and height 0 make the second medium one without a picture, which is how the script
    // describes audio.
    const std::string video = Medium("v.mp4", {}), audio = Medium("a.mp3", {.width = 0, .height = 0});
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27};
    struct Case {
        const char* what;
        int style;
        std::string path;
        std::set<int> visible;
    } cases[] = {
        {"video, full", 2, video, all},
        {"video, compact", 1, video, {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 26, 27}},
        {"audio, full", 2, audio, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {"audio, compact", 1, audio, {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18, 19, 24, 25, 26, 27}},
        {"audio, list", 0, audio, {0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 18, 19, 26, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The style is set before Open, and Release ends each round, so every case gets a window
        // that was opened under its own style.
        p.PlayerStyle = c.style;
        frmMain* f = Open();
        ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(c.path));
        EXPECT_EQ(VisibleEntries(f), c.visible);
        EXPECT_TRUE(f->ctlButton1[9]->Enabled());
        f->ctlDSPlayer1->CloseFile();
        EXPECT_EQ(VisibleEntries(f), std::set<int>{27}) << "with nothing open only the about entry stays";
        EXPECT_FALSE(f->ctlButton1[9]->Enabled());
        frmMain::Release();
    }
}

// Uses one clip throughout. Each seek starts from the position the previous one left, so the
// expected values build on each other and the order of the clicks matters.
TEST_F(PlayerHandlers, TransportSeeksStepsAndIgnoresAPlayerThatDoesNotPlay) {
    const std::string clip = Medium("v.mp4", {.duration = 10, .frameTime = 1 / 23.976});
    frmMain* f = Open();
    auto* pl = f->ctlDSPlayer1.get();
    f->ctlButton3_Click(5);
    EXPECT_EQ(pl->Status(), 0);
    // While the medium is only opened (its Opened event) the transport waits.
    std::vector<double> seen;
    // The handler runs inside OpenFile, so it only records here and the comparison follows once
    // OpenFile has returned. The expected pair {0, 3} means the position did not move and the
    // status stayed 3. It also shows that the handler got past its status check exactly once, as
    // otherwise the list would be empty or longer.
    pl->Opened.Connect([&] {
        if (pl->Status() != 3) return;
        const double before = pl->Position();
        f->ctlButton3_Click(5);
        f->ctlButton3_Click(7);
        seen.push_back(pl->Position() - before);
        seen.push_back(pl->Status());
    });
    // Pausing before the open makes the player arrive at status 2. A running clip would move on
    // between the clicks, and the positions below could not be compared to within 1e-6.
    pl->SetPause(true);
    ASSERT_TRUE(pl->OpenFile(clip));
    EXPECT_EQ(seen, (std::vector<double>{0, 3})) << "an opened medium ignores the transport";
    ASSERT_EQ(pl->Status(), 2);
    // Empty fields stand for the whole clip: the start command goes to 0 and the end command to
    // the scripted duration of 10 seconds.
    f->ctlButton5[0]->SetCaption("");
    f->ctlButton5[1]->SetCaption("");
    f->ctlButton3_Click(6);
    EXPECT_NEAR(pl->Position(), 10, 1e-6) << "an empty end field goes to the end";
    f->ctlButton3_Click(0);
    EXPECT_NEAR(pl->Position(), 0, 1e-6);
    f->ctlButton5[0]->SetCaption("00:00:02,500");
    f->ctlButton5[1]->SetCaption("00:00:07,000");
    f->ctlButton3_Click(0);
    EXPECT_NEAR(pl->Position(), 2.5, 1e-6);
    // 1/24 is 0.0416667 and 1/23.976 is 0.0417083. The gap of about 0.00004 is wider than the
    // tolerance of 1e-6, so a step by the exact frame time would fail here.
    f->ctlButton3_Click(4);
    EXPECT_NEAR(pl->Position(), 2.5 + 1.0 / 24, 1e-6) << "23.976 fps steps by 1/24 s";
    f->ctlButton3_Click(5);
    EXPECT_NEAR(pl->Position(), 2.5 + 1.0 / 24 + pl->TimeJumpValue(), 1e-6);
    f->ctlButton3_Click(6);
    EXPECT_NEAR(pl->Position(), 7, 1e-6);
    const bool paused = pl->Pause();
    f->ctlButton3_Click(3);
    EXPECT_NE(pl->Pause(), paused);
    f->ctlButton3_Click(7);
    EXPECT_EQ(pl->Status(), 0);
}

// A rate of 0 or below has no frame length, so the step falls back to 0.03 seconds. Buttons and
// menu entries are numbered differently: stepping back is button 2 but menu entry 5. Indexes
// outside the button row give None, and so do menu entries that are no transport command.
TEST(PlayerCommands, FrameStepsAndCommandRows) {
    EXPECT_DOUBLE_EQ(mw::FrameStepSeconds(24), 1.0 / 24);
    EXPECT_DOUBLE_EQ(mw::FrameStepSeconds(30), 1.0 / 30);
    EXPECT_DOUBLE_EQ(mw::FrameStepSeconds(0), 0.03);
    EXPECT_DOUBLE_EQ(mw::FrameStepSeconds(-1), 0.03);
    EXPECT_EQ(mw::TransportCommand(2), mw::PlayerCommand::FrameBack);
    EXPECT_EQ(mw::TransportCommand(8), mw::PlayerCommand::None);
    EXPECT_EQ(mw::TransportCommand(-1), mw::PlayerCommand::None);
    EXPECT_EQ(mw::PlayerMenuCommand(5), mw::PlayerCommand::FrameBack);
    EXPECT_EQ(mw::PlayerMenuCommand(2), mw::PlayerCommand::None);
    EXPECT_EQ(mw::PlayerMenuCommand(10), mw::PlayerCommand::None);
}

// First row: the crops are scaled by 0.5, so left is 20 * 0.5 = 10 and top 10 * 0.5 = 5. The width
// is 320 - 10 - 10 = 300 and the height 180 - 5 - 5 = 170. In the last row 320 - 200 - 200 leaves
// -80, which is kept negative and not clamped.
TEST(PlayerCommands, CropFrameArithmetic) {
    struct Case {
        double top, bottom, left, right;
        float W, H, PerW, PerH;
        mw::CropFrame want;
    } cases[] = {
        {10, 10, 20, 20, 320, 180, 0.5f, 0.5f, {10, 5, 300, 170}},
        {0, 0, 3, 0, 100, 100, 0.5f, 1, {2, 0, 98, 100}},  // 1.5 rounds to the even 2
        {0, 0, 400, 400, 320, 180, 0.5f, 0.5f, {200, 0, -80, 180}},
    };
    for (const Case& c : cases) {
        const mw::CropFrame f = mw::CropFrameFor(c.top, c.bottom, c.left, c.right, c.W, c.H, c.PerW, c.PerH);
        EXPECT_EQ(f.left, c.want.left);
        EXPECT_EQ(f.top, c.want.top);
        EXPECT_EQ(f.width, c.want.width);
        EXPECT_EQ(f.height, c.want.height);
    }
    // fits() relies on that negative width. If the arithmetic clamped it to 0 or above, an
    // oversized crop could no longer be told from one that fits.
    EXPECT_FALSE(mw::CropFrameFor(0, 0, 400, 400, 320, 180, 0.5f, 0.5f).fits());
}

// Calls the size handler directly with the video's offset, size and scale, and changes the stored
// crops between the calls. The handler reads the settings anew each time, so no reopening is
// needed.
TEST_F(PlayerHandlers, CropFrameOverTheVideoAndTheQuestionWhenItDoesNotFit) {
    frmMain* f = Open();
    auto* frame = f->ctlCustomFrame1.get();
    f->ctlDSPlayer1_SizeWindows(0, 0, 320, 180, 0.5f, 0.5f);
    EXPECT_FALSE(frame->Visible()) << "no crop, no frame";
    Store("VideoCropLeft", "20");
    Store("VideoCropRight", "20");
    // The left crop of 20 at scale 0.5 gives 10, added to the video's offset of 4 inside the
    // player. Both sides together take 20 off the 320, which leaves 300.
    f->ctlDSPlayer1_SizeWindows(4, 6, 320, 180, 0.5f, 0.5f);
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->FrameColor(), 8421504);
    EXPECT_FLOAT_EQ(frame->Left(), f->ctlDSPlayer1->Left() + 4 + 10);
    EXPECT_FLOAT_EQ(frame->Width(), 300);
    Store("VideoCropLeft", "abc");
    // The right crop alone scales to 350, more than the video's width of 320, so the frame cannot
    // fit even if nothing is taken from the left.
    Store("VideoCropRight", "700");
    // No keeps the stored crops, so the same call further down asks again. Yes then sets all four
    // to "0" and hides the frame.
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlDSPlayer1_SizeWindows(4, 6, 320, 180, 0.5f, 0.5f);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(frame->FrameColor(), 255);
    EXPECT_FLOAT_EQ(frame->Width(), 320) << "red around the whole video";
    EXPECT_EQ(Stored("VideoCropRight"), "700");
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlDSPlayer1_SizeWindows(4, 6, 320, 180, 0.5f, 0.5f);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_FALSE(frame->Visible());
    for (const char* k : {"VideoCropTop", "VideoCropBottom", "VideoCropLeft", "VideoCropRight"}) EXPECT_EQ(Stored(k), "0");
    f->ctlDSPlayer1_SizeWindows(4, 6, 0, 180, 0.5f, 0.5f);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(PlayerHandlers, BarTogglesAndTheTransparentProgressBar) {
    auto& p = modMain::Program();
    p.VariantFeatures.AcceptAudioFiles = true;
    const std::string audio = Medium("a.mp3", {.width = 0, .height = 0});
    frmMain* f = Open();
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(audio));
    // A reference into the program's settings, so the checks see what each menu click changed
    // without fetching it again.
    auto& bars = p.VariantFeatures.PlayerFeatures;
    bars = {true, true};
    f->mnuPlayer_Click(19);
    EXPECT_EQ(Stored("PlayerProgressBar"), "否");
    f->mnuPlayer_Click(19);
    EXPECT_EQ(Stored("PlayerProgressBar"), "是");
    f->mnuPlayer_Click(20);
    EXPECT_FALSE(bars[0]);
    f->mnuPlayer_Click(21);
    EXPECT_FALSE(bars[1]);
    // Entry 23 switches all three together. If at least one shows, all go off, and only when none
    // shows do all come on. Here the progress bar alone is still on, so the first click hides and
    // the second brings everything back.
    f->mnuPlayer_Click(23);  // the progress bar still shows: everything goes
    EXPECT_EQ(Stored("PlayerProgressBar"), "否");
    EXPECT_FALSE(bars[0] || bars[1]);
    f->mnuPlayer_Click(23);
    EXPECT_EQ(Stored("PlayerProgressBar"), "是");
    EXPECT_TRUE(bars[0] && bars[1]);
    // Two rounds cover both directions without assuming the starting state. The caption names what
    // the next click will bring, not what shows now.
    for (int round = 0; round < 2; ++round) {
        const bool was = f->ctlDSPlayer1->TransparentStatusBar();
        f->mnuPlayer_Click(25);
        EXPECT_NE(f->ctlDSPlayer1->TransparentStatusBar(), was);
        EXPECT_EQ(f->Menus.mnuPlayer[25]->caption, was ? "播放进度栏 透明" : "播放进度栏 不透明");
    }
    f->ctlButton5[0]->SetCaption("00:00:01,000");
    f->mnuPlayer_Click(12);
    EXPECT_EQ(f->ctlButton5[0]->Caption(), "00:00:00,000");
    Store("VideoCropTop", "8");
    f->mnuPlayer_Click(14);
    EXPECT_EQ(Stored("VideoCropTop"), "0");
    f->mnuPlayer_Click(27);
    EXPECT_EQ(pages, std::vector<int>{1});
}

// The slider counts in percent and the player in factors, so 250 is 2.5. Each side updates the
// other, and bZoomSliderSync must be false again once an update is done.
TEST_F(PlayerHandlers, ZoomSliderAndPlayerZoomFollowEachOtherWithoutALoop) {
    frmMain* f = Open();
    auto* pl = f->ctlDSPlayer1.get();
    int zoomEvents = 0;
    pl->ImageZoomChange.Connect([&] { ++zoomEvents; });
    f->ctlSlider1->SetValue(250);
    EXPECT_FLOAT_EQ(pl->DefaultImageZoom(), 2.5f);
    pl->SetDefaultImageZoom(0.5f);
    EXPECT_DOUBLE_EQ(f->ctlSlider1->Value(), 50);
    EXPECT_FALSE(f->bZoomSliderSync);
    const int seen = zoomEvents;
    f->ctlSlider1->SetValue(1000);  // clamped to 500
    EXPECT_FLOAT_EQ(pl->DefaultImageZoom(), 5.0f);
    EXPECT_LE(zoomEvents - seen, 1) << "the slider does not write the zoom back while it follows it";
    // With the player 300 high, entry 0 takes the slider from 100 to 85. From 25 the same 15 would
    // end at 10, but the value stops at 20.
    pl->Move(pl->Left(), pl->Top(), pl->Width(), 300);
    f->ctlSlider1->SetValue(100);
    f->mnuImageView_Click(0);
    EXPECT_DOUBLE_EQ(f->ctlSlider1->Value(), 85);
    f->ctlSlider1->SetValue(25);
    f->mnuImageView_Click(0);
    EXPECT_DOUBLE_EQ(f->ctlSlider1->Value(), 20) << "never below the minimum";
}

// The handler returns only when the slide is over, so the end position can be checked at once.
// Style 1 ends at the player's right edge, style 2 on its left side, and style 0 shows no slider.
TEST_F(PlayerHandlers, SliderSlidesOutBesideThePlayerOnTheHostClock) {
    for (int style : {1, 2, 0}) {
        SCOPED_TRACE(style);
        modMain::Program().PlayerStyle = style;
        frmMain* f = Open();
        auto* pl = f->ctlDSPlayer1.get();
        auto* s = f->ctlSlider1.get();
        const double right = pl->Left() + pl->Width(), w = s->Width();
        const std::uint32_t before = host.TickCount();
        f->ctlDSPlayer1_DefaultImageChanged("/pictures/a.png");
        // One step per pixel and one more: a slider 30 wide would need 31 steps or 155 ms in style
        // 1, and 61 steps or 305 ms in style 2.
        const double steps = std::abs(style == 1 ? w : 2 * w) + 1;
        if (style == 1) { EXPECT_FLOAT_EQ(s->Left(), right); }
        if (style == 2) { EXPECT_FLOAT_EQ(s->Left(), pl->Left() - w); }
        if (style > 0) { EXPECT_GE(host.TickCount() - before, 5 * steps) << "5 ms of the host's clock a step"; }
        EXPECT_EQ(s->Visible(), style > 0);
        f->ctlDSPlayer1_DefaultImageChanged("");
        EXPECT_FALSE(s->Visible());
        if (style == 1) { EXPECT_FLOAT_EQ(s->Left(), right - w); }
        frmMain::Release();
    }
}

TEST_F(PlayerHandlers, TaskbarShowsThePreviewOnlyWhileNoConversionRuns) {
    frmMain* f = Open();
    const ui::Hwnd h = f->hWnd();
    // Position 3 of 10 gives the fraction 0.3. The second half of the pair tells whether progress
    // is shown at all.
    f->ctlDSPlayer1_PlayStatus(3, 10, 1);
    ASSERT_TRUE(desktop.progress.count(h));
    EXPECT_NEAR(desktop.progress[h].first, 0.3, 1e-9);
    EXPECT_TRUE(desktop.progress[h].second);
    // Sets only the engine's flag, so no conversion has to run. Meanwhile position 8 must not turn
    // the value into 0.8, and the stop with status 0 must not hide the progress.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    f->ctlDSPlayer1_PlayStatus(8, 10, 1);
    f->ctlDSPlayer1_PlayStatus(8, 10, 0);
    EXPECT_NEAR(desktop.progress[h].first, 0.3, 1e-9) << "a conversion owns the taskbar";
    EXPECT_TRUE(desktop.progress[h].second);
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
    f->ctlDSPlayer1_PlayStatus(0, 10, 0);
    EXPECT_FALSE(desktop.progress[h].second);
}

TEST_F(PlayerHandlers, AnEnlargedPlayerGoesBackWhenPlaybackStops) {
    frmMain* f = Open();
    auto* pl = f->ctlDSPlayer1.get();
    f->ctlCustomFrame1->SetVisible(true);
    // Sets up the enlarged state by hand, with other bounds and no border. The stop below must
    // undo both and hide the crop frame too.
    pl->Move(0, 0, 500, 400);
    pl->SetShowBorder(false);
    f->ctlDSPlayer1_PlayStatus(0, 0, 0);
    EXPECT_FLOAT_EQ(pl->Left(), 15);  // 225 twips
    EXPECT_FLOAT_EQ(pl->Top(), 65);   // 975 twips
    EXPECT_FLOAT_EQ(pl->Width(), f->PlayerWidth);
    EXPECT_FLOAT_EQ(pl->Height(), f->PlayerHeight);
    EXPECT_TRUE(pl->ShowBorder());
    EXPECT_FALSE(f->ctlCustomFrame1->Visible());
    EXPECT_EQ(vyx::platform::draw::LockedWindow(), 0u) << "the drawing lock is given back";
}

TEST_F(PlayerHandlers, ProgressOfAPreviewOnTheStatusBar) {
    frmMain* f = Open();
    auto* bar = f->ctlButton6[0];
    bar->SetCaption("before");
    // Neither a position of 0 nor a total of 0 touches the bar, and the second would otherwise
    // mean dividing by zero. With 1 of 3 the caption shows 33, while Max and Value hold the plain
    // counts.
    f->ctlDSPlayer1_ProgressChange(0, 0, 10);
    f->ctlDSPlayer1_ProgressChange(0, 3, 0);
    EXPECT_EQ(bar->Caption(), "before");
    f->ctlDSPlayer1_ProgressChange(0, 1, 3);
    EXPECT_EQ(bar->Caption(), "  正在创建预览: 33%");
    EXPECT_DOUBLE_EQ(bar->Max(), 3);
    EXPECT_DOUBLE_EQ(bar->Value(), 1);
}

// With both kinds of media switched off, a right click has no menu until a picture is set. The
// first caption, "缩小", tells the image menu from the Player menu.
TEST_F(PlayerHandlers, RightClickPopsUpTheImageMenuWhileAPictureShows) {
    auto& p = modMain::Program();
    p.VariantFeatures.AcceptVideoFiles = false;
    p.VariantFeatures.AcceptAudioFiles = false;
    frmMain* f = Open();
    f->ctlDSPlayer1_MouseUp(2, 0, 0, 0);
    EXPECT_TRUE(desktop.menusShown.empty()) << "no Player menu in a variant without media";
    f->ctlDSPlayer1->SetDefaultImage(dir.file("none.png"));
    desktop.AnswerMenuCaption("重新载入");
    f->ctlDSPlayer1_MouseUp(2, 0, 0, 0);
    ASSERT_EQ(desktop.menusShown.size(), 1u);
    EXPECT_EQ(desktop.menusShown[0].front().second, "缩小");
}

}  // namespace
