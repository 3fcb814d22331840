// The main window's command buttons on a headless host: Start converts a
// dropped clip with the installed ffmpeg; cancel, remove, clear, the segment
// task and the screenshot's refusals and output path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "platform/ui/message_box.h"
#include "app/tool_locator.h"
#include "platform/runtime/vb.h"
#include "tests/mainwindow/main_window_fixture.h"
#include "platform/draw/picture.h"
#include "platform/media/fake_media_player.h"
#include "platform/system/shell_launcher.h"
#include "tests/support/engine_test_access.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace fs = std::filesystem;

// Presses the main window's command buttons through ctlButton1_Click and checks what each press
// leaves in the task and info lists, the stored settings, the output folder and the desktop's
// record of boxes and menus. A typical test stores settings, loads the window, drops a file,
// selects it and presses. Answers to message boxes, menus and folder dialogs are given before the
// press that asks for them, because the test gets control back only when the press returns. Later
// fixtures in the file build on this one for the menus and the player's screenshot.
class CommandButtons : public vyx::testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        auto& p = modMain::Program();
        p.ToolsFolder = dir.file("tools");
        fs::create_directories(p.ToolsFolder);
        // Comes after ToolsFolder is set and the folder made, so that a lookup there sees the
        // test's own folder and not an earlier value.
        modMain::LoadToolPaths();
        Store("ShowTip", "否");
        // "无" means none: a finished conversion asks for no follow-up, so a test need not answer
        // for one.
        Store("ConvertFinished", "无");
    }
    // Every info line's text and comment.
    std::vector<std::string> InfoLines(frmMain* f) {
        std::vector<std::string> out;
        // A space joins the two columns, so one find over the line matches a path in either of
        // them.
        for (int i = 0; i < f->ctlListbox1->ListCount(); ++i)
            out.push_back(f->ctlListbox1->List(i) + " " + f->ctlListbox1->ListComment(i));
        return out;
    }
    // A two-second clip "sheet.avi" whose thumbnail sheet of `matrix` goes
    // into the folder "pictures", nothing done after it; the folder, or
    // empty without the clip.
    std::string SheetSetUp(const char* matrix) {
        // Returns before anything is stored when the clip cannot be made; callers assert that the
        // result is not empty.
        if (!vyx::testing::MakeClip(dir.file("sheet.avi"), {.seconds = 2.0})) return {};
        const std::string out = dir.file("pictures");
        fs::create_directories(out);
        // Stored without a trailing separator, so that a joined path, pictures/sheet.jpg, can be
        // told from a glued one, picturessheet.jpg.
        Store("OutputFolder", out.c_str());
        Store("VistrelFinished", "无");
        Store("VistrelThumbMatrix", matrix);
        return out;
    }
    // The window loaded with `clip` dropped on the task list and selected.
    frmMain* LoadWithSelectedTask(const std::string& clip) {
        frmMain* f = Load();
        f->DropFile(0, clip);
        f->ctlListbox2->SetListIndex(0);
        return f;
    }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> out;
        // With the error code, a folder that cannot be opened gives an empty list and not an
        // exception, so the failure message that prints it still appears.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(CommandButtons, StartConvertsADroppedClipIntoTheOutputFolder) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("clip.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    const std::string out = dir.file("out");
    fs::create_directories(out);
    Store("OutputFolder", out.c_str());  // no trailing separator
    Store("OutputMode", "MP4");
    frmMain* f = Load();
    ASSERT_TRUE(f->FFmpegX1->Processing() == false);
    f->DropFile(0, clip);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    // Field 2 holds the number of parts; with 1 the run writes the single file clip.mp4.
    f->ctlButton5[2]->SetCaption("1");
    f->ctlButton1_Click(0);
    EXPECT_EQ(f->Run->TaskLoopStop, -1) << "the run is over when the press returns";
    EXPECT_EQ(Stored("OutputFolder"), out);
    EXPECT_EQ(Stored("OutputMode"), "MP4");
    const std::string written = f->FFmpegX1->OutputFileName();
    // The stored folder lacks its separator, so the slash in the expected path has to come from
    // the program. Both sides are lowered because the case of the name does not matter here.
    EXPECT_EQ(vyx::vb::LCase(written), vyx::vb::LCase(out + "/clip.mp4"));
    ASSERT_TRUE(modMain::FileExists(written)) << ::testing::PrintToString(Files(out));
    // More than 1024 bytes, so an empty or barely started file does not pass for a conversion.
    EXPECT_GT(modMain::GetFileSize64(written), 1024u);
    bool done = false;
    for (const auto& line : InfoLines(f)) done |= line.find(written) != std::string::npos;
    EXPECT_TRUE(done) << "the info list names the output: " << ::testing::PrintToString(InfoLines(f));
}

