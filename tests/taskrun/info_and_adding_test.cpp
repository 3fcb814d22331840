// Info lines and tasks added from files.
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "platform/runtime/vb.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using modMain::Program;

using InfoLines = TaskRunTest;

// A line without a time gets the clock's; a given one is kept as it stands. Each added line
// becomes the selected one, but just a line added with the last argument true is copied to the
// status bar, behind two spaces.
TEST_F(InfoLines, LineFieldsTimeCommentSelectionAndStatusBar) {
    window.status.caption = "before";
    run->AddInfo("正在启动任务");
    run->AddInfo("完成 | /tmp/a.mp4", "09:00:00 - 09:01:00", 255, "FFmpegFailed", true);
    ASSERT_EQ(infoList->ListCount(), 2);
    EXPECT_EQ(infoList->List(0), "正在启动任务");
    EXPECT_EQ(infoList->ListComment(0), "09:05:07");  // the clock's time of day
    EXPECT_EQ(infoList->ListComment(1), "09:00:00 - 09:01:00");
    EXPECT_EQ(infoList->ListKey(1), "FFmpegFailed");
    EXPECT_EQ(infoList->ListIndex(), 1);
    // Without an argument Refresh reads the switch. It must be on again after an add, or the list
    // would no longer repaint.
    EXPECT_TRUE(infoList->Refresh());
    EXPECT_EQ(window.status.caption, "  完成 | /tmp/a.mp4");
    run->AddInfo("注意 | x");
    EXPECT_EQ(window.status.caption, "  完成 | /tmp/a.mp4");  // not shown in the status bar
    EXPECT_EQ(infoList->ListIndex(), 2);
}

// The length is checked before the add. With 1000 lines the next one is still appended, giving
// 1001; with 1001 the list is emptied first, so the new line stands alone at index 0.
TEST_F(InfoLines, ListIsClearedBeforeTheAddThatWouldMake1002) {
    // Painting is switched off while the list is filled, so that the 1000 lines do not cause a
    // repaint each.
    infoList->SetRefresh(false);
    for (int i = 0; i < 1000; ++i) infoList->AddItem("", "line " + std::to_string(i));
    infoList->SetRefresh(true);
    run->AddInfo("line 1000");
    EXPECT_EQ(infoList->ListCount(), 1001);
    EXPECT_EQ(infoList->ListIndex(), 1000);
    run->AddInfo("after");
    ASSERT_EQ(infoList->ListCount(), 1);
    EXPECT_EQ(infoList->List(0), "after");
    EXPECT_EQ(infoList->ListIndex(), 0);
}

// A rise of the count is asked for, so at least one pump per line, not an exact number.
TEST_F(InfoLines, EachLinePumpsMessagesOnce) {
    const int before = host.PumpCount();
    run->AddInfo("a");
    EXPECT_GT(host.PumpCount(), before);
}

using Adding = TaskRunTest;

// The row's comment is made of the ending in upper case, the size and the folder. Sizes below 1024
// stay in bytes; 1024 becomes "1.00KB", and 1572864 / 1048576 gives "1.50MB". Just the video rows
// carry the audio tag. Adding and dropping must give the same row, so each file goes through both
// ways: 4 files, 8 rows.
TEST_F(Adding, SummarySplitDataTitleAndTagOfAFile) {
    const struct {
        std::size_t size;
        const char* name;
        const char* sizeText;
        const char* ext;
        const char* tag;
    } table[] = {
        {1023, "a.mp4", "1023B", "MP4", "音频: 自动"},
        {1024, "b.MKV", "1.00KB", "MKV", "音频: 自动"},
        {1572864, "c.mp3", "1.50MB", "MP3", ""},
        {0, "d.srt", "0B", "SRT", ""},
    };
    // Added, or dropped: the drop's own look-up gives the size.
    for (const auto& row : table)
        for (const bool dropped : {false, true}) {
            const std::string path = MakeFile(std::string("Clips/") + row.name, row.size);
            if (dropped) {
                // A handle of 0 together with a path drops that one item without a window message.
                run->DropFile(0, path);
            } else {
                run->AddFileAsTask(path);
            }
            const int i = taskList->ListCount() - 1;
            SCOPED_TRACE(std::string(row.name) + (dropped ? " dropped" : " added"));
            EXPECT_EQ(taskList->List(i), row.name);
            EXPECT_EQ(taskList->ListComment(i), std::string(row.ext) + ", " + row.sizeText + ", " + dir.file("Clips"));
            // Three bars divide four fields, all still empty in a new task.
            EXPECT_EQ(taskList->ListOther(i), "|||");
            EXPECT_EQ(taskList->PathFromIndex(i), path);
            EXPECT_EQ(taskList->TitleText(i), row.ext);
            EXPECT_EQ(taskList->ListTitleComment(i), "");
            EXPECT_EQ(taskList->Tag2Text(i), row.tag);
            EXPECT_EQ(taskList->ListThumbPictureType(i), 0);
        }
    EXPECT_EQ(taskList->ListCount(), 8);
    EXPECT_TRUE(window.player.calls.empty());  // no thumbnails by default
}

