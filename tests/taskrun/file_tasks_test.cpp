// Copy, move, picture and subtitle tasks: what is copied where and when it
// counts as done, the pause and cancel of a copy, the output names of
// pictures and subtitles and the converters' arguments.
#include <sys/stat.h>

#include <fstream>

#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "mainwindow/taskrun/file_tasks.h"
#include "platform/draw/picture.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using vyx::taskrun::SubtitleEncodingCode;
using vyx::taskrun::TaskOutputPath;

// The path is built from the folder, the text before, the source's bare name, the text after and
// the ending in upper case. An empty folder stands for the source's own, and "/e/out" gets its
// missing slash. Just the last ending is replaced: "a.b.ass" gives "a.b.SRT". Slashes inside the
// two added texts are dropped, so "../" + "x" + "/y" becomes "..xy".
TEST(FileTaskNames, OutputPathsOfPicturesAndSubtitles) {
    const struct {
        const char* folder;
        const char* source;
        const char* before;
        const char* after;
        const char* ext;
        const char* path;
    } table[] = {
        {"/e/out/", "/d/pic/a.png", "", "", "jpg", "/e/out/a.JPG"},
        {"", "/d/pic/a.png", "", "", "jpg", "/d/pic/a.JPG"},
        {"", "/d/p/x.bmp", "new_", "_s", "png", "/d/p/new_x_s.PNG"},
        {"/e/out", "/d/s/a.b.ass", "", "", "srt", "/e/out/a.b.SRT"},
        {"/e/out/.MISC/", "/d/p/x.jpg", "", "", "THM", "/e/out/.MISC/x.THM"},
        {"/e/out/", "/d/p/x.jpg", "../", "/y", "jpg", "/e/out/..xy.JPG"},  // names never leave the folder
    };
    for (const auto& r : table)
        EXPECT_EQ(TaskOutputPath(r.folder, r.source, r.before, r.after, r.ext), r.path) << r.source;
}

// The words are matched exactly, case included: "utf8" is not "UTF8" and falls to 0, the same code
// as "ANSI" and an empty setting. A misspelt word therefore gives no error, just code 0.
TEST(FileTaskNames, SubtitleEncodingWords) {
    const std::pair<const char*, int> table[] = {
        {"UTF8", 1}, {"Unicode", 2}, {"Unicode big endian", 3}, {"ANSI", 0}, {"utf8", 0}, {"", 0}};
    for (const auto& [word, code] : table) EXPECT_EQ(SubtitleEncodingCode(word), code) << word;
}

// Runs real copies inside the test's own folder. What a test must control is replaced: the free
// space comes from a member, and the wait of a paused copy returns at once.
class CopyTasks : public TaskRunTest {
protected:
    std::vector<std::string> asked;  // folders whose free space was asked
    // 2^40 bytes, far above any file made here, so space runs out just in the test that lowers it.
    std::uint64_t free = 1ull << 40;
    void SetUp() override {
        TaskRunTest::SetUp();
        Put("ConvertFinished", "无");
        // The member is read when the task asks, not when the function is set, so a test may still
        // change it after SetUp. Each question is recorded, which lets tests check both the folder
        // and the number of questions.
        run->FreeSpace = [this](const std::string& folder) {
            asked.push_back(folder);
            return free;
        };
        // The small block splits even these little files: 100000 bytes make 25 blocks, so there
        // are points in mid-copy at which a test can step in.
        modCopy::SetCopyEnvironment({.view = nullptr, .pumpMessages = {}, .sleep = [](int) {}, .blockSize = 4096});
    }
    // The copy environment belongs to modCopy and not to this object, so it would outlive the
    // test. It has to be reset here because a test may have set a sleep function that refers to
    // its local variables, which are gone by now.
    void TearDown() override {
        modCopy::SetCopyEnvironment({});
        TaskRunTest::TearDown();
    }
    void AddTask(const std::string& p) { taskList->AddItem({.ListKey = "", .Text = p, .TextOther = "", .TextPath = p}); }
    // Reads in binary mode, so the comparison sees the bytes as they lie on the disk.
    static std::string Read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CopyTasks, ACopyGoesIntoTheFolderUnderAFreeName) {
    const std::string src = MakeFile("in/a.mp4", 5000);
    // With the same name and size already in place, a check of the wanted name and its size alone
    // would take this older file for the finished copy. The task has to pick "a(1).mp4" and report
    // that name.
    MakeFile("out/a.mp4", 5000);  // an older file of the same size
    window.fields[3] = dir.file("out") + "/";
    AddTask(src);
    run->RunTaskList("copyto");
    const std::string copy = dir.file("out/a(1).mp4");
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"完成 | " + copy}));
    // Start and end are equal because the test's clock does not move during the run.
    EXPECT_EQ(infoList->ListComment(0), "09:05:07 - 09:05:07");
    // The list starts with an empty entry that stands there even when nothing was written, so the
    // first real output is at index 1.
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{"", copy}));
    EXPECT_EQ(Read(copy), std::string(5000, 'x'));
    EXPECT_EQ(asked, (std::vector<std::string>{dir.file("out") + "/"}));
    // The button gets its tag before it is shown and loses it before it is hidden. A handler that
    // asks for the tag while the button is visible thus finds the copy's.
    EXPECT_EQ(window.stop.log, (std::vector<std::string>{"tag=filecopy", "shown", "tag=", "hidden"}));
}

