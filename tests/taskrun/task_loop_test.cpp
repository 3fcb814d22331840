// The run of the task list: the kind of each task, the engine job of a media
// task, the loop's bound, stop and after-loop steps, and one real run.
#include <sys/stat.h>

#include "engine/ffmpegx.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

using vyx::taskrun::ChooseEngineJob;
using vyx::taskrun::DecideTaskKind;
using vyx::taskrun::EngineJob;
using vyx::taskrun::TaskKind;

// The mode and the kind of source decide together: "jpg" makes an image task of a png but a media
// task of an mp4, and "直接合并" merges subtitles, joins videos and skips pictures. The paths need not
// exist, and a disc device or a bare drive such as "E:" counts as media for the conversion modes.
TEST(TaskKinds, ModeAgainstSourceKind) {
    using K = TaskKind;
    const struct {
        const char* mode;
        const char* path;
        K kind;
    } table[] = {
        {"copyto", "/a/x.srt", K::CopyToTask},       {"moveto", "/a/x.doc", K::MoveToTask},
        {"jpeg+thm", "/a/x.mp4", K::ThumbPairTask},  {"jpg", "/a/x.png", K::ImageTask},
        {"jpg", "/a/x.mp4", K::MediaTask},           {"mp4", "/a/x.png", K::MediaTask},
        {"mp3", "/a/x.png", K::Skip},                {"srt", "/a/x.png", K::Skip},
        {"直接合并", "/a/x.png", K::Skip},           {"直接剪切", "/a/x.jpg", K::Skip},
        {"ass", "/a/x.srt", K::SubtitleTask},        {"直接合并", "/a/x.srt", K::SubtitleMergeTask},
        {"直接剪切", "/a/x.srt", K::Skip},           {"mp4", "/a/x.srt", K::Skip},
        {"mp3", "/a/x.lrc", K::Skip},                {"mp4", "/a/x.doc", K::Skip},
        {"mp4", "/a/x.mkv", K::MediaTask},           {"mp3", "/a/x.flac", K::MediaTask},
        {"直接合并", "/a/x.mp4", K::MediaTask},      {"直接剪切", "/a/x.mp4", K::MediaTask},
        {"rmvb", "/dev/sr0", K::MediaTask},          {"mp4", "E:", K::MediaTask},
        {"mp4/me", "/a/x.avi", K::MediaTask},        {"copyto", "/dev/sr0", K::CopyToTask},
    };
    for (const auto& row : table) EXPECT_EQ(DecideTaskKind(row.mode, row.path), row.kind) << row.mode << " " << row.path;
}

// The rows show which condition wins. The karaoke variant comes before a plain "mp4", and a direct
// cut stays a direct cut even from a disc. A disc or the handset variant sends "mp4" to MEncoder,
// and the "/me" and "rmvb" modes fall back to ffmpeg when the tools are absent.
TEST(TaskKinds, EngineJobOfAMediaPart) {
    using J = EngineJob;
    const vyx::taskrun::JobTools both{true, true}, none{false, false};
    const struct {
        const char* mode;
        const char* source;
        std::int32_t variant;
        vyx::taskrun::JobTools tools;
        J job;
    } table[] = {
        {"mp4", "/a/x.avi", modMain::KaraokeVariant, both, J::KaraokeVideoTask},
        {"直接合并", "/a/x.avi", modMain::MainVariant, both, J::DirectJoinTask},
        {"直接剪切", "/dev/sr0", modMain::MainVariant, both, J::DirectSplitTask},
        {"mp4/me", "/a/x.avi", modMain::MainVariant, both, J::MEncoderTask},
        {"mp4/me", "/a/x.avi", modMain::MainVariant, none, J::FFmpegTask},
        {"mp4", "/dev/sr0", modMain::MainVariant, both, J::MEncoderTask},
        {"mp4", "/a/x.avi", modMain::HandsetVariant, both, J::MEncoderTask},
        {"rmvb", "/a/x.avi", modMain::MainVariant, both, J::RealMediaTask},
        {"rmvb", "/a/x.avi", modMain::MainVariant, none, J::FFmpegTask},
        {"mp4", "/a/x.avi", modMain::MainVariant, both, J::FFmpegTask},
    };
    for (const auto& row : table)
        EXPECT_EQ(ChooseEngineJob(row.mode, row.source, row.variant, row.tools), row.job) << row.mode << " " << row.source;
}

