// The media-information and conversion-log pages: their rows from the
// engine's texts, the page geometry and buttons, the stream choice written
// on the selected task, and the file menu's openings.
#include "info_fixture.h"
#include "panels/info/log_page.h"
#include "panels/info/media_info_page.h"
#include "platform/text/codec.h"
#include "tests/support/calendar_time.h"

namespace {

using info_test::InfoTest;
namespace info = vyx::panels::info;
using vyx::controls::AddItemArgs;

// Tests the media information page (5) and the log page (11) in two layers. The row builders are
// first called directly with engine text, and the pages are then shown on the recording view, with
// mouse releases passed straight to the handler. Text reaches a page through the view's
// streamInfo, console and processing fields, which must be set before ShowInfo. A stream choice
// travels from the clicked row through a scripted popup to tags on the selected task. The last
// test replaces the written text with what an installed ffmpeg reports. The two helpers reduce
// rows to one field so that whole lists compare at once.
std::vector<std::string> Keys(const std::vector<AddItemArgs>& rows) {
    std::vector<std::string> k;
    for (const auto& r : rows) k.push_back(r.ListKey);
    return k;
}
std::vector<std::string> Texts(const std::vector<AddItemArgs>& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(r.Text);
    return t;
}

// The words are tried in a fixed order, Video, Audio, Subtitle, wherever they stand in the line.
// "Audio: x Video: y" is therefore a video row although Audio comes first. Other spellings, and
// the empty line, fall to mediainfo4.
TEST(MediaInfoRows, KindIsTheFirstCaseSensitiveWordFound) {
    struct Case {
        const char* line;
        const char* key;
    } const cases[] = {
        {"Stream#0.0(und): Video: h264, 320x240", "mediainfo1"},
        {"Stream#0.1: Audio: aac, 44100 Hz", "mediainfo2"},
        {"Stream#0.2: Subtitle: mov_text", "mediainfo3"},
        {"Stream#0.3: Data: none", "mediainfo4"},
        {"Audio: x Video: y", "mediainfo1"},
        {"Subtitle: then Audio: both", "mediainfo2"},
        {"Stream#0.0: video: lower case", "mediainfo4"},
        {"", "mediainfo4"},
    };
    for (const auto& c : cases) EXPECT_EQ(info::StreamRowKey(c.line), c.key) << c.line;
}

TEST(MediaInfoRows, FileRowThenOneRowPerNonEmptyLine) {
    // Splitting at CR LF gives four pieces: the video line, an empty one that is dropped, the
    // audio line with its lone CR, and "x". With the file row in front that makes four rows.
    const auto rows = info::MediaInfoRows("/media/clips/a b.mkv",
                                          "  Stream#0.0: Video: h264\r\n\r\nStream#0.1: Audio: aac\rcut\r\nx");
    EXPECT_EQ(Keys(rows), (std::vector<std::string>{"filepath", "mediainfo1", "mediainfo2", "mediainfo4"}));
    EXPECT_EQ(rows[0].Text, "a b.mkv");
    EXPECT_EQ(rows[0].TextComment, "/media/clips");
    EXPECT_EQ(rows[0].TextPath, "/media/clips/a b.mkv");
    EXPECT_EQ(rows[0].Title, "文件名");
    EXPECT_EQ(rows[1].Text, "  Stream#0.0: Video: h264") << "lines are used untrimmed";
    EXPECT_EQ(rows[2].Text, "Stream#0.1: Audio: aac\rcut") << "a lone CR does not split";
    EXPECT_EQ(rows[1].TextComment, "视频流");
    EXPECT_EQ(rows[2].TextComment, "音频流");
    EXPECT_EQ(rows[1].Title, "流");
    // A line of no known kind is still listed, but with neither title nor comment.
    EXPECT_EQ(rows[3].Title, "");
    EXPECT_EQ(rows[3].TextComment, "");

    EXPECT_EQ(Keys(info::MediaInfoRows("a.mp4", "Stream#0.2: Subtitle: srt")),
              (std::vector<std::string>{"filepath", "mediainfo3"}))
        << "a text without CR LF is one row";
    // The file row is present even when there is no file name and no stream text, so row 0 can be
    // relied on.
    const auto bare = info::MediaInfoRows("", "");
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].Text, "");
    EXPECT_EQ(bare[0].TextComment, "");
    EXPECT_EQ(info::MediaInfoRows("noslash.mp4", "\r\n\r\n").size(), 1u);
}