// The space must be larger than the file: 5000 free bytes for 5000 bytes are refused. A refused
// move has to leave its source alone, since no copy exists that could replace it.
TEST_F(CopyTasks, NoSpaceMeansNoCopyAndAnErrorLine) {
    const std::string src = MakeFile("in/a.mp4", 5000);
    free = 5000;  // exactly the size: not enough
    // Neither "out" nor the folders below it exist yet, so the question about free space has to
    // climb to the test's own folder.
    window.fields[3] = dir.file("out/new/deeper") + "/";
    AddTask(src);
    run->RunTaskList("moveto");
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"发生错误"}));
    EXPECT_EQ(infoList->ListComment(0), "磁盘空间不足  09:05:07 - 09:05:07");
    // The free space of the nearest folder that exists, never of "/".
    EXPECT_EQ(asked, (std::vector<std::string>{dir.path() + "/"}));
    EXPECT_TRUE(modMain::FileExists(src));
    // Just the empty first entry: a failed task adds no output.
    EXPECT_EQ(run->RunOutputList.size(), 1u);
}

// Two tasks in one run show that each source goes after its own copy and that the outputs are
// listed in task order. The second half covers the case in which deleting the source would destroy
// the sole copy.
TEST_F(CopyTasks, AMoveDeletesItsSourceOnlyAfterATrueCopy) {
    const std::string a = MakeFile("in/a.mp4", 3000);
    const std::string b = MakeFile("in/b.mp4", 3000);
    AddTask(a);
    AddTask(b);
    window.fields[3] = dir.file("out") + "/";
    run->RunTaskList("moveto");
    EXPECT_FALSE(modMain::FileExists(a));
    EXPECT_FALSE(modMain::FileExists(b));
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{"", dir.file("out/a.mp4"), dir.file("out/b.mp4")}));

    // The output folder is the source's own and the engine overwrites: the
    // destination is the source itself; nothing is copied, nothing deleted.
    const std::string c = MakeFile("in/c.mp4", 3000);
    taskList->Clear();
    AddTask(c);
    window.fields[3] = dir.file("in") + "/";
    // With overwriting on, no free name is looked for, so "in/" plus "c.mp4" is the source path
    // itself.
    fake.state.Overwrite = true;
    run->RunTaskList("moveto");
    EXPECT_EQ(InfoTexts().back(), "发生错误");
    // rfind with position 0 tests for a prefix; the times that follow the message are left out of
    // the comparison.
    EXPECT_EQ(infoList->ListComment(infoList->ListCount() - 1).rfind("文件复制失败", 0), 0u);
    // The content is compared and not just the existence: opening the destination for writing
    // would already have emptied the source.
    EXPECT_EQ(Read(c), std::string(3000, 'x'));
}

// Without an output folder the source's folder is used, and there the overwrite setting does not
// count: the copy still becomes "a(1).mp4". The second half gives a path that was never created
// and expects an error line.
TEST_F(CopyTasks, WithoutAnOutputFolderTheCopyStaysBesideItsSource) {
    const std::string a = MakeFile("in/a.mp4", 100);
    fake.state.Overwrite = true;  // a free name all the same: never the source
    AddTask(a);
    run->RunTaskList("copyto");
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"完成 | " + dir.file("in/a(1).mp4")}));
    EXPECT_EQ(asked, (std::vector<std::string>{dir.file("in") + "/"}));
    // A source that vanished before its task.
    taskList->Clear();
    AddTask(dir.file("in/gone.mp4"));
    run->RunTaskList("moveto");
    EXPECT_EQ(InfoTexts().back(), "发生错误");
}

TEST_F(CopyTasks, ACancelDuringTheCopyLeavesNothingAndStartsNoFurtherTask) {
    // 400000 bytes make 98 blocks of 4096, so the copy is still under way at the pump where the
    // cancel comes.
    const std::string a = MakeFile("in/a.mp4", 400000);
    const std::string b = MakeFile("in/b.mp4", 10);
    AddTask(a);
    AddTask(b);
    window.fields[3] = dir.file("out") + "/";
    host.AtPump(5, [this] {
        // The Start button pressed as Cancel.
        run->TaskLoopStop = -1;
        modCopy::CopyPauseRequested = 0;
        modCopy::CopyCancelRequested = -1;
    });
    run->RunTaskList("moveto");
    // A single line for two tasks: the second was never started, so it reports nothing and its
    // source stays.
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"已取消"}));
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{""}));
    EXPECT_TRUE(modMain::FileExists(a));
    EXPECT_TRUE(modMain::FileExists(b));
    // Passes whether or not the folder was created; what must not remain is the half-written file.
    EXPECT_FALSE(modMain::FolderExists(dir.file("out")) && modMain::FileExists(dir.file("out/a.mp4")));
}

