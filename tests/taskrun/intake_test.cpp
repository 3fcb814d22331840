// Dropped files and folders, second-start hand-overs and the player of the
// tailored build.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app/shortcut_routines.h"
#include "platform/ui/messages.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using modMain::Program;

// Files come in here by three ways: DropFile with a path, a drop message sent to the window, and
// the hand-over from a second start. The results are read from the task list, the status bar's
// captions and the stop button's log.
class Intake : public TaskRunTest {
protected:
    // Drops through the window's drop handle, as the window procedure does.
    ui::WParam DropOnWindow(std::vector<std::string> files) {
        // The window has to accept drops before the host can send it one.
        sys.DragAcceptFiles(form->hWnd(), true);
        ui::WParam seen = 0;
        // The hook stands in for the window procedure: it takes the drop message, passes its
        // handle on with an empty path and lets other messages through. It refers to local
        // variables and must therefore be removed before the function returns.
        const auto hook = sys.AddHook(form->hWnd(), [&](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l,
                                                        const ui::NextProc& next) -> ui::LResult {
            if (m != ui::WM_DROPFILES) return next(h, m, w, l);
            seen = w;
            run->DropFile(w, "");
            return 0;
        });
        host.DropFiles(std::move(files), 50, 50);
        sys.DoEvents();
        sys.RemoveHook(form->hWnd(), hook);
        // The handle is returned so that a test can ask afterwards whether it was released; a
        // released one reports 0 files.
        return seen;
    }
    // Neighbouring repeats are merged, since the same caption may be set more than once in a row;
    // the order is kept.
    std::vector<std::string> ProgressCaptions() const {
        std::vector<std::string> out;
        for (const auto& c : window.status.shown)
            if (out.empty() || out.back() != c) out.push_back(c);
        return out;
    }
};

// Three files are found and two accepted. The .doc makes no caption but still counts, so the
// numbers go from 1/3 to 3/3. "drop2" begins with the same letters as the dropped folder and must
// not be searched.
TEST_F(Intake, AFolderIsSearchedLevelByLevelWithProgressAndTheStopButton) {
    // One file per folder keeps the order independent of the listing order.
    const std::string top = MakeFile("drop/a.mp4");
    MakeFile("drop/sub/notes.doc");
    const std::string deep = MakeFile("drop/sub/deeper/c.MKV");
    const std::string mid = MakeFile("drop2/x.txt");
    run->DropFile(0, dir.file("drop"));
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{top, deep}));
    const auto captions = ProgressCaptions();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "  1/3 | " + top);
    EXPECT_EQ(captions[1], "  3/3 | " + deep);
    EXPECT_EQ(captions[2], "  已经完成任务搜索。");
    EXPECT_EQ(window.status.max, 100);
    // The bar is back at 0 when the search has ended, ready for the next use.
    EXPECT_EQ(window.status.value, 0);
    EXPECT_EQ(taskList->ListIndex(), 1);
    EXPECT_TRUE(taskList->Refresh());
    EXPECT_EQ(window.stop.caption, "取消");
    EXPECT_EQ(window.stop.log, (std::vector<std::string>{"tag=searchfile", "shown", "tag=", "hidden"}));
    // The flag is also true after a search that ran to its end, so by itself it does not tell that
    // somebody pressed the button.
    EXPECT_TRUE(Program().bSearchFileCanceled);
    (void)mid;
}

TEST_F(Intake, ProgressCountsEveryFoundFileAndShowsOnlyAcceptedOnes) {
    // Each sixth file is a .doc: 20 of the 120, which leaves 100 tasks. The captions are those 100
    // and the closing one.
    for (int i = 0; i < 120; ++i) MakeFile("many/f" + std::to_string(i) + (i % 6 == 5 ? ".doc" : ".avi"));
    run->DropFile(0, dir.file("many"));
    EXPECT_EQ(taskList->ListCount(), 100);
    const auto captions = ProgressCaptions();
    ASSERT_EQ(captions.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        // The folder's listing order is not fixed, so the expected path is taken from the row and
        // not from the loop's number.
        const std::string path = taskList->PathFromIndex(i);
        EXPECT_EQ(captions[i].substr(captions[i].size() - path.size()), path);
        // The first slash of the caption must be the one before "120". The total thus includes the
        // files that were not accepted.
        EXPECT_EQ(captions[i].find("/120 | "), captions[i].find('/')) << captions[i];
    }
    EXPECT_EQ(captions.back(), "  已经完成任务搜索。");
}