TEST(MediaInfoRows, StreamNumbersAndChoiceTags) {
    // The accepted form is exactly one digit, a dot and one digit. Longer numbers, a colon and
    // even a trailing space are refused, not trimmed or cut.
    for (const char* ok : {"0.0", "0.1", "9.9"}) EXPECT_TRUE(info::IsSimpleStreamNumber(ok)) << ok;
    for (const char* bad : {"", "0.10", "10.1", "0:1", "a.1", "0.", ".1", "0.1 "})
        EXPECT_FALSE(info::IsSimpleStreamNumber(bad)) << bad;

    // The comment is the option for the tool: the chosen stream, then the output place, 0.0 for
    // video (kind 1) and 0.1 for audio (kind 2). The text is the visible label. It stays empty for
    // the mp3 and for the name without extension, while the option is still built; an extension in
    // capitals is accepted.
    struct Case {
        int kind;
        const char* source;
        const char* text;
        const char* comment;
    } const cases[] = {
        {1, "/v/a.MKV", "视频流: 0.0", "-map 0.0:0.0"},
        {2, "/v/a.mp4", "音频流: 0.2", "-map 0.2:0.1"},
        {2, "/v/a.mp3", "", "-map 0.2:0.1"},
        {1, "/v/noext", "", "-map 0.2:0.0"},
    };
    for (const auto& c : cases) {
        // The table has no column for the stream number: the MKV case uses 0.0 and the others 0.2.
        const auto t = info::StreamChoiceFor(c.kind, c.kind == 1 && std::string(c.source) == "/v/a.MKV" ? "0.0" : "0.2",
                                             c.source);
        EXPECT_EQ(t.Text, c.text) << c.source;
        EXPECT_EQ(t.Comment, c.comment) << c.source;
    }
}

// Adds a scripted popup to the panel fixture, so that a menu can be answered without a window, and
// names the two lists that the handler connects.
class MediaPageTest : public InfoTest {
protected:
    std::vector<std::vector<std::string>> menus;
    std::vector<std::vector<bool>> disabled;
    int pick = 0;
    // Stands in for the popup: it records the items and their disabled flags, then returns pick,
    // an index from 0 or -1 for a dismissed menu. It captures this, so pick can be changed between
    // calls. An empty menus list proves that no menu was offered.
    info::PopupChooser chooser = [this](const std::vector<std::string>& items, const std::vector<bool>& off) {
        menus.push_back(items);
        disabled.push_back(off);
        return pick;
    };
    vyx::controls::ctlListbox& Left() { return *view.lists[3]; }
    vyx::controls::ctlListbox& Tasks() { return *view.lists[1]; }
    void AddTask(const std::string& path) {
        AddItemArgs a;
        a.Text = path;
        a.TextPath = path;
        Tasks().AddItem(a);
        // The newest task becomes the selected one, and that is the task a stream choice is
        // written to.
        Tasks().SetListIndex(Tasks().ListCount() - 1);
    }
    // Used for the video row, whose key occurs once in the tests that ask for it. Audio rows share
    // a key and are addressed by index.
    int RowOf(const std::string& key) { return Left().ListIndexFromKey(key); }
};

TEST_F(MediaPageTest, PageListsTheStreamsWithTwoButtonsAtTheListsRightEdge) {
    view.engineFile = "/m/clip.mp4";
    view.streamInfo = "Stream#0.0: Video: h264\r\nStream#0.1: Audio: aac\r\nStream#0.2: Audio: mp3";
    Store("ShowSystemEffect", "否");
    panel->ShowInfo(5);
    EXPECT_EQ(view.panelTag, "5");
    // Three streams and the file row in front of them; stream n is thus at row n + 1.
    ASSERT_EQ(Left().ListCount(), 4);
    EXPECT_EQ(Left().ListKey(0), "filepath");
    EXPECT_EQ(Left().List(0), "clip.mp4");
    EXPECT_EQ(Left().ListKey(3), "mediainfo2");
    EXPECT_TRUE(Left().Visible());
    EXPECT_EQ(Left().ItemHeight(), 48);
    EXPECT_EQ(Left().TitleWidth(), 120);
    // 700 x 540: list 640 wide from 30; buttons 180 wide resting at 540 - 95.
    EXPECT_EQ(view.buttons[0].Caption, "复制");
    EXPECT_EQ(view.buttons[0].Tag, "copymediainfo");
    EXPECT_EQ(view.buttons[1].Tag, "cancel");
    // The buttons end at the list's right edge, 670. The second starts at 490, and the first at
    // 304, which leaves a gap of 6 between them.
    EXPECT_EQ(view.buttons[0].Left, 30 + 640 - 360 - 6);
    EXPECT_EQ(view.buttons[1].Left, 30 + 640 - 180);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(view.buttons[i].Top, 445) << i;
        EXPECT_EQ(view.buttons[i].Width, 180);
        EXPECT_EQ(view.buttons[i].Height, 25);
        EXPECT_TRUE(view.buttons[i].Visible);
    }
    EXPECT_FALSE(view.buttons[2].Visible);
}

