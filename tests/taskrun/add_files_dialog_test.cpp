// The add-files dialog: its filter by output format and variant, the add
// loop with its progress, the folder it remembers, cancel.
#include "app/media_file_types.h"
#include "platform/system/user_folders.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using modMain::Program;
using vyx::taskrun::AddFilesDialogFilters;
using vyx::taskrun::DialogFilter;

// Keeps the order of the entries, which the comparisons below depend on.
std::vector<std::string> Descriptions(const std::vector<DialogFilter>& filters) {
    std::vector<std::string> out;
    for (const auto& f : filters) out.push_back(f.description);
    return out;
}

using AddFilesDialog = TaskRunTest;

// The output format decides which kind comes first, and the variant can drop or replace entries:
// MP3 puts audio first in the main variant but loses it in the handset one. The entry for all
// files closes each list.
TEST_F(AddFilesDialog, FilterEntriesByOutputFormatAndVariant) {
    using V = std::vector<std::string>;
    const struct {
        std::int32_t variant;
        const char* caption;
        V descriptions;
    } table[] = {
        {modMain::MainVariant, "MP4", {"视频格式", "音频格式", "所有文件格式"}},
        {modMain::MainVariant, "MP3", {"音频格式", "视频格式", "所有文件格式"}},
        {modMain::MainVariant, "jpeg+thm", {"图像格式", "视频格式", "所有文件格式"}},
        {modMain::MainVariant, "srt", {"字幕格式", "所有文件格式"}},
        {modMain::MainVariant, "copyto", {"所有文件格式"}},
        {modMain::MainVariant, "直接剪切", {"所有文件格式"}},
        {modMain::HandsetVariant, "MP3", {"视频格式", "所有文件格式"}},  // audio files refused
        {modMain::HandsetVariant, "MP4", {"视频格式", "音频格式", "所有文件格式"}},
        {modMain::SegmentVariant, "MP4",
         {std::string(modMain::VideoFileTypes), std::string(modMain::AudioFileTypes), "所有文件格式"}},
        {modMain::KaraokeVariant, "MP4", {std::string(modMain::ImageFileTypes), "所有文件格式"}},
    };
    for (const auto& row : table) {
        // The variant is state outside the call, so it has to be set before the filters are asked
        // for.
        UseVariant(row.variant);
        const auto filters = AddFilesDialogFilters(row.caption);
        EXPECT_EQ(Descriptions(filters), row.descriptions) << row.variant << " " << row.caption;
        EXPECT_EQ(filters.back().patterns, "*.*");
    }
    // The loop ends on the karaoke variant, whose MP4 list starts with images, so the main one is
    // set again first.
    UseVariant(modMain::MainVariant);
    EXPECT_EQ(AddFilesDialogFilters("MP4")[0].patterns, std::string(modMain::VideoFileTypes));
}