// A folder tree without files shows no caption at all, not even the closing one.
TEST_F(Intake, AnEmptyFolderChangesNothing) {
    vyx::testing::RunQuiet({"mkdir", "-p", dir.file("empty/sub")});
    run->DropFile(0, dir.file("empty"));
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_TRUE(window.status.shown.empty());
}

TEST_F(Intake, TheStopButtonEndsTheSearchAfterTheFileInHand) {
    for (int i = 0; i < 10; ++i) MakeFile("stop/f" + std::to_string(i) + ".mp4");
    const std::string later = MakeFile("later.mp4");
    host.AtPump(3, [&] {
        // The tag is asked first, so that the flag is set just while the search owns the button.
        // The file being added at that moment is still finished, which makes three tasks at the
        // third pump.
        if (window.stop.Tag() == "searchfile") Program().bSearchFileCanceled = true;
    });
    // Two dropped items: the second is skipped too.
    run->DropFile(0, dir.file("stop"));
    EXPECT_EQ(taskList->ListCount(), 3);
    EXPECT_EQ(ProgressCaptions().back(), "  已经完成任务搜索。");
    EXPECT_FALSE(window.stop.visible);
    (void)later;
}

// The inner drop runs from within the outer one's first pump and sets the shared cancel flag when
// it ends. The outer search then finds the flag set and stops: one file of its own and the inner
// one, two rows in all.
TEST_F(Intake, ANestedDropEndsTheOuterIntake) {
    for (int i = 0; i < 5; ++i) MakeFile("outer/f" + std::to_string(i) + ".mp4");
    const std::string inner = MakeFile("inner.mp3");
    host.AtPump(1, [&] { run->DropFile(0, inner); });
    run->DropFile(0, dir.file("outer"));
    ASSERT_EQ(taskList->ListCount(), 2);
    EXPECT_EQ(taskList->PathFromIndex(1), inner);
    EXPECT_TRUE(Program().bSearchFileCanceled);
}

// Dropped by themselves, the two kinds go to the settings side, whatever the case of the ending.
// Inside a folder they are passed over, so a folder of media cannot change the settings by
// accident. Neither way makes a task.
TEST_F(Intake, PresetsAndProfilesGoToTheSettingsSideOnlyWhenDroppedAlone) {
    const std::string preset = MakeFile("p.FFPRESET");
    const std::string profile = MakeFile("profile.xml");
    MakeFile("box/in.ffpreset");
    MakeFile("box/in.xml");
    run->DropFile(0, preset);
    run->DropFile(0, profile);
    run->DropFile(0, dir.file("box"));
    EXPECT_EQ(window.settingsSide, (std::vector<std::string>{"preset " + preset, "profile " + profile}));
    EXPECT_EQ(taskList->ListCount(), 0);
}

// The folder is opened at its place in the drop, so its file comes before the ones named after it.
// The missing file and the .doc are left out without stopping the rest.
TEST_F(Intake, DropsThroughTheWindowTakeItemsInOrderAndReleaseTheHandle) {
    const std::string a = MakeFile("w/a.mp4");
    const std::string b = MakeFile("b c \"q\".mkv");
    // A file name on Linux is a row of bytes: quotes, a line break and a byte that is not valid
    // UTF-8 must pass unchanged. The point after \xff also ends the escape, which would swallow a
    // following hex digit.
    const std::string odd = MakeFile(std::string("n\nl\xff.wav"));
    const std::string notMedia = MakeFile("readme.doc");
    const ui::WParam drop = DropOnWindow({dir.file("w"), b, dir.file("gone.mp4"), odd, notMedia});
    ASSERT_NE(drop, 0u);
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{a, b, odd}));
    EXPECT_EQ(sys.DragQueryFileCount(drop), 0u);  // released
    EXPECT_EQ(taskList->ListIndex(), 2);
}