TEST_F(MediaPageTest, ChoosingTheSecondAudioStreamWritesTheTasksTag) {
    view.streamInfo = "Stream#0.0: Video: h264\r\nStream#0.1: Audio: aac\r\nStream#0.2: Audio: mp3";
    AddTask("/m/other.mp4");
    AddTask("/m/clip.avi");
    // Gives the task a video choice beforehand, to show that an audio choice leaves it alone:
    // video is kept in tag 1, audio in tag 2.
    Tasks().SetTag1Comment(1, "-map 0.0:0.0");
    panel->ShowInfo(5);
    const int second = 3;
    ASSERT_EQ(Left().List(second), "Stream#0.2: Audio: mp3");
    // Button 2 is the right one. The item is enabled because the file has two audio streams to
    // choose from.
    info::MediaInfoListMouseUp(view, 2, second, chooser);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], std::vector<std::string>{"设置为默认音频流"});
    EXPECT_EQ(disabled[0], std::vector<bool>{false});
    // The input stream 0.2 comes from the clicked row, and the 0.1 after the colon is the audio
    // place in the output.
    EXPECT_EQ(Tasks().Tag2Comment(1), "-map 0.2:0.1");
    EXPECT_EQ(Tasks().Tag2Text(1), "音频流: 0.2");
    EXPECT_EQ(Tasks().Tag2Color(1), modMain::Program().ThemeColors.ThemeTagColor);
    EXPECT_EQ(Tasks().Tag1Comment(1), "-map 0.0:0.0") << "the other kind stays";
    EXPECT_EQ(Tasks().Tag2Comment(0), "") << "only the selected task";

    // The one video stream: its item is disabled and nothing changes.
    info::MediaInfoListMouseUp(view, 2, RowOf("mediainfo1"), chooser);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(disabled[1], std::vector<bool>{true});
    EXPECT_EQ(Tasks().Tag1Comment(1), "-map 0.0:0.0");
}

TEST_F(MediaPageTest, ReleasesThatDoNothing) {
    // The rows are 0 file, 1 video, 2 audio with a simple number, 3 a two-digit number, 4 a number
    // with a colon, 5 subtitle and 6 other text.
    view.streamInfo =
        "Stream#0.0: Video: h264\r\nStream#0.1: Audio: aac\r\nStream#0.12: Audio: aac\r\n"
        "Stream#0:3: Audio: aac\r\nStream#0.4: Subtitle: srt\r\nMetadata: x";
    AddTask("/m/clip.mp4");
    panel->ShowInfo(5);
    const int count = Left().ListCount();
    ASSERT_EQ(count, 7);
    // The left button is tried on each row and also one step outside the list at both ends, so the
    // handler has to check the index itself.
    for (int i = -1; i <= count; ++i) info::MediaInfoListMouseUp(view, 1, i, chooser);
    // Rows 0 to 2 are left out here because a right click on them does open a menu.
    for (int i : {-1, 3, 4, 5, 6, count}) info::MediaInfoListMouseUp(view, 2, i, chooser);
    EXPECT_TRUE(menus.empty()) << "left button, two-digit or colon numbers, subtitle and other rows";
    EXPECT_EQ(Tasks().Tag2Comment(0), "");

    // No selected task: the menu comes, the choice changes nothing.
    Tasks().SetListIndex(-1);
    view.streamInfo += "\r\nStream#0.5: Audio: mp3";
    info::MediaInfoListMouseUp(view, 2, 2, chooser);
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_EQ(Tasks().Tag2Comment(0), "");

    // Another page open: nothing.
    view.panelTag = "11";
    info::MediaInfoListMouseUp(view, 2, 0, chooser);
    EXPECT_EQ(menus.size(), 1u);
}