// The steps around the loop are replaced by hooks that write to `steps`, and the fake engine logs
// its calls. A test can thus check the order of a run without converting a file.
class TaskLoop : public TaskRunTest {
protected:
    std::vector<std::string> steps;
    void SetUp() override {
        TaskRunTest::SetUp();
        fake.state.Core = "/usr/bin/ffmpeg";
        run->Override.joinAll = [this](TaskRun&) { steps.push_back("join"); };
        // This hook stands in for the real finishing step, so it has to put TaskLoopStop to -1
        // itself; a test reads that value after the run.
        run->Override.finish = [this](TaskRun& r) {
            steps.push_back("finish");
            r.TaskLoopStop = -1;
        };
        run->Override.afterRun = [this](TaskRun&) { steps.push_back("after"); };
        run->Override.fileTask = [this](TaskRun& r, TaskKind) { steps.push_back("file " + r.CurrentTaskPath); };
    }
    // The path serves as the visible text too. Invented paths are enough here because the fake
    // engine does the converting.
    void AddTasks(std::initializer_list<const char*> paths) {
        for (const char* p : paths) taskList->AddItem({.ListKey = "", .Text = p, .TextOther = "", .TextPath = p});
    }
    // Pairs each start with the latest file name set before it, so a name that was set without a
    // start leaves no entry. The 12 is the length of "SetFilename=".
    std::vector<std::string> Starts() const {
        std::vector<std::string> out;
        std::string source;
        for (const auto& c : fake.calls) {
            if (c.rfind("SetFilename=", 0) == 0) source = c.substr(12);
            if (c == "StartProcess") out.push_back(source);
        }
        return out;
    }
};

TEST_F(TaskLoop, ThreeVideosRunInOrderWithTheFFmpegJob) {
    AddTasks({"/v/a.mp4", "/v/b.mkv", "/v/c.avi"});
    Put("OutputMode", "MP4");
    run->RunTaskList("");
    EXPECT_EQ(Starts(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mkv", "/v/c.avi"}));
    EXPECT_EQ(run->OutputMode, "mp4");
    // A task with empty split data ends up with four empty fields, hence three separators.
    EXPECT_EQ(run->CurrentSplitData, "|||");
    EXPECT_EQ(steps, (std::vector<std::string>{"join", "finish", "after"}));
    EXPECT_EQ(run->TaskLoopStop, -1);
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{""}));
    EXPECT_EQ(window.panel, (std::vector<std::string>{"ApplyTheme 001"}));
    // The job's own writes just before the start.
    const auto start = std::find(fake.calls.begin(), fake.calls.end(), "StartProcess");
    // find stops at the first StartProcess, so these are the six calls before the first task's
    // start. The slice needs at least six logged calls ahead of it.
    EXPECT_EQ(std::vector<std::string>(start - 6, start),
              (std::vector<std::string>{"SetFileNameAddStringAfter=", "SetTimeStartPoint=0", "SetTimeEndPoint=0",
                                        "SetForceFormat=mp4", "SetCommandLine=", "SetRefresh=True"}));
}

// A mode passed to RunTaskList is taken over the field and is lowercased. With an empty argument,
// a direct-cut word in the field is used as it stands, while a plain format there gives way to the
// stored mode: field "MP3" with store "Ogg" runs as "ogg".
TEST_F(TaskLoop, ModeFromTextFieldOrStore) {
    AddTasks({"/v/a.mp4"});
    window.fields[4] = "直接剪切";
    run->RunTaskList("");
    EXPECT_EQ(run->OutputMode, "直接剪切");
    run->RunTaskList("MKV");
    EXPECT_EQ(run->OutputMode, "mkv");
    window.fields[4] = "MP3";
    Put("OutputMode", "Ogg");
    Put("ShowStatus", "是");
    run->RunTaskList("");
    EXPECT_EQ(run->OutputMode, "ogg");
    EXPECT_EQ(window.panel.back(), "ShowInfo 11 -1 1 1");
}

TEST_F(TaskLoop, SkippedAndFileTasksAndOnePassForAJoinedSource) {
    AddTasks({"/v/a.png", "/v/b.srt", "/v/c.doc", "/v/d.mp4"});
    run->RunTaskList("srt");
    // The png before it is skipped without a step, so the subtitle is the first entry; the doc is
    // skipped as well.
    EXPECT_EQ(steps.front(), "file /v/b.srt");
    EXPECT_EQ(Starts(), (std::vector<std::string>{"/v/d.mp4"}));  // a video is a media task in any mode
    // Both logs grow from run to run, so they are cleared before the second run is checked.
    steps.clear();
    fake.calls.clear();
    Put("AVSFileJoin", "是");
    run->RunTaskList("copyto");
    EXPECT_EQ(steps.front(), "file /v/a.png");
    // With the join setting on, the four paths become one source divided by "|" and the loop
    // passes once, so one file step is logged where four tasks stand in the list.
    EXPECT_EQ(run->JoinedSourceList, "/v/a.png|/v/b.srt|/v/c.doc|/v/d.mp4");
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](auto& s) { return s.rfind("file", 0) == 0; }), 1);
}

