// The karaoke video job: its size and output name, what it hands the script
// writer, its parts, the flip with the overlay script, and a real run on
// generated pictures, music and lyrics, where the tool meets a script that
// this system cannot read without AviSynth.
#include <fstream>

#include "app/file_routines.h"
#include "mainwindow/taskrun/karaoke_job.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using vyx::taskrun::KaraokeOutputName;
using vyx::taskrun::KaraokeVideoSizeOf;

// A file that cannot be opened gives an empty string, because reading from the failed stream ends
// at once. The script.empty() check in the real run therefore also catches a script that was
// absent when the tool started.
std::string Bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(KaraokeVideoSize, SizesAndOutputNames) {
    // Text that gives no usable size falls back to 320x240, and the output name then carries the
    // raw text in brackets; the empty text has nothing to add, so no brackets. A usable size keeps
    // its own text in the name even where the numbers differ: 1280.5x720 is read as 1280 by 720
    // but stays MV_1280.5x720.
    struct Row {
        const char* videoSize;
        int width, height;
        const char* name;
    } rows[] = {
        {"640x480", 640, 480, "MV_640x480"},
        {"", 320, 240, "MV_320x240"},
        {"50%", 320, 240, "MV_320x240[50%]"},
        {"720x576x2", 720, 576, "MV_720x576x2"},  // a third part is not read
        {"1280.5x720", 1280, 720, "MV_1280.5x720"},
        {"axb", 320, 240, "MV_320x240[axb]"},
        {"640x", 320, 240, "MV_320x240[640x]"},
        {"0x480", 320, 240, "MV_320x240[0x480]"},   // no picture of no width
        {"-640x480", 320, 240, "MV_320x240[-640x480]"},
    };
    for (const Row& r : rows) {
        const auto size = KaraokeVideoSizeOf(r.videoSize);
        EXPECT_EQ(size.width, r.width) << r.videoSize;
        EXPECT_EQ(size.height, r.height) << r.videoSize;
        EXPECT_EQ(KaraokeOutputName(r.videoSize), r.name);
    }
}

class Karaoke : public TaskRunTest {
protected:
    void SetUp() override {
        TaskRunTest::SetUp();
        UseVariant(modMain::KaraokeVariant);
        auto& p = modMain::Program();
        // The three work files get fixed names in the test's own directory, so a test can compare
        // the writer's arguments with them and look for the files during and after a run.
        p.KaraokeScriptFile = dir.file("vyxk1.avs");
        p.KaraokeWorkFile = dir.file("vyxk2.tmp");
        p.KaraokeCaptionFile = dir.file("vyxk3.ssa");
        p.ToolPaths.VSFilterPath = dir.file("tools/VSFilter.dll");
        p.ToolPaths.PictureShowPath = dir.file("tools/PictureShow.dll");
        Put("ConvertFinished", "无");
        Put("KTVMusicFileName", "/m/song.mp3");
        Put("KTVSubtitleFileName", "/m/song.lrc");
        fake.state.Core = "/usr/bin/ffmpeg";
    }
    // Appends to the list, so repeated calls build it up in call order.
    void AddTasks(std::initializer_list<std::string> paths) {
        for (const auto& p : paths) taskList->AddItem({.ListKey = "", .Text = p, .TextOther = "", .TextPath = p});
    }
    // The job's calls of part `part`: from its suffix (three calls before
    // the writer) to its start.
    std::vector<std::string> PartCalls(int part) const {
        // Starts at -1 so that the first writer call counts as part 0.
        int seen = -1;
        for (std::size_t i = 0; i < fake.calls.size(); ++i) {
            // The order of the conditions matters: ++seen is reached for writer calls alone, so
            // other calls do not shift the part number. The last condition keeps i - 3 below from
            // wrapping round, as the index is unsigned.
            if (fake.calls[i].rfind("WriteKtvAvsScript", 0) != 0 || ++seen != part || i < 3) continue;
            std::vector<std::string> out;
            for (std::size_t k = i - 3; k < fake.calls.size(); ++k) {
                out.push_back(fake.calls[k]);
                // The start call itself belongs to the result. If no start follows the writer, the
                // result runs to the end of the recorded calls.
                if (fake.calls[k] == "StartProcess") break;
            }
            return out;
        }
        return {};
    }
};

