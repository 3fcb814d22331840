// Real stream-copy runs checked with ffprobe: cuts with mkvmerge and with
// ffmpeg, joins with mkvmerge, MEncoder and the built-in binary copy, the
// join of a run's outputs, and names with quotes, blanks and "+".
#include <fstream>

#include "app/file_routines.h"
#include "platform/process/capture.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

// The two default writer options strip the section wrapper and the key, so ffprobe prints a bare
// number of seconds. atof turns empty or unreadable output into 0, so a missing file fails the
// length checks instead of throwing.
double Duration(const std::string& path) {
    auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path});
    return std::atof(r.output.c_str());
}
// ffprobe prints one index a line, so the newline count is the stream count: a clip with picture
// and sound prints "0" and "1" and gives 2.
int Streams(const std::string& path) {
    auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "stream=index", "-of", "csv=p=0", path});
    return static_cast<int>(std::count(r.output.begin(), r.output.end(), '\n'));
}
std::string Bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Clip makes a source and queues it, a test runs the list, and Done reads the results back from
// the info list. The engine and the tools are real, so a test that needs a certain tool skips
// itself when that tool is absent.
class StreamCopyRun : public TaskRunTest {
protected:
    std::vector<std::string> statuses;
    void SetUp() override {
        TaskRunTest::SetUp();
        // A skip inside SetUp also keeps the test body from running. The base SetUp has to come
        // first, because TearDown still runs after a skip.
        if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) GTEST_SKIP() << "ffmpeg missing";
        Put("ConvertFinished", "无");
        // RealEngine also rebuilds `run`, so anything set on the earlier run is lost. TearDown
        // destroys this engine before `statuses` goes, which keeps the handler's captures valid.
        auto& engine = RealEngine();
        engine.StatusChange.Connect(
            [this, &engine](int s, const std::string& t) { statuses.push_back(engine.GetStatusString(s) + ":" + t); });
        vyx::testing::RunQuiet({"mkdir", "-p", dir.file("in"), dir.file("out")});
        // The output folder goes into both the window field and the stored setting, so the two
        // agree on where results land.
        window.fields[3] = dir.file("out") + "/";
        Put("OutputFolder", dir.file("out") + "/");
        auto& t = modMain::Program().ToolPaths;
        t.MkvMergePath = vyx::testing::HaveTool("mkvmerge") ? "/usr/bin/mkvmerge" : "";
        t.MEncoderPath = vyx::testing::HaveTool("mencoder") ? "/usr/bin/mencoder" : "";
    }
    // A clip with a key frame every second, so cuts fall on whole seconds.
    std::string Clip(const std::string& name, int seconds, bool task = true) {
        // The name sits behind the folder path, so even one that begins with "-" reaches ffmpeg as
        // a file and not as an option.
        const std::string path = dir.file("in/" + name);
        const std::string ext = path.substr(path.rfind('.') + 1);
        // "-t" follows both inputs, so it limits the output file, picture and sound together; the
        // generated sources have no end of their own.
        std::vector<std::string> a{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i", "sine=frequency=440",
                                   "-t", std::to_string(seconds)};
        // An mp3 has no picture, so its argument list replaces the default one; the other types
        // append to it. With 25 frames a second, "-g 25" gives the one-second key frame distance.
        if (ext == "mp3") a = {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440", "-t",
                               std::to_string(seconds), "-c:a", "libmp3lame"};
        else if (ext == "avi") a.insert(a.end(), {"-g", "25", "-c:v", "mpeg4", "-c:a", "libmp3lame"});
        else a.insert(a.end(), {"-g", "25", "-c:v", "libx264", "-c:a", "aac"});
        a.push_back(path);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(vyx::testing::RunQuiet(a), 0) << path;
        if (task) taskList->AddItem({.ListKey = "", .Text = name, .TextOther = "", .TextPath = path});
        return path;
    }
    // Keeps the order of the info list. Comparing rfind at position 0 is a starts-with test: "完成 |
    // /o/a.mkv" gives "/o/a.mkv", and lines with another beginning are dropped.
    std::vector<std::string> Done() const {
        std::vector<std::string> out;
        for (const auto& t : InfoTexts())
            if (t.rfind("完成 | ", 0) == 0) out.push_back(t.substr(std::string("完成 | ").size()));
        return out;
    }
    std::string Report() const { return testing::PrintToString(InfoTexts()) + testing::PrintToString(statuses); }
};

TEST_F(StreamCopyRun, MkvmergeCutsAnMkvInTwoParts) {
    if (!vyx::testing::HaveTool("mkvmerge")) GTEST_SKIP() << "mkvmerge missing";
    Clip("ten.mkv", 10);
    // The task carries no split data of its own, so the part count comes from this setting: 10
    // seconds in 2 parts gives 5 each.
    Put("SplitPart", "2");
    run->RunTaskList("直接剪切");
    const auto done = Done();
    ASSERT_EQ(done.size(), 2u) << Report();
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(done[i].find("_" + std::to_string(i + 1) + "."), std::string::npos);
        EXPECT_NEAR(Duration(done[i]), 5.0, 0.2) << done[i];
        EXPECT_EQ(Streams(done[i]), 2);
    }
    // mkvmerge's other numbered pieces are gone.
    EXPECT_FALSE(modMain::FileExists(dir.file("out/ten_1-001.mkv")));
}

TEST_F(StreamCopyRun, FFmpegCutsAnMp4InThreeParts) {
    modMain::Program().ToolPaths.MP4BoxPath = "";
    Clip("nine.mp4", 9);
    // The third field of the task's own split data is the part count, so 9 seconds give three
    // parts of 3.
    taskList->SetListOther(0, "||3|");
    run->RunTaskList("直接剪切");
    const auto done = Done();
    ASSERT_EQ(done.size(), 3u) << Report();
    for (const auto& f : done) {
        EXPECT_NEAR(Duration(f), 3.0, 0.2) << f;
        EXPECT_EQ(Streams(f), 2);
    }
}