// The pause is set at the third pump and lifted by the third sleep. Exactly three sleeps show that
// a paused copy sleeps once for each look at the flag, and that an unpaused one does not sleep at
// all.
TEST_F(CopyTasks, APausedCopyWaitsAndThenFinishes) {
    const std::string a = MakeFile("in/a.mp4", 100000);
    AddTask(a);
    window.fields[3] = dir.file("out") + "/";
    int waited = 0;
    // This replaces the whole environment from SetUp, so the small block size has to be given
    // again.
    modCopy::SetCopyEnvironment({.view = nullptr, .pumpMessages = {}, .sleep = [&](int) {
                                     if (++waited == 3) modCopy::CopyPauseRequested = 0;
                                 },
                                 .blockSize = 4096});
    host.AtPump(3, [] { modCopy::CopyPauseRequested = -1; });
    run->RunTaskList("copyto");
    EXPECT_EQ(waited, 3);
    EXPECT_EQ(InfoTexts(), (std::vector<std::string>{"完成 | " + dir.file("out/a.mp4")}));
    EXPECT_EQ(Read(dir.file("out/a.mp4")).size(), 100000u);
}

class ConverterTasks : public TaskRunTest {
protected:
    void SetUp() override {
        TaskRunTest::SetUp();
        Put("ConvertFinished", "无");
    }
    void AddTask(const std::string& p) { taskList->AddItem({.ListKey = "", .Text = p, .TextOther = "", .TextPath = p}); }
    // Gives the recorded calls that begin with the prefix, in call order. An empty result means
    // that no such call was made, which is how a refused source is checked.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : fake.calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

// The task's name decides what is written: "png" gives a PNG even with FileSuffix set to gif, and
// that setting just reaches the engine in upper case. "jpeg+thm" turns one source into two
// conversions, the picture first and then its thumbnail in the .MISC folder.
TEST_F(ConverterTasks, PicturesAndTheJpegThumbnailPair) {
    AddTask("/d/p/x.bmp");
    Put("FileNameAddStringBefore", "new_");
    Put("FileNameAddStringAfter", "_s");
    Put("FileSuffix", "gif");
    Put("ImageSize", "320x240");
    run->RunTaskList("png");
    EXPECT_EQ(Calls("SetFileNameSuffix"), (std::vector<std::string>{"SetFileNameSuffix=GIF"}));
    EXPECT_EQ(Calls("ConvertImage"),
              (std::vector<std::string>{"ConvertImage /d/p/x.bmp -> /d/p/new_x_s.PNG png [320x240] 85 24 6 0 0 True False"}));

    // The recorded calls add up over runs, so they are emptied before the next run is checked.
    fake.calls.clear();
    Put("FileNameAddStringBefore", "");
    Put("FileNameAddStringAfter", "");
    Put("FileExistsOverwrite", "是");
    // The quality is rounded to a whole number: 70.6 reaches the converter as 71. The first run,
    // for which the test sets none, used 85.
    Put("ImageQuality", "70.6");
    window.fields[3] = "/e/out/";
    taskList->Clear();
    AddTask("/d/p/x.jpg");
    run->RunTaskList("jpeg+thm");
    EXPECT_EQ(Calls("SetFileNameSuffix"), (std::vector<std::string>{"SetFileNameSuffix="}));
    // The pair has sizes of its own, at most 2048 and 150x150; the 320x240 put before the first
    // run does not show up.
    EXPECT_EQ(Calls("ConvertImage"),
              (std::vector<std::string>{"ConvertImage /d/p/x.jpg -> /e/out/x.JPG jpg [2048max] 71 24 6 0 0 True True",
                                        "ConvertImage /d/p/x.jpg -> /e/out/.MISC/x.THM jpg [150x150] 71 24 6 0 0 True True"}));

    // The picture converter reads no video: a video source is refused with
    // that cause (the real runs' table checks the text) and nothing converted.
    fake.calls.clear();
    taskList->Clear();
    AddTask("/d/p/x.mp4");
    run->RunTaskList("jpeg+thm");
    EXPECT_TRUE(Calls("ConvertImage").empty());
}

// "srt" converts the tasks one at a time, each beside its source. The merge makes one call with
// the sources in list order and names the result after the first. The time fields reach the
// converter in seconds: "00:00:01,500" is 1.5 and "00:01:00,000" is 60.
TEST_F(ConverterTasks, SubtitlesOneByOneOrMergedIntoTheFirst) {
    AddTask("/d/s/a.ass");
    AddTask("/d/s/b.srt");
    window.fields[0] = "00:00:01,500";
    window.fields[1] = "00:01:00,000";
    Put("SubtitleEncodeFormat", "ANSI");
    run->RunTaskList("srt");
    EXPECT_EQ(Calls("ConvertSubtitle"), (std::vector<std::string>{"ConvertSubtitle /d/s/a.ass -> /d/s/a.SRT",
                                                                   "ConvertSubtitle /d/s/b.srt -> /d/s/b.SRT"}));
    // The encoding is set once per task, so two tasks give two equal calls.
    EXPECT_EQ(Calls("SetSubtitleEncodeFormat"), (std::vector<std::string>(2, "SetSubtitleEncodeFormat=0")));
    const auto& o = fake.subtitleOptions.front();
    // The test sets no offset, yet -0.2 seconds are passed on. The real conversion below shows its
    // effect.
    EXPECT_DOUBLE_EQ(o.s_TimeOffset, -0.2);
    EXPECT_DOUBLE_EQ(o.s_TimeStartPoint, 1.5);
    EXPECT_DOUBLE_EQ(o.s_TimeEndPoint, 60);
    EXPECT_TRUE(o.s_Sort);
    EXPECT_FALSE(o.s_Overwrite);
    EXPECT_EQ(o.s_AddCopyRightTimeEndPoint, 10);

    fake.calls.clear();
    taskList->Clear();
    for (const char* p : {"/d/s/a.srt", "/d/s/b.srt", "/d/s/c.srt"}) AddTask(p);
    window.fields[3] = "/e/out/";
    run->RunTaskList("直接合并");
    EXPECT_EQ(Calls("ConvertSubtitle"),
              (std::vector<std::string>{"ConvertSubtitle /d/s/a.srt /d/s/b.srt /d/s/c.srt -> /e/out/a.SRT"}));
}

TEST_F(ConverterTasks, ARealSubtitleIsShiftedAndConverted) {
    vyx::engine::FFmpegX& engine = RealEngine();
    Put("ConvertFinished", "无");
    const std::string srt = dir.file("s/a.srt");
    // An ofstream creates no folders, so the folder has to be there before the file is written.
    vyx::testing::RunQuiet({"mkdir", "-p", dir.file("s")});
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before the task reads it.
    std::ofstream(srt) << "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n";
    AddTask(srt);
    run->RunTaskList("ass");
    const std::string out = dir.file("s/a.ASS");
    ASSERT_TRUE(modMain::FileExists(out)) << testing::PrintToString(InfoTexts());
    std::ifstream in(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // Both times move by -0.2 s: 1.000 becomes 0.80 and 2.000 becomes 1.80, written with the
    // one-digit hour and the hundredths of the ASS format.
    EXPECT_NE(text.find("0:00:00.80,0:00:01.80"), std::string::npos) << text;
    EXPECT_EQ(InfoTexts().back(), "完成 | " + out);
    (void)engine;
}

TEST_F(ConverterTasks, ARealPictureAndItsThumbnailPair) {
    vyx::engine::FFmpegX& engine = RealEngine();
    Put("ConvertFinished", "无");
    const std::string png = dir.file("p/big.png");
    vyx::testing::RunQuiet({"mkdir", "-p", dir.file("p")});
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    // ffmpeg's own colour source supplies the picture, one red frame of 3000x1000, so the test
    // needs no sample file.
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-f", "lavfi", "-i", "color=red:s=3000x1000", "-frames:v",
                                      "1", "-y", png}),
              0);
    AddTask(png);
    window.fields[3] = dir.file("out") + "/";
    run->RunTaskList("jpeg+thm");
    auto jpg = vyx::platform::draw::Picture::LoadFromFile(dir.file("out/big.JPG"));
    auto thm = vyx::platform::draw::Picture::LoadFromFile(dir.file("out/.MISC/big.THM"));
    // Both pictures must have loaded before their sizes are read through the pointers. The info
    // lines are printed on failure because they name the cause.
    ASSERT_TRUE(jpg && thm) << testing::PrintToString(InfoTexts());
    EXPECT_EQ(jpg->WidthPixels(), 2048);
    // The longer side is limited to 2048 and the other follows in proportion: 1000 * 2048 / 3000 =
    // 682.67, rounded to 683. The thumbnail is 150x150 even for this 3:1 picture.
    EXPECT_EQ(jpg->HeightPixels(), 683);
    EXPECT_EQ(thm->WidthPixels(), 150);
    EXPECT_EQ(thm->HeightPixels(), 150);
    (void)engine;
}

}  // namespace
}  // namespace taskruntest