TEST_F(CommandButtons, StartWithAnEmptyListFailsTheCheckAndClosesThePanel) {
    frmMain* f = Load();
    // The panel starts open with tag 6, so both the hiding and the tag's change to -1 must come
    // from the press.
    f->picInfo->SetTag("6");
    f->picInfo->SetVisible(true);
    f->ctlListbox1->AddItem("", "an old line");
    f->ctlButton1_Click(0);
    EXPECT_FALSE(f->picInfo->Visible());
    EXPECT_EQ(f->picInfo->Tag(), "-1");
    ASSERT_GE(f->ctlListbox1->ListCount(), 1);
    // rfind with position 0 is a starts-with test. A problem line ("问题") at index 0 shows that the
    // list was emptied before the line was added; without that, the old line would still be first.
    EXPECT_EQ(f->ctlListbox1->List(0).rfind("问题", 0), 0u) << "the old lines went first";
}

TEST_F(CommandButtons, CancelAsksAndOnlyYesStopsTheRunAndTheCopy) {
    frmMain* f = Load();
    f->Run->TaskLoopStop = 0;  // a run in progress
    // The pause starts at 1 and the cancel at 0, the opposite of what Yes must leave. A copy that
    // is cancelled while paused has its pause lifted in the same press.
    modCopy::CopyPauseRequested = 1;
    modCopy::CopyCancelRequested = 0;
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlButton1_Click(0);
    // 0 still means a running loop, so No left it alone; -1 after Yes is the same value that a
    // finished run leaves.
    EXPECT_EQ(f->Run->TaskLoopStop, 0);
    EXPECT_EQ(modCopy::CopyCancelRequested, 0);
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlButton1_Click(0);
    EXPECT_EQ(f->Run->TaskLoopStop, -1);
    EXPECT_EQ(modCopy::CopyPauseRequested, 0);
    EXPECT_EQ(modCopy::CopyCancelRequested, 1);
    // The copy flags belong to modCopy and outlive this window, so the request is taken back for
    // the tests that follow.
    modCopy::CopyCancelRequested = 0;
}

TEST_F(CommandButtons, RemoveAndClearTasks) {
    frmMain* f = Load();
    for (const char* n : {"a.avi", "b.avi", "c.avi"}) {
        std::ofstream(dir.file(n)) << "x";
        f->DropFile(0, dir.file(n));
    }
    ASSERT_EQ(f->ctlListbox2->ListCount(), 3);
    // The middle task is removed so that the order shows which one went: c.avi moves from index 2
    // to index 1.
    f->ctlListbox2->SetListIndex(1);
    // Some text is put into the status field first; otherwise the empty caption expected after the
    // removal would prove nothing.
    f->ctlButton6[0]->SetCaption("something");
    f->ctlButton1_Click(3);
    ASSERT_EQ(f->ctlListbox2->ListCount(), 2);
    EXPECT_EQ(f->ctlListbox2->PathFromIndex(1), dir.file("c.avi"));
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "");
    f->ctlListbox2->SetListIndex(-1);
    f->ctlButton1_Click(3);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 2) << "nothing selected";

    // Clearing asks first. No keeps the two remaining tasks, and the same press answered with Yes
    // leaves none.
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlButton1_Click(4);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 2);
    desktop.AnswerMessageBox(ui::IDYES);
    f->ctlButton1_Click(4);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
}