TEST_F(StreamCopyRun, MkvmergeJoinsThreeMkvs) {
    if (!vyx::testing::HaveTool("mkvmerge")) GTEST_SKIP() << "mkvmerge missing";
    Clip("a.mkv", 1);
    Clip("b.mkv", 2);
    Clip("c.mkv", 1);
    run->RunTaskList("直接合并");
    const auto done = Done();
    ASSERT_EQ(done.size(), 1u) << Report();
    EXPECT_NEAR(Duration(done[0]), 4.0, 0.2);
    // Two streams, not six, show that the clips were put end to end and not side by side as extra
    // tracks.
    EXPECT_EQ(Streams(done[0]), 2);
}

TEST_F(StreamCopyRun, MEncoderJoinsTwoAvis) {
    if (!vyx::testing::HaveTool("mencoder")) GTEST_SKIP() << "mencoder missing";
    Clip("a.avi", 1);
    Clip("b.avi", 2);
    run->RunTaskList("直接合并");
    const auto done = Done();
    ASSERT_EQ(done.size(), 1u) << Report();
    EXPECT_NEAR(Duration(done[0]), 3.0, 0.25);
}

TEST_F(StreamCopyRun, TheBuiltInCopyJoinsMp3sByteForByte) {
    const std::string a = Clip("a.mp3", 1), b = Clip("b b+\"x\".mp3", 1), c = Clip("c.mp3", 1);
    run->RunTaskList("直接合并");
    const auto done = Done();
    ASSERT_EQ(done.size(), 1u) << Report();
    // Comparing with the sources in task order proves the order of the join as well as that no
    // byte was added or dropped.
    EXPECT_EQ(Bytes(done[0]), Bytes(a) + Bytes(b) + Bytes(c));
    // Nothing else was left in the output folder.
    auto r = vyx::platform::process::CaptureOutput({"ls", "-A", dir.file("out")});
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST_F(StreamCopyRun, QuotesBlanksAndPlusInNamesThroughAJoinAndACut) {
    if (!vyx::testing::HaveTool("mkvmerge")) GTEST_SKIP() << "mkvmerge missing";
    Clip("my \"a\" + b.mkv", 2);
    // This name reads like an output option with a value; the check for out/x.mkv below looks for
    // a file made by such a reading.
    Clip("-o x.mkv", 2);
    run->RunTaskList("直接合并");
    auto done = Done();
    ASSERT_EQ(done.size(), 1u) << Report();
    EXPECT_NEAR(Duration(done[0]), 4.0, 0.2);
    EXPECT_NE(done[0].find("my \"a\" + b"), std::string::npos);
    EXPECT_FALSE(modMain::FileExists(dir.file("out/x.mkv")));

    // Both lists are emptied so that the two old sources are not run again and the join's own 完成
    // line cannot be counted among the two parts of the cut.
    taskList->Clear();
    infoList->Clear();
    taskList->AddItem({.ListKey = "", .Text = "t", .TextOther = "||2|", .TextPath = done[0]});
    run->RunTaskList("直接剪切");
    done = Done();
    ASSERT_EQ(done.size(), 2u) << Report();
    for (const auto& f : done) EXPECT_NEAR(Duration(f), 2.0, 0.2) << f;
}

TEST_F(StreamCopyRun, TheOutputsOfARunAreJoinedAndCleaned) {
    if (!vyx::testing::HaveTool("mkvmerge")) GTEST_SKIP() << "mkvmerge missing";
    Clip("a.mkv", 1);
    Clip("b.mkv", 1);
    Clip("c.mkv", 1);
    Put("JoinAllTask", "是");
    Put("JoinAllTaskAndClean", "是");
    double parts = 0;  // the outputs' own lengths, measured before the join
    // The lengths have to be taken while the run goes on, because the cleaning has deleted these
    // files by the time RunTaskList returns. The name test keeps the joined file out of the sum.
    real->StatusChange.Connect([&](int s, const std::string& t) {
        if (s == vyx::engine::Complete && t.find("合并文件") == std::string::npos) parts += Duration(t);
    });
    run->RunTaskList("mkv");
    const auto done = Done();
    // Three converted files and the join make four; the join comes last, so done[0] to done[2] are
    // the files that must be gone.
    ASSERT_EQ(done.size(), 4u) << Report();
    // Element 0 is an empty string and the joined file follows it, so a list without outputs has
    // size 1.
    ASSERT_EQ(run->RunOutputList.size(), 2u);
    const std::string joined = run->RunOutputList[1];
    EXPECT_NE(joined.find("a_合并文件."), std::string::npos) << joined;
    // The join is held against the measured lengths, as conversion can make a clip slightly longer
    // or shorter than its nominal second.
    EXPECT_NEAR(Duration(joined), parts, 0.2);
    EXPECT_NEAR(parts, 3.0, 0.4);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(modMain::FileExists(done[i])) << done[i];
}

TEST_F(StreamCopyRun, AJoinOfTheOutputsThatFailsEmptiesTheList) {
    Clip("a.mkv", 1);
    Put("JoinAllTask", "是");
    // With no mkvmerge path and a MEncoder path that leads nowhere, the join has no working tool,
    // while the conversion by ffmpeg still succeeds.
    modMain::Program().ToolPaths.MkvMergePath = "";
    modMain::Program().ToolPaths.MEncoderPath = dir.file("missing/mencoder");
    run->RunTaskList("mkv");
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{""})) << Report();
    EXPECT_EQ(Done().size(), 1u);  // the task's own output stays
}

}  // namespace
}  // namespace taskruntest