TEST_F(Intake, ManyFilesPaintTheTaskListOncePerFrameNotOncePerFile) {
    constexpr int kFiles = 150;
    // Creates the folder, which the plain ofstream below cannot do; the file itself is written
    // again by the loop's first round.
    MakeFile("many/f000.mp4");
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "many/f%03d.mp4", i);
        files.push_back(dir.file(name));
        std::ofstream(files.back()) << "x";
    }
    struct Case {
        const char* name;
        bool handOver;
        int clockJumpAtPump;  // 0: the clock stands still
        int paints;
    };
    // With the clock standing still only the intake's end paints; a second
    // passing halfway gives one paint of the rows so far as well.
    const std::vector<Case> cases = {{"dropped, no time passing", false, 0, 1},
                                     {"dropped, a frame passing halfway", false, kFiles / 2, 2},
                                     {"handed over one by one", true, 0, 1}};
    // The selection moves to the last row before each paint, not once per file.
    std::vector<std::pair<int, int>> selections;  // index, count
    // Each change of the selection is noted with the number of rows at that moment. This shows
    // later that there was one change per paint and that it went to the row that was last at the
    // time.
    const auto watch = taskList->IndexChange.Connect(
        [&] { selections.emplace_back(taskList->ListIndex(), taskList->ListCount()); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        taskList->Clear();
        // The repaint caused by the clearing must be over before the counting starts, and the
        // selections noted so far are thrown away for the same reason.
        sys.DoEvents();
        selections.clear();
        host.RecordPresentation(true);
        host.ClearPresented();
        // The clock jumps at pump 75 of 150 files, so one paint falls due in the middle and the
        // closing one follows.
        if (c.clockJumpAtPump > 0) host.AtPump(c.clockJumpAtPump, [&] { host.Advance(1000); });
        // The counter keeps running from case to case, so the difference is what belongs to this
        // one.
        const int before = taskList->LastRedraw().count;
        if (c.handOver) {
            run->cPrevInstance_PrevInstance("", true, files, {}, {});
        } else {
            DropOnWindow(files);
        }
        EXPECT_EQ(taskList->LastRedraw().count - before, c.paints);
        // Beside the list's paints only the drop's own pump and the end show anything.
        EXPECT_LE(host.Presented().size(), static_cast<std::size_t>(c.paints) + 2);
        host.RecordPresentation(false);
        // What the user sees at the end: every row, the last one selected and
        // scrolled into view by the last paint.
        ASSERT_EQ(TaskPaths(), files);
        EXPECT_EQ(taskList->ListIndex(), kFiles - 1);
        EXPECT_TRUE(taskList->Refresh());
        // The offset of the last paint is the lower edge of the last row minus the visible height:
        // that row ends exactly at the bottom of the list.
        EXPECT_EQ(taskList->LastRedraw().offsets.back(),
                  taskList->ItemRowBottom(kFiles - 1) - taskList->ScaleHeight());
        EXPECT_FALSE(window.stop.visible);
        ASSERT_EQ(selections.size(), static_cast<std::size_t>(c.paints));
        for (const auto& [index, count] : selections) EXPECT_EQ(index, count - 1);
        EXPECT_EQ(selections.back().second, kFiles);
    }
    // The handler writes to a vector of this function, which is gone before the fixture is taken
    // down. A later change of the list would otherwise call into it.
    taskList->IndexChange.Disconnect(watch);
}

// The files are not queued, unlike those of a hand-over during a run. The handle must be released
// all the same, and the stop button, which may belong to the conversion, is left untouched.
TEST_F(Intake, ADropDuringAConversionIsIgnoredAndReleased) {
    const std::string a = MakeFile("a.mp4");
    fake.state.Processing = true;
    const ui::WParam drop = DropOnWindow({a});
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_EQ(sys.DragQueryFileCount(drop), 0u);
    EXPECT_TRUE(window.stop.log.empty());
}

