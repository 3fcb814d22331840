// The format reset, preset files turned into options, and the task list saved
// and loaded from the File menu.
#include <filesystem>
#include <fstream>

#include "panels/settings/format_defaults.h"
#include "panels/settings/settings_commands.h"
#include "platform/files/whole_file.h"
#include "recording_view.h"

namespace {

namespace fs = std::filesystem;
using settings_test::ViewTest;

// Filled with a marker before a reset, so that a key the reset skips still holds the marker
// afterwards.
const char* const kResetKeys[] = {"VideoCodec",    "VideoSize",    "VideoBitrate", "VideoFrame",
                                  "VideoAspect",   "VideoPadBorder", "AudioCodec", "AudioBitrate",
                                  "AudioSample",   "AudioChannels", "FileSuffix",  "AdditionalScripts",
                                  "AdditionalPass1Scripts"};

class FormatResetTest : public ViewTest {
protected:
    void StoreAll(const std::string& v) {
        for (const char* k : kResetKeys) Store(k, v);
        // Deliberately outside the list above: it shows that a reset leaves other settings alone.
        Store("Deinterlace", v);
    }
};

// No answer is queued, and the reset still goes through, so an unscripted question counts as
// agreement in these tests.
TEST_F(FormatResetTest, WritesTheFormatsDefaultsAfterAsking) {
    StoreAll("x");
    view.outputCaption = "DIVX";
    modCore::ResetSetting(view, true);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"已手工更改输出格式，是否将所有视频、音频相关基本设置还原到默认值？"});
    EXPECT_EQ(boxes[0].second, 4u + 32 + 256);
    // The caption "DIVX" is looked up as "divx". Expected values come from the same function with
    // the view's codecs, so the test checks that they are stored, not what they are.
    const auto d = modCore::GetFormatDefaults("divx", view.codecs);
    EXPECT_EQ(Stored("VideoCodec"), d.VideoCodec);
    EXPECT_EQ(Stored("VideoFrame"), d.FrameRate);
    EXPECT_EQ(Stored("AudioChannels"), d.AudioChannels);
    // Aspect and suffix are emptied, not left as they were, so choices made for the previous
    // format do not carry over.
    EXPECT_EQ(Stored("VideoAspect"), "");
    EXPECT_EQ(Stored("FileSuffix"), "");
    EXPECT_EQ(Stored("AdditionalScripts"), d.VideoOptions);
    EXPECT_EQ(Stored("AdditionalPass1Scripts"), d.VideoOptions2);
    EXPECT_EQ(Stored("Deinterlace"), "x") << "other settings stay";
    EXPECT_EQ(view.Count("AddInfo 注意 | 基本设置被重设"), 1);
}

TEST_F(FormatResetTest, MencoderRouteEmptiesTheOptionStrings) {
    StoreAll("x");
    view.outputCaption = "DIVX/ME";
    // With false as the second argument the reset does not ask, which the empty box list confirms.
    modCore::ResetSetting(view, false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Stored("VideoCodec"), modCore::GetFormatDefaults("divx", view.codecs).VideoCodec);
    EXPECT_EQ(Stored("AdditionalScripts"), "");
    EXPECT_EQ(Stored("AdditionalPass1Scripts"), "");
    // Only the upper-case "/ME" empties them; the name is cut at "/me" in any case.
    StoreAll("x");
    view.outputCaption = "mkv/me";
    modCore::ResetSetting(view, false);
    EXPECT_EQ(Stored("AdditionalScripts"), modCore::GetFormatDefaults("mkv", view.codecs).VideoOptions);
}