// Adding does not look for the path among the existing rows, so the same file can stand in the
// list for two conversions.
TEST_F(Adding, TheSamePathTwiceGivesTwoTasks) {
    const std::string path = MakeFile("a.avi");
    run->AddFileAsTask(path);
    run->AddFileAsTask(path);
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{path, path}));
}

// Without a point there is no ending to cut out, and the whole path in upper case takes its place,
// both in the title and in the row's comment.
TEST_F(Adding, ANameWithoutAPointIsTitledWithTheWholePath) {
    const std::string path = MakeFile("Clips/noext", 5);
    run->AddFileAsTask(path);
    ASSERT_EQ(taskList->ListCount(), 1);
    EXPECT_EQ(taskList->TitleText(0), vyx::vb::UCase(path));
    EXPECT_EQ(taskList->ListComment(0), vyx::vb::UCase(path) + ", 5B, " + dir.file("Clips"));
}

TEST_F(Adding, APointInAFolderNameIsNoExtension) {
    // The folder has a point as well. The title must come from the last one, "WEBM", and not begin
    // at "clips/".
    const std::string path = MakeFile("my.clips/movie.webm");
    run->AddFileAsTask(path);
    EXPECT_EQ(taskList->TitleText(0), "WEBM");
}

// The same video is added under each variant, so just the variant can change the tag. It is looked
// up at each add; the last row is the one just made.
TEST_F(Adding, TheAudioTagOnlyInTheVariantsWithTheLongRow) {
    const struct {
        std::int32_t variant;
        bool tagged;
    } table[] = {{modMain::MainVariant, true},      {modMain::TailoredVariant, true},
                 {modMain::CompactVariant, true},   {modMain::HandsetVariant, false},
                 {modMain::SegmentVariant, false},  {modMain::AudioOnlyVariant, false}};
    const std::string path = MakeFile("v.flv");
    for (const auto& row : table) {
        UseVariant(row.variant);
        run->AddFileAsTask(path);
        EXPECT_EQ(taskList->Tag2Text(taskList->ListCount() - 1), row.tagged ? "音频: 自动" : "") << row.variant;
    }
}

// The rows are 0 for the video added while the setting is off, then 1 picture, 2 video, 3 audio
// and 4 the video without a frame. A picture is loaded from its file in one call, a video needs a
// frame first and then its scaling, and audio asks the player for nothing.
TEST_F(Adding, ThumbnailsOnlyWhenMediaInfoIsOn) {
    const std::string picture = MakeFile("p.png");
    const std::string video = MakeFile("v.mp4");
    const std::string audio = MakeFile("a.wav");
    // Empty pictures are enough here, because the rows are compared by pointer and not by content.
    window.player.thumb = std::make_shared<vyx::platform::draw::Picture>();
    window.player.frame = std::make_shared<vyx::platform::draw::Picture>();
    Put("CheckMediaInfo", "否");
    run->AddFileAsTask(video);
    EXPECT_TRUE(window.player.calls.empty());
    Put("CheckMediaInfo", "是");
    run->AddFileAsTask(picture);
    run->AddFileAsTask(video);
    run->AddFileAsTask(audio);
    // The thumbnail has to fit the title column inside the padding on both sides. The size is
    // worked out from the list itself, so the test holds when the layout changes.
    const int box = taskList->TitleWidth() - 2 * taskList->padding();
    const int boxH = taskList->ItemHeight() - 2 * taskList->padding();
    const std::string size = std::to_string(box) + "x" + std::to_string(boxH);
    EXPECT_EQ(window.player.calls, (std::vector<std::string>{"ThumbFile " + picture + " " + size,
                                                             "GetVideoFrame " + video + " 5",
                                                             "ThumbPicture " + size}));
    EXPECT_EQ(taskList->ListThumbPictureType(1), 5);
    EXPECT_EQ(taskList->ListImage(1), window.player.thumb);
    EXPECT_EQ(taskList->ListThumbPictureType(2), 5);
    EXPECT_EQ(taskList->ListThumbPictureType(3), 0);
    EXPECT_EQ(taskList->ListImage(3), nullptr);
    // A frame that cannot be grabbed still marks the row for its picture.
    window.player.frame = nullptr;
    run->AddFileAsTask(video);
    EXPECT_EQ(taskList->ListThumbPictureType(4), 5);
    EXPECT_EQ(taskList->ListImage(4), nullptr);
}