TEST_F(AddFilesDialog, FiveFilesBecomeTasksWithProgressAndTheFolderIsKept) {
    std::vector<std::string> files;
    // The names are out of alphabetical order, so a sorted result would fail the comparison of the
    // task paths. They also mix video, audio and subtitles.
    for (const char* n : {"e.mp4", "a.mkv", "c.srt", "b.avi", "d.mp3"}) files.push_back(MakeFile(std::string("Clips/") + n));
    desktop.AnswerOpen(files);
    // The caption the filters are chosen by; MP4 gives the three entries checked below.
    window.fields[4] = "MP4";
    run->AddFilesDialog();
    EXPECT_EQ(TaskPaths(), files);  // the dialog's order; no kind test
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    const auto& r = desktop.openRequests[0];
    EXPECT_TRUE(r.multiSelect);
    EXPECT_EQ(r.defaultExtension, "avi");
    EXPECT_EQ(r.title, "");
    // No folder is remembered yet at this point, so the dialog starts in the home folder.
    EXPECT_EQ(r.initialFolder, vyx::platform::system::HomeFolder());
    EXPECT_EQ(r.filterIndex, 1);
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_EQ(r.filters[0].description, "视频格式");
    EXPECT_EQ(r.filters[0].patterns.front(), "*.rmvb");
    EXPECT_EQ(r.filters[2].patterns, (std::vector<std::string>{"*.*"}));
    // Repeats of the same text in a row are folded into one, so only changes of the shown text
    // count.
    std::vector<std::string> progress;
    for (const auto& c : window.status.shown)
        if (progress.empty() || progress.back() != c) progress.push_back(c);
    // One text for each of the five files and the closing message.
    ASSERT_EQ(progress.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(progress[i], "  " + std::to_string(i + 1) + "/5 | " + files[i]);
    EXPECT_EQ(progress[5], "  已经完成任务搜索。");
    EXPECT_EQ(window.status.max, 100);
    EXPECT_EQ(Get("LastOpenFileFolder"), dir.file("Clips"));
    // The last file added ends up selected, index 4 of five.
    EXPECT_EQ(taskList->ListIndex(), 4);
    // Set after a completed run just as after a cancelled dialog, so the flag does not tell the
    // two apart.
    EXPECT_TRUE(Program().bSearchFileCanceled);
    // The next dialog starts in that folder.
    desktop.AnswerOpen(std::nullopt);
    // Answered with a cancel, because only the request's starting folder matters here.
    run->AddFilesDialog();
    EXPECT_EQ(desktop.openRequests.back().initialFolder, dir.file("Clips"));
}

// With a single file neither the counter nor the closing message appears, unlike the run with
// five.
TEST_F(AddFilesDialog, OneFileLeavesTheStatusBarAlone) {
    const std::string f = MakeFile("x.mp4");
    desktop.AnswerOpen(std::vector<std::string>{f});
    run->AddFilesDialog();
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{f}));
    EXPECT_TRUE(window.status.shown.empty());
}

TEST_F(AddFilesDialog, CancelChangesNothing) {
    // A folder set beforehand shows both an overwritten and an emptied value.
    Put("LastOpenFileFolder", "/srv");
    desktop.AnswerOpen(std::nullopt);
    run->AddFilesDialog();
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_EQ(Get("LastOpenFileFolder"), "/srv");
    EXPECT_TRUE(window.status.shown.empty());
    EXPECT_TRUE(Program().bSearchFileCanceled);
}

// The busy check comes before the dialog, so no request is recorded and no answer needs to be
// prepared.
TEST_F(AddFilesDialog, NothingWhileTheEngineIsBusy) {
    fake.state.Processing = true;
    run->AddFilesDialog();
    EXPECT_TRUE(desktop.openRequests.empty());
}

// This variant asks for a single file and passes it to the player; no task is added, yet the
// folder is still remembered.
TEST_F(AddFilesDialog, TheTailoredBuildOpensTheOneFileInThePlayer) {
    UseVariant(modMain::TailoredVariant);
    const std::string f = MakeFile("Clips/x.mp4");
    desktop.AnswerOpen(std::vector<std::string>{f});
    run->AddFilesDialog();
    EXPECT_FALSE(desktop.openRequests.at(0).multiSelect);
    EXPECT_EQ(taskList->ListCount(), 0);
    EXPECT_NE(std::find(window.player.calls.begin(), window.player.calls.end(), "OpenFile " + f),
              window.player.calls.end());
    EXPECT_EQ(Get("LastOpenFileFolder"), dir.file("Clips"));
}

TEST_F(AddFilesDialog, TheCapStopsTheRemainingNames) {
    taskList->SetRefresh(false);
    // One below the cap of 3000, so the first of the four files fits and the other three do not.
    for (int i = 0; i < 2999; ++i) taskList->AddItem("", "t");
    taskList->SetRefresh(true);
    std::vector<std::string> files;
    for (int i = 0; i < 4; ++i) files.push_back(MakeFile("f" + std::to_string(i) + ".mp4"));
    desktop.AnswerOpen(files);
    run->AddFilesDialog();
    EXPECT_EQ(taskList->ListCount(), 3000);
    // One line for the whole stop, not one for each name left out.
    EXPECT_EQ(infoList->ListCount(), 1);
    // The folder is kept even when the cap cuts the list short.
    EXPECT_EQ(Get("LastOpenFileFolder"), dir.path());
}

}  // namespace
}  // namespace taskruntest