TEST_F(MediaPageTest, FileMenuOpensTheFileOrItsFolder) {
    view.engineFile = "/m/sub dir/clip.mp4";
    panel->ShowInfo(5);
    pick = -1;
    info::MediaInfoListMouseUp(view, 2, 0, chooser);
    EXPECT_TRUE(shell->opened.empty()) << "dismissed";
    EXPECT_EQ(menus.at(0), (std::vector<std::string>{"系统方式打开文件", "打开文件所在文件夹"}));
    // Item 0 opens the file and item 1 its folder. Both releases are made before the check, so the
    // recorded openings also show their order.
    pick = 0;
    info::MediaInfoListMouseUp(view, 2, 0, chooser);
    pick = 1;
    info::MediaInfoListMouseUp(view, 2, 0, chooser);
    // The paths arrive as they are, with the space in them and without quotes.
    EXPECT_EQ(shell->opened, (std::vector<std::string>{"/m/sub dir/clip.mp4", "/m/sub dir"}));
}

TEST(LogLines, TrimmedPiecesBeginningWithFrameOrErrorSpace) {
    // Spaces around a piece are trimmed before the test but a tab is not, so the tab line is
    // refused. Case does not matter. "error" needs a space after it: "error:" fails, and so does
    // the bare word, since trimming leaves nothing behind it.
    struct Case {
        const char* piece;
        bool log;
    } const cases[] = {
        {"frame=  10 fps=0.0 q=28.0", true},
        {"   frame=1", true},
        {"FRAME=2", true},
        {"Error while decoding", true},
        {"ERROR opening", true},
        {"error", false},
        {"error:", false},
        {"error: no such file", false},
        {"  ", false},
        {"", false},
        {"size=  100kB", false},
        {"\tframe=1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(info::IsLogLine(c.piece), c.log) << c.piece;

    const std::tm t = vyx::testing::CalendarTime(2024, 3, 5, 14, 7, 31);
    // The time is written with hyphens instead of colons, and single digits are padded to two.
    EXPECT_EQ(info::LogRowTitle(t), "2024-03-05, 14-07-31");
}

TEST(LogLines, RowsOfAConsoleText) {
    // Traced: "Input" is refused; the two progress texts joined by a lone CR stay one row, and
    // their outer spaces go; "fra" and "me= 3" are separate pieces and are not put together again;
    // "error reading" is kept and "error: bad" is not.
    const std::string console =
        "Input #0, mov\r\n  frame=   1 fps=0\rframe=   2 fps=0  \r\nfra\r\nme= 3\r\nerror reading\r\n"
        "error: bad\r\n\r\n";
    const auto rows = info::LogRows(console, "T");
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"frame=   1 fps=0\rframe=   2 fps=0", "error reading"}));
    EXPECT_EQ(rows[0].Title, "T");
    EXPECT_EQ(rows[0].ListKey, "");
    EXPECT_FALSE(rows[0].ShowTextComment);

    EXPECT_EQ(Texts(info::LogRows("frame=1 only", "T")), std::vector<std::string>{"frame=1 only"});
    // The word has to begin the piece; finding it further on is not enough.
    EXPECT_TRUE(info::LogRows("intro frame=1", "T").empty());
    EXPECT_TRUE(info::LogRows("   ", "T").empty());
    EXPECT_TRUE(info::LogRows("", "T").empty());

    // A chunk boundary inside a character: the row is still valid text.
    const std::string cut = std::string("frame=1 \xE6\x96") + "\r\n" + "\x87 rest";
    const auto cutRows = info::LogRows(cut, "T");
    ASSERT_EQ(cutRows.size(), 1u);
    EXPECT_TRUE(vyx::platform::text::IsValidUtf8(cutRows[0].Text));
    EXPECT_EQ(cutRows[0].Text.rfind("frame=1 ", 0), 0u);
}

TEST(LogLines, AHugeConsoleTextIsListedWhole) {
    std::string console;
    // Makes 10000 pieces, half of them log lines. The last number, 4999, shows that the end is
    // listed and not cut off by a row limit.
    for (int i = 0; i < 5000; ++i) console += "frame=" + std::to_string(i) + "\r\nnoise\r\n";
    const auto rows = info::LogRows(console, "T");
    ASSERT_EQ(rows.size(), 5000u);
    EXPECT_EQ(rows.back().Text, "frame=4999");
}

class LogPageTest : public InfoTest {
protected:
    vyx::controls::ctlListbox& Left() { return *view.lists[3]; }
};