// A .lnk and a .desktop of type Link lead to their target, and a folder behind a link is searched
// like a dropped one. A missing target adds nothing. The application entry would create the marker
// file if its Exec line were run, so the marker's absence is the proof.
TEST_F(Intake, ShortcutsAreFollowedAndApplicationEntriesNeverStarted) {
    const std::string clip = MakeFile("media/clip.mp4");
    MakeFile("folder/inside.ogg");
    ASSERT_TRUE(modMain::CreateShortcutFile(dir.file("clip.lnk"), clip, dir.path(), "", "", 1, "", 0));
    ASSERT_TRUE(modMain::CreateShortcutFile(dir.file("gone.lnk"), dir.file("missing.mp4"), dir.path(), "", "", 1,
                                            "", 0));
    std::ofstream(dir.file("link.desktop")) << "[Desktop Entry]\nType=Link\nName=f\nURL=file://"
                                            << dir.file("folder") << "\n";
    const std::string marker = dir.file("started");
    std::ofstream(dir.file("app.desktop")) << "[Desktop Entry]\nType=Application\nName=a\nExec=/usr/bin/touch "
                                           << marker << "\n";
    run->DropFile(0, dir.file("clip.lnk"));
    run->DropFile(0, dir.file("gone.lnk"));
    run->DropFile(0, dir.file("link.desktop"));
    run->DropFile(0, dir.file("app.desktop"));
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{clip, dir.file("folder/inside.ogg")}));
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

// The link leads back to its own folder. Followed without end it would find a.mp4 again under
// "again/", at a new path each time; the file must appear once.
TEST_F(Intake, ALinkLoopBelowADroppedFolderEnds) {
    const std::string a = MakeFile("loop/a.mp4");
    ASSERT_EQ(::symlink(dir.file("loop").c_str(), dir.file("loop/again").c_str()), 0);
    run->DropFile(0, dir.file("loop"));
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{a}));
}

TEST_F(Intake, AKindTheVariantRefusesIsSkipped) {
    UseVariant(modMain::HandsetVariant);  // video only
    const std::string video = MakeFile("v.mp4");
    const std::string audio = MakeFile("a.mp3");
    run->DropFile(0, video);
    run->DropFile(0, audio);
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{video}));
}

// One place is free for four files. The first refusal sets the cancel flag and ends the search, so
// there is one note and not three.
TEST_F(Intake, TheTaskCapEndsAFolderAdd) {
    taskList->SetRefresh(false);
    for (int i = 0; i < 2999; ++i) taskList->AddItem("", "t");
    taskList->SetRefresh(true);
    for (int i = 0; i < 4; ++i) MakeFile("capped/f" + std::to_string(i) + ".mp4");
    run->DropFile(0, dir.file("capped"));
    EXPECT_EQ(taskList->ListCount(), 3000);
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"注意 | 已经达到当前版本最大任务限制"}));
}