TEST_F(TaskLoop, TasksAddedDuringTheRunAreNotRun) {
    AddTasks({"/v/a.mp4", "/v/b.mp4"});
    // The hook fires at both starts and adds a task each time, which makes 2 + 2 = 4 entries. The
    // loop still ends after two because later additions do not move its bound.
    fake.onStart = [this](vyx::engine::FakeEngine&) { AddTasks({"/v/late.mp4"}); };
    run->RunTaskList("mp4");
    EXPECT_EQ(Starts(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mp4"}));
    EXPECT_EQ(taskList->ListCount(), 4);
}

TEST_F(TaskLoop, PathsHandedOverDuringTheRunAreAddedWhenItEnds) {
    const std::string first = MakeFile("in/first.mp4");
    const std::string inFolder = MakeFile("fold/two.mp3");
    const std::string last = MakeFile("in/last.mkv");
    AddTasks({"/v/a.mp4", "/v/b.mp4"});
    // A value other than the default 0, so that a change of the window state during the run would
    // show at the end.
    window.state = 1;
    int starts = 0;
    fake.onStart = [&](vyx::engine::FakeEngine&) {
        // One start while the first job converts, one while the second does.
        if (starts++ == 0) run->cPrevInstance_PrevInstance("x", true, {first}, {dir.file("fold") + "/"}, {});
        else run->cPrevInstance_PrevInstance("y", true, {last}, {}, {"-p"});
        EXPECT_EQ(taskList->ListCount(), 2) << "nothing joins the list while the run goes on";
    };
    // The list count in the step text proves the order: "after 5" means that the 2 tasks and 3
    // additions were there before this action ran.
    run->Override.afterRun = [this](TaskRun&) {
        steps.push_back("after " + std::to_string(taskList->ListCount()));
    };
    run->RunTaskList("mp4");
    EXPECT_EQ(Starts(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mp4"}));
    EXPECT_EQ(TaskPaths(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mp4", inFolder, first, last}));
    EXPECT_EQ(steps, (std::vector<std::string>{"join", "finish", "after 5"})) << "taken before the after-run action";
    EXPECT_TRUE(run->HandedOverDuringRun.empty());
    const auto info = InfoTexts();
    EXPECT_EQ(std::count_if(info.begin(), info.end(),
                            [](const std::string& l) { return l.find("本次运行结束后加入任务列表") != std::string::npos; }),
              2);
    EXPECT_NE(std::find_if(info.begin(), info.end(),
                           [](const std::string& l) { return l.find("运行期间传入的 3 项") != std::string::npos; }),
              info.end());
    EXPECT_EQ(window.state, 1) << "the window is left alone during the run";

    // The next run starts with nothing kept.
    fake.onStart = nullptr;
    run->RunTaskList("mp4");
    EXPECT_EQ(taskList->ListCount(), 5);
}

TEST_F(TaskLoop, ACancelAtTaskTwoOfFiveEndsTheRunWithoutTheJoinAll) {
    AddTasks({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"});
    fake.onStart = [this](vyx::engine::FakeEngine& e) {
        e.Report(vyx::engine::Starting, e.state.Filename);
        if (e.state.Filename != "/v/2.mp4") return;
        // The Start button pressed while the tool runs.
        host.AtPump(1, [this] {
            run->TaskLoopStop = -1;
            fake.CancelProcess();
        });
        sys.DoEvents();
    };
    run->RunTaskList("mp4");
    EXPECT_EQ(Starts(), (std::vector<std::string>{"/v/1.mp4", "/v/2.mp4"}));
    // A cancelled run leaves out the join of the outputs but still goes through the finish and
    // after-run steps.
    EXPECT_EQ(steps, (std::vector<std::string>{"finish", "after"}));
}

TEST_F(TaskLoop, ARealRunConvertsADroppedClipBesideItsSource) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const std::string clip = dir.file("in/clip.avi");
    vyx::testing::RunQuiet({"mkdir", "-p", dir.file("in")});
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    // This replaces `run`, so the hooks from SetUp are gone and the real steps follow the loop.
    // The drop below has to come after it to reach the new run.
    vyx::engine::FFmpegX& engine = RealEngine();
    std::vector<std::string> statuses;
    engine.StatusChange.Connect([&](int s, const std::string& t) {
        statuses.push_back(std::to_string(s) + ":" + t);
    });
    run->DropFile(0, clip);
    ASSERT_EQ(taskList->ListCount(), 1);
    run->RunTaskList("mp4");
    struct stat st {};
    // No output folder is set, so the result is expected in the source's folder. The extension is
    // in capitals, which matters where file names are case-sensitive.
    ASSERT_EQ(::stat(dir.file("in/clip.MP4").c_str(), &st), 0) << testing::PrintToString(statuses);
    EXPECT_GE(st.st_size, 1024);
    EXPECT_EQ(engine.Status(), vyx::engine::Complete);
}

}  // namespace
}  // namespace taskruntest