TEST_F(LogPageTest, AfterARunTheKeptLinesAreListedAndTheLastSelected) {
    view.console = "frame=1\r\nnoise\r\nerror opening\r\nframe=2\r\n";
    // The first button of the page takes its caption from the main window's start button, so the
    // text set here is expected again below.
    view.startCaption = "开始转换";
    Store("ShowSystemEffect", "否");
    panel->ShowInfo(11);
    ASSERT_EQ(Left().ListCount(), 3);
    EXPECT_EQ(Left().List(2), "frame=2");
    // The last row is selected so that the list opens at the newest line. The index is 2 because
    // the noise line was dropped before the rows were numbered.
    EXPECT_EQ(Left().ListIndex(), 2);
    EXPECT_EQ(Left().ItemHeight(), 30);
    EXPECT_EQ(Left().TitleWidth(), 160);
    // The title is taken from the clock at the time of the show, so its length of 20 is compared
    // and not its text.
    EXPECT_EQ(Left().TitleText(0).size(), std::string("2024-03-05, 14-07-31").size());
    const char* tags[] = {"cancelprocess", "copylog", "cancel"};
    const char* captions[] = {"开始转换", "复制", "关闭"};
    const int lefts[] = {30, 30 + 640 - 360 - 6, 30 + 640 - 180};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view.buttons[i].Tag, tags[i]);
        EXPECT_EQ(view.buttons[i].Caption, captions[i]);
        EXPECT_EQ(view.buttons[i].Left, lefts[i]);
        EXPECT_EQ(view.buttons[i].Top, 445);
        EXPECT_EQ(view.buttons[i].Width, 180);
        EXPECT_TRUE(view.buttons[i].Visible);
    }
    EXPECT_EQ(panel->ButtonCount(), 3);
}

TEST_F(LogPageTest, DuringARunOrWithABlankBufferTheListStartsEmpty) {
    view.console = "frame=1\r\nframe=2\r\n";
    // The buffer holds two lines that would qualify, so it is the running conversion alone that
    // keeps the list empty here.
    view.processing = true;
    panel->ShowInfo(11);
    EXPECT_EQ(Left().ListCount(), 0);
    EXPECT_TRUE(view.buttons[2].Visible);
    // Page 11 has to be closed, or the second request for it would be ignored and the old empty
    // list would be checked again.
    panel->ShowInfo(0);
    view.processing = false;
    view.console = "  \r\n ";
    panel->ShowInfo(11);
    EXPECT_EQ(Left().ListCount(), 0);
    EXPECT_EQ(panel->ButtonCount(), 3);
}

}  // namespace

#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"

namespace {

TEST_F(MediaPageTest, AClipProbedByTheInstalledToolOffersItsSecondAudioStream) {
    // The test depends on a program of the machine, so without it the test is skipped instead of
    // failing.
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("two audio.mkv");
    vyx::testing::ClipSpec spec;
    spec.seconds = 0.5;
    spec.audioStreams = 2;
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    vyx::engine::FFmpegX probe;
    // The probe needs the tool's path and the file name before StreamInfo is read.
    probe.SetCore("/usr/bin/ffmpeg");
    probe.SetFilename(clip);
    view.engineFile = clip;
    view.streamInfo = probe.StreamInfo();
    AddTask(clip);
    panel->ShowInfo(5);
    // At least the file row, one video row and two audio rows. The engine's text is printed on
    // failure because its form depends on the installed tool.
    ASSERT_GE(Left().ListCount(), 4) << view.streamInfo;
    EXPECT_EQ(Left().List(0), "two audio.mkv");
    const int video = RowOf("mediainfo1");
    // Row 0 is the file, so a found stream has an index above 0.
    ASSERT_GT(video, 0) << view.streamInfo;
    const int secondAudio = Left().ListCount() - 1;
    // The last two rows must both be audio before the click. Otherwise a different order of
    // streams would surface later as a puzzling wrong tag.
    ASSERT_EQ(Left().ListKey(secondAudio), "mediainfo2") << view.streamInfo;
    ASSERT_EQ(Left().ListKey(secondAudio - 1), "mediainfo2") << view.streamInfo;
    info::MediaInfoListMouseUp(view, 2, secondAudio, chooser);
    ASSERT_EQ(disabled.size(), 1u) << Left().List(secondAudio);
    EXPECT_EQ(disabled[0], std::vector<bool>{false});
    // The same option as in the written example, which shows that the numbers in the tool's real
    // output pass the simple form of digit, dot, digit.
    EXPECT_EQ(Tasks().Tag2Comment(0), "-map 0.2:0.1");
    EXPECT_EQ(Tasks().Tag2Text(0), "音频流: 0.2");
    // One video stream: offered disabled.
    info::MediaInfoListMouseUp(view, 2, video, chooser);
    ASSERT_EQ(disabled.size(), 2u) << Left().List(video);
    EXPECT_EQ(disabled[1], std::vector<bool>{true});
}

}  // namespace