// Three separate reasons to leave the store alone: a picture format, a No, and a view that has not
// finished loading.
TEST_F(FormatResetTest, NothingForPicturesForNoOrDuringTheLoad) {
    StoreAll("x");
    const std::string before = StoreFileBytes();
    for (const char* picture : {"JPG", "png", "Tiff"}) {
        view.outputCaption = picture;
        modCore::ResetSetting(view, true);
    }
    view.outputCaption = "MP4";
    // 7 is the answer No. It is set after the pictures, which must return before they ask; a
    // question from one of them would raise the box count above 1.
    answers = {7};
    modCore::ResetSetting(view, true);
    // The No is used up by now, so a question asked here would be taken as agreed and the changed
    // store would show it.
    view.loadOver = false;
    modCore::ResetSetting(view, true);
    EXPECT_EQ(boxes.size(), 1u) << "only the No was asked";
    EXPECT_EQ(StoreFileBytes(), before);
    EXPECT_EQ(view.Count("AddInfo 注意 | 基本设置被重设"), 0);
}

TEST_F(FormatResetTest, RefillsTheQuickRows) {
    // The default of ShowSetting is "设置窗口", so the quick rows in the main window need the other
    // choice to be stored first.
    Store("ShowSetting", "主界面");
    view.outputCaption = "MP4";
    modCore::ResetSetting(view, false);
    auto& side = *view.lists[2];
    // Compares the list with the store, so it fails if the reset writes new values but leaves the
    // old rows on display.
    EXPECT_EQ(side.ListFromKey("VideoFrame"), Stored("VideoFrame"));
}

// A line is split at its first "=" only, so "x264opts=ref=3:bframes=2" keeps the second one. The
// "=" turns into a blank and blanks around it stay, which gives "-key   value" three of them. The
// lines here without "=" get no dash in front. Leading spaces before a comment sign are skipped
// but a tab is not, so that line survives as text.
TEST(PresetOptions, LinesBecomeOptions) {
    const std::pair<std::string, std::string> cases[] = {
        {"coder=1\n# comment\n\nflags=+loop\nbf=3\n", "-coder 1 -flags +loop -bf 3"},
        {"flags2=-wpred-dct8x8", "-flags2 -wpred-dct8x8"},
        {"chromaoffset=-2", "-chromaoffset -2"},
        {"x264opts=ref=3:bframes=2", "-x264opts ref=3:bframes=2"},
        {"partitions=-parti8x8-parti4x4", "-partitions -parti8x8-parti4x4"},
        {"key = value", "-key   value"},
        {"-threads 0", "+threads 0"},
        {"   # blanks then a comment\n\t# a tab is kept", "\t# a tab is kept"},
        {"; semicolon\n/ slash\n// two slashes\nbf=1", "-bf 1"},
        {"a=1\r\nb=2\rc=3\nd=4", "-a 1 -b 2 -c 3 -d 4"},
        {"\xEF\xBB\xBF" "coder=1\nbf=2", "-coder 1 -bf 2"},
        {"\xEF\xBB\xBF# first line a comment\nbf=2", "-bf 2"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "bf=2", "-bf 2"},
        {"\xEF\xBB\xBF" "a=\xC4", "-a \xEF\xBF\xBD"},  // a marked file is UTF-8, bad bytes replaced
        {"name=\xB2\xE2\xCA\xD4", "-name 测试"},  // GBK
        {"", ""},
        {"# only\n; comments\n\n   \n", ""},
        {std::string("bf=1\0\x01\x02", 7), ""},  // binary
    };
    for (const auto& [bytes, options] : cases)
        EXPECT_EQ(modCore::PresetBytesToOptions(bytes), options) << bytes;
    // One byte over the limit gives no options at all instead of a shortened text.
    EXPECT_EQ(modCore::PresetBytesToOptions(std::string(modCore::kMaxPresetBytes + 1, 'a')), "");
}

class PresetImportTest : public ViewTest {};

// Importing does not apply the options. It leaves them in PendingPresetText and makes a single
// ShowInfo call to the view.
TEST_F(PresetImportTest, OptionsWaitForThePresetPage) {
    std::ofstream(home_.file("a.ffpreset"), std::ios::binary) << "coder=1\r\nbf=3\r\n";
    modCore::ImportPresetFile(view, home_.file("a.ffpreset"));
    EXPECT_EQ(modMain::Program().PendingPresetText, "-coder 1 -bf 3");
    EXPECT_EQ(view.calls, std::vector<std::string>{"ShowInfo 16 -1 1 1"});

    // Clearing the record lets the empty check below cover just the three imports that follow.
    view.calls.clear();
    std::ofstream(home_.file("c.ffpreset"), std::ios::binary) << "# nothing\n";
    modCore::ImportPresetFile(view, home_.file("c.ffpreset"));
    modCore::ImportPresetFile(view, home_.file("missing.ffpreset"));
    modCore::ImportPresetFile(view, home_.file(""));
    EXPECT_TRUE(view.calls.empty());
    // The text from the first import is gone, so an import without options does not leave older
    // ones waiting.
    EXPECT_EQ(modMain::Program().PendingPresetText, "");
    EXPECT_TRUE(boxes.empty());
}