// 2999 fillers leave room for exactly one task. The 3000th is accepted without a note; the two
// after it are refused with one line each.
TEST_F(Adding, TheCapRefusesThe3001stTaskWithOneLineEachTime) {
    taskList->SetRefresh(false);
    for (int i = 0; i < 2999; ++i) taskList->AddItem("", "t");
    taskList->SetRefresh(true);
    const std::string path = MakeFile("a.mp4");
    // Starts as false so that the change is visible: a refused add sets the flag, and that is what
    // ends a folder search which runs into the limit.
    Program().bSearchFileCanceled = false;
    run->AddFileAsTask(path);
    EXPECT_EQ(taskList->ListCount(), 3000);
    EXPECT_FALSE(Program().bSearchFileCanceled);
    EXPECT_EQ(infoList->ListCount(), 0);
    run->AddFileAsTask(path);
    run->AddFileAsTask(path);
    EXPECT_EQ(taskList->ListCount(), 3000);
    EXPECT_TRUE(Program().bSearchFileCanceled);
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>(2, "注意 | 已经达到当前版本最大任务限制")));
    EXPECT_EQ(infoList->ListComment(0), "09:05:07");
}

// The bar also divides the fields of a row's data, as in "|||". The name is refused as a whole,
// and the note contains the full path so the user can find the file.
TEST_F(Adding, ABarInTheNameIsRefusedWithANote) {
    const std::string path = MakeFile("a|b.mp4");
    run->AddFileAsTask(path);
    EXPECT_EQ(taskList->ListCount(), 0);
    ASSERT_EQ(infoList->ListCount(), 1);
    EXPECT_EQ(infoList->List(0).rfind("注意 | ", 0), 0u);
    EXPECT_NE(infoList->List(0).find(path), std::string::npos);
}

// The case of the ending does not matter, and a bare ending without a point, such as "MP4", counts
// too. The whole ending must match: "x" belongs to no kind. Presets and profiles, "ffpreset" and
// "xml", are in none of the four lists, which keeps them from becoming tasks.
TEST(MediaFileTypes, KindsByExtensionInAnyCase) {
    using namespace modMain;
    const struct {
        const char* path;
        bool image, video, audio, subtitle;
    } table[] = {
        {"/a/b.JPG", true, false, false, false},   {"/a/b.jpeg+thm", true, false, false, false},
        {"/a/b.Mp4", false, true, false, false},   {"/a/b.ogv", false, true, false, false},
        {"/a/b.ts", false, true, false, false},    {"/a/b.flac", false, false, true, false},
        {"/a/b.audio", false, false, true, false}, {"/a/b.stxt", false, false, false, true},
        {"/a/b.txt", false, false, false, true},   {"/a/b.xml", false, false, false, false},
        {"/a/b.ffpreset", false, false, false, false}, {"/a/b.x", false, false, false, false},
        {"MP4", false, true, false, false},        {"mp3", false, false, true, false},
    };
    // Each path is tried against all four filters, so an ending listed under a second kind would
    // fail as well.
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(MatchesFileFilter(row.path, ImageFileTypes), row.image);
        EXPECT_EQ(MatchesFileFilter(row.path, VideoFileTypes), row.video);
        EXPECT_EQ(MatchesFileFilter(row.path, AudioFileTypes), row.audio);
        EXPECT_EQ(MatchesFileFilter(row.path, SubtitleFileTypes), row.subtitle);
    }
}

}  // namespace
}  // namespace taskruntest