TEST_F(CommandButtons, SegmentTaskNeedsAnOpenFile) {
    frmMain* f = Load();
    f->ctlButton1_Click(9);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
    // Must be an ASSERT: back() on an empty vector is undefined, so the test has to stop here if
    // no box was shown.
    ASSERT_FALSE(desktop.messageBoxesShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "请先打开文件");
}

TEST_F(CommandButtons, ScreenshotRefusalsLeaveTheProgressReset) {
    // Lets the .mp3 into the task list, so that the second refusal comes from the screenshot and
    // not from the drop.
    modMain::Program().VariantFeatures.AcceptAudioFiles = true;
    frmMain* f = Load();
    // With no task and no file in the player there is nothing to take a picture of, and the press
    // reports that saving failed.
    f->ctlButton1_Click(1);
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "  截图保存失败");
    std::ofstream(dir.file("song.mp3")) << "x";
    f->DropFile(0, dir.file("song.mp3"));
    ASSERT_EQ(f->ctlListbox2->ListCount(), 1);
    f->ctlListbox2->SetListIndex(0);
    // A value other than 0 makes the reset visible: the refusal must bring 40 back to 0.
    f->ctlButton6[0]->SetValue(40);
    // The state before the press is remembered and not assumed, since the check is that a refusal
    // leaves the button as it found it.
    const bool enabled = f->ctlButton1[1]->Enabled();
    f->ctlButton1_Click(1);
    EXPECT_EQ(f->ctlButton6[0]->Caption(), "  仅支持对视频文件截图。");
    EXPECT_EQ(f->ctlButton6[0]->Value(), 0);
    EXPECT_EQ(f->ctlButton6[0]->Max(), 100);
    EXPECT_EQ(f->ctlButton1[1]->Enabled(), enabled);
    f->ctlButton1_Click(12);  // outside the array: nothing
}

TEST_F(CommandButtons, ThumbnailSheetOfTheSelectedTaskGoesIntoTheOutputFolder) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string out = SheetSetUp("2x2");
    ASSERT_FALSE(out.empty());
    frmMain* f = LoadWithSelectedTask(dir.file("sheet.avi"));
    f->ctlButton1_Click(1);
    EXPECT_TRUE(modMain::FileExists(out + "/sheet.jpg")) << ::testing::PrintToString(Files(out));
    EXPECT_FALSE(modMain::FileExists(dir.file("picturessheet.jpg"))) << "joined through the separator";
    // An empty folder field sends the picture to the source's folder. The first sheet went into
    // "pictures", so a sheet.jpg beside the clip can only come from the second press.
    f->ctlButton5[3]->SetCaption("");
    f->ctlButton1_Click(1);
    EXPECT_TRUE(modMain::FileExists(dir.file("sheet.jpg"))) << "beside the source without a folder";
}