// In this variant a dropped file is opened in the player, and the task list stays empty. The end
// mark depends on the mode: normally the field is taken as it is, 10 s; with "去头尾" it counts back
// from the end, 30 - 10 = 20 s. The stream lines are shown without their leading "Stream #".
TEST_F(Intake, TheTailoredBuildOpensFilesInThePlayer) {
    UseVariant(modMain::TailoredVariant);
    const std::string a = MakeFile("a.mp4");
    const std::string b = MakeFile("b.mkv");
    MakeFile("only/readme.doc");
    fake.state.SourceSuffix = "mp4";
    fake.state.SourceFormat = "mov";
    fake.state.StreamInfo = "Stream #0.0: Video: h264\nStream #0.1: Audio: aac";
    fake.state.Duration = 30;
    window.fields[0] = "00:00:01,500";
    window.fields[1] = "00:00:10,000";
    Put("SuffixChange", "是");
    run->DropFile(0, a);
    EXPECT_EQ(window.player.calls,
              (std::vector<std::string>{"CloseFile", "SuffixChange mp4|mov", "TagStart 1.500000",
                                        "TagEnd 10.000000", "Pause 1", "OpenFile " + a, "DefaultImage ",
                                        "Text ", "MediaInfo 0.0: Video: h264\n0.1: Audio: aac", "Play"}));
    window.player.calls.clear();
    Put("SuffixChange", "否");
    Put("SplitMode", "去头尾");
    run->DropFile(0, b);
    EXPECT_EQ(window.player.calls,
              (std::vector<std::string>{"CloseFile", "SuffixChange ", "TagStart 1.500000", "TagEnd 20.000000",
                                        "Pause 1", "OpenFile " + b, "MediaInfo 0.0: Video: h264\n0.1: Audio: aac",
                                        "Play"}));
    window.player.calls.clear();
    run->DropFile(0, dir.file("only"));
    // The folder holds nothing playable, so the player is not even told to close its file.
    EXPECT_TRUE(window.player.calls.empty());
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"SetFilename=" + a, "SetFilename=" + b}));
}

// When opening fails, the box comes instead of the steps that normally follow: OpenFile is the
// last call, with no media information and no Play after it.
TEST_F(Intake, APlayerThatCannotOpenShowsTheDecoderBox) {
    UseVariant(modMain::TailoredVariant);
    window.player.openSucceeds = false;
    const std::string a = MakeFile("a.mp4");
    run->DropFile(0, a);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("没有可用的系统解码器来支持这个文件播放", 0), 0u);
    EXPECT_NE(boxes[0].find("\r\n\r\n也许这个问题"), std::string::npos);
    EXPECT_EQ(window.player.calls.back(), "OpenFile " + a);
}

// The minimised window is restored first. Its left edge lies off the screen and is centred, (1920
// - 800) / 2 = 560, while the top of 200 is usable and stays. The folder's file comes before the
// single one, and "-p" makes no task.
TEST_F(Intake, AHandOverRestoresAnOffScreenWindowAndTakesFoldersFirst) {
    const std::string file = MakeFile("one.mp4");
    const std::string inFolder = MakeFile("fold/two.mp3");
    window.state = 1;
    window.bounds = {-32000, 200, 800, 600};
    run->cPrevInstance_PrevInstance("\"x\"", true, {file}, {dir.file("fold") + "/"}, {"-p"});
    EXPECT_EQ(window.state, 0);
    EXPECT_EQ(window.bounds.left, (1920 - 800) / 2);
    EXPECT_EQ(window.bounds.top, 200);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{inFolder, file}));
}

// Before the window is ready, nothing is kept here. During a conversion the files are collected
// and the window is left as it is; a hand-over with just an option adds nothing. Taking them has
// no effect while the conversion lasts and does not lose them, so the second attempt makes the
// task.
TEST_F(Intake, AHandOverBeforeTheWindowIsReadyDoesNothingAndOneDuringARunWaits) {
    const std::string file = MakeFile("one.mp4");
    window.state = 1;
    run->cPrevInstance_PrevInstance("", false, {file}, {}, {});
    EXPECT_TRUE(run->HandedOverDuringRun.empty()) << "the object replays it once ready";
    fake.state.Processing = true;
    run->cPrevInstance_PrevInstance("", true, {file}, {}, {});
    run->cPrevInstance_PrevInstance("", true, {}, {}, {"-x"});
    EXPECT_EQ(window.state, 1);
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_EQ(run->HandedOverDuringRun, std::vector<std::string>{file});
    run->TakeHandedOverDuringRun();
    EXPECT_EQ(taskList->ListCount(), 0) << "still converting";
    fake.state.Processing = false;
    run->TakeHandedOverDuringRun();
    EXPECT_EQ(TaskPaths(), std::vector<std::string>{file});
}

}  // namespace
}  // namespace taskruntest