TEST_F(Karaoke, OneJobForTheWholeListWithEveryArgumentOfTheWriter) {
    AddTasks({"/p/a.jpg", "/p/b.png", "/v/c.mp4"});
    Put("VideoSize", "640x480");
    fake.state.Duration = 12.5f;
    run->RunTaskList("mp4");

    // Three tasks give one script. This has to be an ASSERT, since the next line takes element 0.
    ASSERT_EQ(fake.karaokeScripts.size(), 1u);
    const auto& a = fake.karaokeScripts[0];
    const auto& p = modMain::Program();
    // Empty even though the third task is an mp4: that path travels in taskPaths with the
    // pictures.
    EXPECT_EQ(a.videoFile, "");
    EXPECT_EQ(a.musicFile, "/m/song.mp3");
    EXPECT_EQ(a.lyricsFile, "/m/song.lrc");
    EXPECT_EQ(a.scriptFile, p.KaraokeScriptFile);
    EXPECT_EQ(a.pictureListFile, p.KaraokeWorkFile);
    EXPECT_EQ(a.lyricsSsaFile, p.KaraokeCaptionFile);
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(a.height, 480);
    EXPECT_EQ(a.pictureSeconds, 4);
    EXPECT_EQ(a.transitionSeconds, 3);
    EXPECT_FALSE(a.fitToMusic);
    EXPECT_EQ(a.lengthSeconds, 12);  // halves go to the even neighbour
    EXPECT_EQ(a.vsFilterPath, p.ToolPaths.VSFilterPath);
    EXPECT_EQ(a.pictureShowPath, p.ToolPaths.PictureShowPath);
    EXPECT_EQ(a.taskPaths, (std::vector<std::string>{"/p/a.jpg", "/p/b.png", "/v/c.mp4"}));

    // The source of the job is the script; the music was the transfer's.
    EXPECT_EQ(PartCalls(0),
              (std::vector<std::string>{"SetFileNameAddStringAfter=", "SetTimeStartPoint=0", "SetTimeEndPoint=0",
                                        "WriteKtvAvsScript " + p.KaraokeScriptFile + " 640x480 12",
                                        "SetCustomFileName=MV_640x480", "SetFilename=" + p.KaraokeScriptFile,
                                        "SetForceFormat=mp4", "SetRefresh=True", "StartProcess"}));
    // One start for three tasks, where a job for each task would give three.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "StartProcess"), 1);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetFilename=/m/song.mp3"), 1);
}

TEST_F(Karaoke, TwoPartsRunTheSameScriptWithTheirSuffixesAndPoints) {
    AddTasks({"/p/a.jpg", "/p/b.jpg"});
    Put("SplitPart", "2");
    fake.state.Duration = 13.5f;
    // The script probe finds nothing: the second part still gets the music's length.
    fake.onStart = [](vyx::engine::FakeEngine& e) { e.state.Duration = 0; };
    run->RunTaskList("mp4");

    ASSERT_EQ(fake.karaokeScripts.size(), 2u);
    for (const auto& a : fake.karaokeScripts) {
        // 13.5 goes up to 14 while 12.5 in the test above goes down to 12. The pair tells rounding
        // to even from plain truncation, which would give 13 here, and from rounding halves up,
        // which would give 13 there.
        EXPECT_EQ(a.lengthSeconds, 14);
        // This test sets no VideoSize, so the job uses the same 320x240 as the empty row of the
        // size table.
        EXPECT_EQ(a.width, 320);
        EXPECT_EQ(a.height, 240);
    }
    const auto part2 = PartCalls(1);
    ASSERT_GE(part2.size(), 3u);
    EXPECT_EQ(part2[0], "SetFileNameAddStringAfter=_2");
    // The points come from the unrounded length: 13.5 / 2 = 6.75 is where the second part begins,
    // and it ends at 13.5, although the script itself is written for 14 seconds.
    EXPECT_EQ(part2[1], "SetTimeStartPoint=6.75");
    EXPECT_EQ(part2[2], "SetTimeEndPoint=13.5");
    EXPECT_EQ(PartCalls(0)[0], "SetFileNameAddStringAfter=_1");
    // The custom name holds no part number, so the suffix is what tells the outputs of the two
    // parts apart.
    EXPECT_NE(std::find(part2.begin(), part2.end(), "SetCustomFileName=MV_320x240"), part2.end());
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "StartProcess"), 2);
}