// Before anything is stored, F2's sheet carries the footer that the settings
// page shows for the screenshot group: storing the shown text changes nothing
// in the sheet, storing no text takes the footer away.
TEST_F(CommandButtons, TheSheetsFooterIsTheOneTheSettingsPageShows) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string out = SheetSetUp("2x1");
    ASSERT_FALSE(out.empty());
    modMain::Program().VariantFeatures.VideoFeatures = true;  // the screenshot button is offered
    frmMain* f = LoadWithSelectedTask(dir.file("sheet.avi"));
    const std::string sheet = out + "/sheet.jpg";
    auto f2 = [&] {
        // The old sheet goes first, so a picture left by an earlier press is not taken for the new
        // one.
        fs::remove(sheet);
        sys.SetFocus(f->ctlListbox2->hWnd());
        // 113 is the virtual-key code of F2. The focus is set beforehand so the key reaches the
        // window, and the events are pumped after the down and the up so that both are handled
        // before the sheet is read.
        host.KeyDown(113);
        sys.DoEvents();
        host.KeyUp(113);
        sys.DoEvents();
        return modMain::ReadTextFile(sheet);
    };
    ASSERT_TRUE(f->ctlButton1[1]->Visible() && f->ctlButton1[1]->Enabled()) << "F2 follows the screenshot button";
    const std::string unset = f2();
    ASSERT_FALSE(unset.empty()) << f->ctlButton6[0]->Caption();

    // The group is chosen before the page opens, so that the page lists the screenshot settings,
    // among them the footer text.
    modMain::Program().CurrentSettingsGroup = 6;
    f->Views.ShowInfo(6, -1, true, 1);
    ASSERT_EQ(f->InfoPage(), 6);
    const std::string shown = f->ctlListbox5->ListFromKey("VistrelCommentString");
    // "VYX Screenshot" has 14 characters, so the text is expected to end with it: in a text of 20
    // characters, find must give 6.
    EXPECT_EQ(shown.find("VYX Screenshot"), shown.size() - 14) << shown;
    // The page is closed again so that the next F2 meets the window as the first one did.
    f->Views.ShowInfo(0, -1, false, 1);

    Store("VistrelCommentString", shown.c_str());
    // The whole file contents are compared, so a single differing byte in the picture fails the
    // check.
    EXPECT_EQ(f2(), unset) << "the stored shown text draws the same sheet";
    Store("VistrelCommentString", "");
    const std::string bare = f2();
    ASSERT_FALSE(bare.empty());
    EXPECT_NE(bare, unset) << "without a stored text the sheet had a footer";
}

}  // namespace