class TaskListMenuTest : public ViewTest {
protected:
    // The visible text is only the file name; the full path goes into TextPath, which is what
    // PathFromIndex is checked against later.
    void AddTask(const std::string& path) {
        vyx::controls::AddItemArgs a;
        a.Text = fs::path(path).filename().string();
        a.TextPath = path;
        a.TextOther = "|||";
        view.lists[1]->AddItem(a);
    }
};

TEST_F(TaskListMenuTest, SaveAsksBeforeReplacingAndNoKeepsTheOldFile) {
    auto& tasks = *view.lists[1];
    AddTask("/m/a.mp4");
    const std::string path = home_.file("list.ini");
    // Dialog answers are queued before the click, because the command runs its dialog within that
    // call. Each further dialog needs its own answer.
    desktop.AnswerSave(path);
    modCore::mnuTask_Click(view, 0);
    EXPECT_TRUE(boxes.empty()) << "a new file needs no question";
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_EQ(desktop.saveRequests[0].defaultExtension, "ini");
    // The dialog's own overwrite prompt is off because the command asks the question itself; with
    // both, the user would be asked twice.
    EXPECT_FALSE(desktop.saveRequests[0].overwritePrompt);
    // A file that cannot be read becomes an empty text, so the search below fails cleanly instead
    // of using an empty optional.
    const std::string first = vyx::platform::files::ReadFileBytes(path).value_or("");
    EXPECT_NE(first.find("/m/a.mp4"), std::string::npos);

    AddTask("/m/b.mp4");
    desktop.AnswerSave(path);
    answers = {7};
    modCore::mnuTask_Click(view, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否覆盖已经存在的文件？"});
    EXPECT_EQ(boxes[0].second, 4u + 32 + 256);
    // After the No, the file must match byte for byte, so the question has to come before the file
    // is opened for writing.
    EXPECT_EQ(vyx::platform::files::ReadFileBytes(path).value_or(""), first);

    // No answer is queued this time, so the question is taken as agreed and the second task
    // reaches the file.
    desktop.AnswerSave(path);
    modCore::mnuTask_Click(view, 0);
    EXPECT_NE(vyx::platform::files::ReadFileBytes(path).value_or("").find("/m/b.mp4"), std::string::npos);

    tasks.Clear();
    AddTask("/m/z.mp4");
    desktop.AnswerOpen(std::vector<std::string>{path});
    modCore::mnuTask_Click(view, 1);
    // One task in the list plus two from the file make 3, in the order z, a, b. The assertion
    // stops the test before index 2 is read from a shorter list.
    ASSERT_EQ(tasks.ListCount(), 3) << "loaded tasks are appended";
    EXPECT_EQ(tasks.PathFromIndex(0), "/m/z.mp4");
    EXPECT_EQ(tasks.PathFromIndex(2), "/m/b.mp4");
}

TEST_F(TaskListMenuTest, CancelAndMissingFilesDoNothing) {
    AddTask("/m/a.mp4");
    // An empty optional stands for a cancelled dialog.
    desktop.AnswerSave(std::nullopt);
    modCore::mnuTask_Click(view, 0);
    desktop.AnswerOpen(std::vector<std::string>{home_.file("missing.ini")});
    modCore::mnuTask_Click(view, 1);
    modCore::mnuTask_Click(view, 2);
    // Still one task: the missing file neither adds entries nor clears the list, and index 2
    // leaves it alone too.
    EXPECT_EQ(view.lists[1]->ListCount(), 1);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