TEST_F(Karaoke, TheFlipIsSetOnlyWithTheOverlayScript) {
    AddTasks({"/p/a.jpg"});
    for (bool avs : {false, true}) {
        // Without this, the search in the second round would also see the calls of the first.
        fake.calls.clear();
        fake.state.AVSEnabled = avs;
        // KaraokeVideoTask is called directly here, not through RunTaskList, so the test has to
        // supply the plan and the part index itself.
        run->Plan = vyx::taskrun::MakeSplitPlan("|||", 10, {});
        run->PartIndex = 0;
        run->KaraokeVideoTask();
        const bool flipped = std::find(fake.calls.begin(), fake.calls.end(), "SetAVSFlip=2") != fake.calls.end();
        EXPECT_EQ(flipped, avs);
    }
}

TEST_F(Karaoke, AScriptThatCannotBeWrittenStartsNoTool) {
    AddTasks({"/p/a.jpg"});
    fake.onKaraokeScript = [](vyx::engine::FakeEngine& e, const auto&) {
        e.Report(vyx::engine::Error, "路径含有引号或换行, 不能写入 AviSynth 脚本: x");
        return false;
    };
    run->RunTaskList("mp4");
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "StartProcess"), 0);
    ASSERT_FALSE(InfoTexts().empty());
    EXPECT_EQ(InfoTexts().back(), "发生错误");
    EXPECT_EQ(infoList->ListComment(infoList->ListCount() - 1), "路径含有引号或换行, 不能写入 AviSynth 脚本: x");
    const auto lines = InfoTexts();
    // The writer's report and its false return are two signs of one failure, and they must add one
    // error line, not two.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "发生错误"), 1);

    // A writer that fails without a word: the job says it.
    infoList->Clear();
    // The list was cleared first so that the comparison below sees this run's lines alone. The
    // recorded calls were not, so the count of starts covers both runs.
    fake.onKaraokeScript = [](vyx::engine::FakeEngine&, const auto&) { return false; };
    run->RunTaskList("mp4");
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "StartProcess"), 0);
    ASSERT_EQ(InfoTexts(), (std::vector<std::string>{"发生错误"}));
    EXPECT_EQ(infoList->ListComment(0), "无法写入 AviSynth 脚本: " + modMain::Program().KaraokeScriptFile);
}

// The real engine writes the script, its picture list and the lyrics; the
// installed ffmpeg cannot read an AviSynth script, so the job ends in the
// engine's error and leaves no output.
class KaraokeRun : public Karaoke {
protected:
    vyx::engine::FFmpegX* engine = nullptr;
    void SetUp() override {
        Karaoke::SetUp();
        // The skip leaves SetUp at once and the test body does not run, so engine stays null in
        // that case.
        if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
        engine = &RealEngine();
        // The main window's load gives the engine its core; picture tasks do not.
        engine->SetCore("/usr/bin/ffmpeg");
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("in"), dir.file("out")});
        // The window field and the stored setting get the same folder, both with the closing
        // slash.
        window.fields[3] = dir.file("out") + "/";
        Put("OutputFolder", dir.file("out") + "/");
    }
    std::string Picture(const std::string& name) {
        const std::string path = dir.file("in/" + name);
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // string. A failed picture is therefore recorded, and its task is still added.
        EXPECT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                          "testsrc=size=160x120", "-frames:v", "1", path}),
                  0);
        AddTasks({path});
        return path;
    }
};