namespace {

// Adds no state of its own; the tests get the same setup under a second suite name.
class CommandMenus : public CommandButtons {};

TEST_F(CommandMenus, AddMenuItemsFollowTheDiscSwitch) {
    struct Case {
        bool dvd;
        std::vector<std::string> items;
    } const cases[] = {
        {false, {"添加文件", "添加目录"}},
        {true, {"添加文件", "添加目录", "添加 DVD 抓取任务"}},
    };
    for (const Case& c : cases) {
        // Set before Load, so each pass builds a window that knows the switch from the start.
        modMain::Program().VariantFeatures.DvdTaskEnabled = c.dvd;
        frmMain* f = Load();
        desktop.menusShown.clear();
        desktop.AnswerMenu(0);  // dismissed
        f->ctlButton1_Click(2);
        ASSERT_EQ(desktop.menusShown.size(), 1u);
        std::vector<std::string> captions;
        for (const auto& [id, caption] : desktop.menusShown[0]) captions.push_back(caption);
        // Captions are compared in order and the ids left out, so the disc item must be the third
        // and last one.
        EXPECT_EQ(captions, c.items);
        // The folder item with the dialog cancelled adds nothing.
        desktop.AnswerMenuCaption("添加目录");
        desktop.AnswerFolder(std::nullopt);
        f->ctlButton1_Click(2);
        // One request proves that the dialog was opened; the empty list is then due to the cancel
        // and not to a menu choice that went nowhere.
        EXPECT_EQ(desktop.folderRequests.size(), 1u);
        EXPECT_EQ(f->ctlListbox2->ListCount(), 0);
        // The folder item with a folder takes its files in.
        const std::string folder = dir.file(c.dvd ? "withdvd" : "nodvd");
        fs::create_directories(folder);
        std::ofstream(folder + "/one.avi") << "x";
        desktop.AnswerMenuCaption("添加目录");
        desktop.AnswerFolder(folder);
        f->ctlButton1_Click(2);
        EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
        // The desktop outlives the window. Without the clear, the second pass would add its
        // request to the two of the first and count 3 where 1 is expected.
        desktop.folderRequests.clear();
        // ExitNow is true only around the release. It and LoadOver live in Program() and not in
        // the window, so they are put back to false before the next pass loads a new one.
        modMain::Program().ExitNow = true;
        frmMain::Release();
        modMain::Program().ExitNow = false;
        modMain::Program().LoadOver = false;
    }
}

TEST_F(CommandMenus, CropPageRefusals) {
    frmMain* f = Load();
    f->ctlButton1_Click(6);
    ASSERT_FALSE(desktop.messageBoxesShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "请先在任务列表内选定文件");
    const std::string task = dir.file("a.avi");
    std::ofstream(task) << "x";
    f->DropFile(0, task);
    f->ctlListbox2->SetListIndex(0);
    // The two modes are direct cut and direct join; the task is valid and selected, so the mode
    // alone causes the refusal.
    for (const char* mode : {"直接剪切", "直接合并"}) {
        f->ctlButton5[4]->SetCaption(mode);
        f->ctlButton1_Click(6);
        EXPECT_EQ(desktop.messageBoxesShown.back().first, "不支持在影音直接切割或合并模式下执行该操作") << mode;
    }
    // A format that allows the page is set before the source is deleted, which leaves the missing
    // file as the only reason to refuse.
    f->ctlButton5[4]->SetCaption("MP4");
    fs::remove(task);
    // Earlier refusals have left boxes in the record, so the check compares counts and not
    // emptiness.
    const std::size_t boxes = desktop.messageBoxesShown.size();
    f->ctlButton1_Click(6);
    EXPECT_EQ(desktop.messageBoxesShown.size(), boxes) << "a missing source: no page, no message";
    EXPECT_EQ(f->FFmpegX1->Filename(), "") << "and the engine is not given the file";
}

TEST_F(CommandMenus, BusyEngineRefusesEverythingButCancelAndPages) {
    frmMain* f = Load();
    const std::string task = dir.file("a.avi");
    std::ofstream(task) << "x";
    f->DropFile(0, task);
    f->ctlListbox2->SetListIndex(0);
    // Sets the engine's busy state directly, so the test needs neither ffmpeg nor a real
    // conversion.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, true);
    desktop.menusShown.clear();
    const std::size_t boxes = desktop.messageBoxesShown.size();
    // A task is selected, so these presses would otherwise have effects: 2 shows a menu, 3 removes
    // the task and 4 asks before clearing. The unchanged list, menus and boxes together show that
    // they were refused.
    for (int i : {1, 2, 3, 4, 6, 9}) f->ctlButton1_Click(i);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
    EXPECT_TRUE(desktop.menusShown.empty());
    EXPECT_EQ(desktop.messageBoxesShown.size(), boxes);
    desktop.AnswerMessageBox(ui::IDNO);
    f->ctlButton1_Click(0);
    ASSERT_EQ(desktop.messageBoxesShown.size(), boxes + 1);
    EXPECT_EQ(desktop.messageBoxesShown.back().first, "是否取消正在转换的任务?");
    // The engine is idle again before the next check, so that refusal can only come from the
    // intake.
    vyx::engine::FFmpegXTestAccess::SetProcessing(*f->FFmpegX1, false);
    // An intake that runs refuses the same commands.
    modMain::Program().bSearchFileCanceled = false;
    f->ctlButton1_Click(4);
    EXPECT_EQ(f->ctlListbox2->ListCount(), 1);
    // The flag lives in Program(), so the running intake is ended here and not left to later code.
    modMain::Program().bSearchFileCanceled = true;
}

}  // namespace