TEST_F(KaraokeRun, TheScriptIsWrittenAndTheToolReportsAnError) {
    const std::string a = Picture("a.png"), b = Picture("b.jpg");
    const std::string music = dir.file("in/song.mp3");
    ASSERT_TRUE(vyx::testing::MakeClip(music, {.seconds = 3, .video = false}));
    const std::string lyrics = dir.file("in/song.srt");
    // The temporary stream closes at the end of this statement, so the lyrics are on disk before
    // the run reads them.
    std::ofstream(lyrics) << "1\r\n00:00:00,500 --> 00:00:02,000\r\n第一句\r\n\r\n";
    Put("KTVMusicFileName", music);
    Put("KTVSubtitleFileName", lyrics);
    Put("VideoSize", "320x180");
    const auto& p = modMain::Program();
    // The end of the run deletes the work files: read them as the tool starts.
    std::string script, list, ssa;
    std::vector<std::string> statuses;
    engine->StatusChange.Connect([&](int s, const std::string& t) {
        statuses.push_back(std::to_string(s) + ":" + t);
        // Other statuses are only logged. Were Starting reported again, the strings would hold the
        // files as they stood at the last start.
        if (s != vyx::engine::Starting) return;
        script = Bytes(p.KaraokeScriptFile);
        list = Bytes(p.KaraokeWorkFile);
        ssa = Bytes(p.KaraokeCaptionFile);
    });
    run->RunTaskList("mp4");

    ASSERT_FALSE(script.empty()) << testing::PrintToString(statuses) << testing::PrintToString(InfoTexts());
    EXPECT_NE(script.find("LoadPlugin(\"" + p.ToolPaths.PictureShowPath + "\")"), std::string::npos) << script;
    // The 4 and 3 seconds seen in the fake writer's arguments appear here as 4000 and 3000
    // milliseconds, followed by the size from VideoSize.
    EXPECT_NE(script.find("EffectPicSource(\"" + p.KaraokeWorkFile + "\", 4000, 3000, 320, 180, 33)"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("DirectShowSource(\"" + music + "\""), std::string::npos) << script;
    EXPECT_NE(script.find("TextSub(\"" + p.KaraokeCaptionFile + "\")"), std::string::npos) << script;
    EXPECT_NE(script.find("FlipVertical()"), std::string::npos);  // no overlay script here
    // rfind with position 0 tests for a prefix: the list opens with the number of pictures, 2, on
    // a line of its own.
    EXPECT_EQ(list.rfind("2\r\n", 0), 0u) << list;
    EXPECT_NE(list.find(a), std::string::npos);
    EXPECT_NE(list.find(b), std::string::npos);
    EXPECT_NE(ssa.find("第一句"), std::string::npos);
    for (const std::string* f : {&p.KaraokeScriptFile, &p.KaraokeWorkFile, &p.KaraokeCaptionFile})
        EXPECT_FALSE(modMain::FileExists(*f)) << *f;

    // One start line, the tool's: the lyrics conversion inside the writer is no job.
    const auto lines = InfoTexts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "正在启动任务"), 1) << testing::PrintToString(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "发生错误"), lines.end()) << testing::PrintToString(lines);
    for (const auto& l : lines) EXPECT_EQ(l.rfind("完成 | ", 0), std::string::npos) << l;
    // A run's output list begins with an empty entry, so this is a list without any output.
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{""}));
    EXPECT_FALSE(engine->Processing());
}

TEST_F(KaraokeRun, AQuoteInTheMusicNameIsRefusedInChineseAndRunsNothing) {
    Picture("a.png");
    // The file really exists under this name, and the lyrics are set to empty below, so neither a
    // missing song nor the fixture's lyrics path can be the cause of the refusal.
    const std::string music = dir.file("in/say \"hi\".mp3");
    ASSERT_TRUE(vyx::testing::MakeClip(music, {.seconds = 2, .video = false}));
    Put("KTVMusicFileName", music);
    Put("KTVSubtitleFileName", "");
    std::vector<int> statuses;
    engine->StatusChange.Connect([&](int s, const std::string&) { statuses.push_back(s); });
    run->RunTaskList("mp4");
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0), 0);  // no job started
    ASSERT_GT(infoList->ListCount(), 0);
    const int last = infoList->ListCount() - 1;
    EXPECT_EQ(infoList->List(last), "发生错误");
    // Only the fixed part of the message is looked for, as the rest may vary with the path.
    EXPECT_NE(infoList->ListComment(last).find("不能写入 AviSynth 脚本"), std::string::npos);
    EXPECT_FALSE(modMain::FileExists(modMain::Program().KaraokeScriptFile));
}

}  // namespace
}  // namespace taskruntest