namespace {

// Gives the window a scripted player, so a press of the screenshot button takes the playing file's
// picture and not a selected task's sheet.
class ScreenshotOfThePlayer : public CommandButtons {
protected:
    std::string clip;
    void SetUp() override {
        CommandButtons::SetUp();
        modMain::Program().PlayerStyle = 2;
        clip = dir.file("shot.avi");
        vyx::controls::player::PlayerServices s;
        // The lambda captures this local copy of the path and so does not depend on the fixture
        // object when it is called later.
        const std::string path = clip;
        s.makeMediaPlayer = [path] {
            auto m = std::make_unique<vyx::platform::media::FakeMediaPlayer>();
            m->Script(path, vyx::platform::media::FakeMedia{.duration = 2.0, .width = 160, .height = 120});
            return std::unique_ptr<vyx::platform::media::MediaPlayer>(std::move(m));
        };
        // Must be in place before Load, which is when the window gets its player services.
        players = s;
    }
};

using RecordingLauncher = vyx::platform::system::RecordingShellLauncher;

TEST_F(ScreenshotOfThePlayer, OnePictureThenTheChosenFollowUp) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    // The fake player only reports a length and a size; the picture itself needs a real clip at
    // the same path.
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 2.0}));
    Store("VistrelThumbMatrix", "3x5");  // ignored while the player has a file
    frmMain* f = Load();
    ASSERT_TRUE(f->ctlDSPlayer1->OpenFile(clip));
    // Paused at the start, the position stays at zero, which fixes the file name to
    // shot_00-00-00,000.jpg.
    f->ctlDSPlayer1->SetPause(true);
    f->ctlButton5[3]->SetCaption("");
    auto launcher = std::make_shared<RecordingLauncher>();
    vyx::platform::system::SetShellLauncher(launcher);
    // The player names a single picture after its position.
    const std::string out = dir.file("shot_00-00-00,000.jpg");
    // The stored words mean ask ("提示"), open ("打开"), balloon ("气泡") and none ("无"). Asking appears
    // twice because only Yes opens the picture.
    struct Case {
        const char* finished;
        int answer;  // to the open question, 0 for none asked
        bool opened, balloon;
    } const cases[] = {
        {"提示", ui::IDNO, false, false}, {"提示", ui::IDYES, true, false}, {"打开", 0, true, false},
        {"气泡", 0, false, true},         {"无", 0, false, false},
    };
    for (const Case& c : cases) {
        Store("VistrelFinished", c.finished);
        // The picture and the three records are cleared for each case, so that nothing from the
        // case before can satisfy a check.
        fs::remove(out);
        launcher->opened.clear();
        desktop.balloons.clear();
        desktop.messageBoxesShown.clear();
        // An answer is given only where a question is expected, so no unused answer is carried
        // into the next case.
        if (c.answer) desktop.AnswerMessageBox(c.answer);
        f->ctlButton1_Click(1);
        ASSERT_TRUE(modMain::FileExists(out)) << c.finished << " " << f->ctlButton6[0]->Caption();
        EXPECT_EQ(f->ctlButton6[0]->Caption(), "  截图已经保存 " + out);
        EXPECT_EQ(launcher->opened, c.opened ? std::vector<std::string>{out} : std::vector<std::string>{})
            << c.finished;
        EXPECT_EQ(desktop.messageBoxesShown.size(), c.answer ? 1u : 0u) << c.finished;
        if (c.answer) { EXPECT_EQ(desktop.messageBoxesShown[0].first, "是否使用系统默认方式打开文件?\n" + out); }
        bool balloon = false;
        for (const auto& b : desktop.balloons) balloon |= b.title == "截图已经保存" && b.text == out;
        EXPECT_EQ(balloon, c.balloon) << c.finished;
    }
    auto picture = vyx::platform::draw::Picture::LoadFromFile(out);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->WidthPixels(), 160) << "one frame, not a sheet";
    EXPECT_EQ(picture->HeightPixels(), 120);
    ASSERT_GE(f->ctlListbox1->ListCount(), 1);
    EXPECT_EQ(f->ctlListbox1->List(f->ctlListbox1->ListCount() - 1), "完成 | " + out);
    EXPECT_EQ(f->ctlButton6[0]->Value(), 0);
    // The recording launcher is installed outside the window and the fixture, so it is taken out
    // again for later tests.
    vyx::platform::system::SetShellLauncher(nullptr);
}

}  // namespace
