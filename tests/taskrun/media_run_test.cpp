// Real runs of media tasks on the headless host with the real engine and
// tools, checked with ffprobe: several tasks, parts of one task, audio, an
// MEncoder job, two passes, a cancel and a renice from outside.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/file_routines.h"
#include "platform/process/capture.h"
#include "taskrun_fixture.h"
#include "tests/support/awkward_media.h"

namespace taskruntest {
namespace {

struct Probe {
    std::string codec;  // first stream's codec
    int width = 0, height = 0;
    double duration = 0;
};

Probe ProbeFile(const std::string& path) {
    auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height:format=duration", "-of",
         "default=noprint_wrappers=1", path});
    Probe p;
    for (const auto& line : vyx::vb::Split(r.output, "\n")) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (k == "codec_name" && p.codec.empty()) p.codec = v;
        if (k == "width" && p.width == 0) p.width = std::atoi(v.c_str());
        if (k == "height" && p.height == 0) p.height = std::atoi(v.c_str());
        if (k == "duration") p.duration = std::atof(v.c_str());
    }
    return p;
}

class MediaRun : public TaskRunTest {
protected:
    vyx::engine::FFmpegX* engine = nullptr;
    std::vector<std::string> statuses;
    void SetUp() override {
        TaskRunTest::SetUp();
        if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) GTEST_SKIP() << "ffmpeg missing";
        engine = &RealEngineIntoOut(statuses);
    }
    std::string Clip(const std::string& name, double seconds) {
        const std::string path = dir.file("in/" + name);
        EXPECT_TRUE(vyx::testing::MakeClip(path, {.seconds = seconds}));
        taskList->AddItem({.ListKey = "", .Text = name, .TextOther = "", .TextPath = path});
        return path;
    }
    std::vector<std::string> DoneLines() const {
        std::vector<std::string> out;
        for (const auto& t : InfoTexts())
            if (t.rfind("完成 | ", 0) == 0) out.push_back(t.substr(std::string("完成 | ").size()));
        return out;
    }
};

TEST_F(MediaRun, ThreeTasksMakeThreeMp4s) {
    Clip("a.avi", 1);
    Clip("b.mkv", 1);
    Clip("c.mp4", 1);
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 3u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    EXPECT_EQ(run->RunOutputList, (std::vector<std::string>{"", done[0], done[1], done[2]}));
    for (const auto& out : done) {
        const Probe p = ProbeFile(out);
        EXPECT_EQ(p.codec, "mpeg4") << out;  // the video the MP4 format is described with
        EXPECT_NEAR(p.duration, 1.0, 0.2) << out;
    }
    EXPECT_EQ(window.startFace, "开始|4|开始");
    EXPECT_EQ(window.status.caption, "  完成");
    // The console text is kept, emptied rather than trimmed above 8192 characters.
    EXPECT_FALSE(run->ConsoleBuffer.empty());
    EXPECT_LE(run->ConsoleBuffer.size(), 8192u + 4096u);
}

// The next task's source is probed while the task before it runs, once, by
// the same line, when the tool is asked (a tool on another libavformat than
// the program's; the real one is asked here). A core that logs its arguments
// shows the order; the
// conversion of a source waits (up to 10 s) until the next source's probe has
// begun, so a loaded machine cannot reorder the two, and a run that probes
// only at the task's start shows the probe after the conversion's end.
TEST_F(MediaRun, TheNextSourceIsProbedOnceWhileTheTaskBeforeItRuns) {
    const std::string log = dir.file("core.log");
    const std::string core = dir.file("tools/ffmpeg");
    const std::string a = Clip("a.avi", 1), b = Clip("b.mkv", 1), c = Clip("c.mp4", 1);
    {
        std::ofstream w(core);
        w << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << log << "'\n"
          << "wait_for() { i=0; while [ ! -e \"$1\" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done; }\n"
          << "case \"$*\" in\n"
          << "  '-i " << b << "') touch '" << dir.file("probed-b") << "' ;;\n"
          << "  '-i " << c << "') touch '" << dir.file("probed-c") << "' ;;\n"
          << "  *'" << a << "'*) [ \"$*\" = '-i " << a << "' ] || wait_for '" << dir.file("probed-b") << "' ;;\n"
          << "  *'" << b << "'*) wait_for '" << dir.file("probed-c") << "' ;;\n"
          << "esac\n"
          << "/usr/bin/ffmpeg \"$@\"\nrc=$?\nprintf 'end %s\\n' \"$*\" >> '" << log << "'\nexit $rc\n";
    }
    ASSERT_EQ(::chmod(core.c_str(), 0755), 0);
    modMain::Program().ToolPaths.FFmpegPath = core;
    engine->SetDescribeInProcess(false);
    run->RunTaskList("mp4");
    ASSERT_EQ(DoneLines().size(), 3u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);

    std::vector<std::string> lines;
    {
        std::ifstream in(log);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    auto first = [&](auto&& pred) {
        return std::find_if(lines.begin(), lines.end(), pred) - lines.begin();
    };
    auto probeOf = [](const std::string& p) { return "-i " + p; };
    auto conversionEnd = [&](const std::string& src) {
        return first([&](const std::string& l) {
            return l.rfind("end ", 0) == 0 && l != "end " + probeOf(src) && l.find(src) != std::string::npos;
        });
    };
    for (const std::string& src : {a, b, c})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), probeOf(src)), 1) << src << testing::PrintToString(lines);
    EXPECT_LT(first([&](const std::string& l) { return l == probeOf(b); }), conversionEnd(a))
        << testing::PrintToString(lines);
    EXPECT_LT(first([&](const std::string& l) { return l == probeOf(c); }), conversionEnd(b))
        << testing::PrintToString(lines);
}

// A source rewritten after its probe ahead is probed again for its task.
TEST_F(MediaRun, ASourceRewrittenBeforeItsTaskIsProbedAgain) {
    Clip("a.avi", 1);
    const std::string b = Clip("b.mkv", 1);
    bool rewritten = false;
    engine->StatusChange.Connect([&](int s, const std::string&) {
        if (s != vyx::engine::Complete || rewritten) return;
        rewritten = true;
        const std::string fresh = dir.file("fresh.mkv");
        ASSERT_TRUE(vyx::testing::MakeClip(fresh, {.seconds = 3}));
        ASSERT_EQ(std::rename(fresh.c_str(), b.c_str()), 0);
    });
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 2u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    EXPECT_NEAR(engine->Duration(), 3.0, 0.1);  // the probe of the task's own file
    EXPECT_NEAR(ProbeFile(done[1]).duration, 3.0, 0.2);
}

TEST_F(MediaRun, ANineSecondClipInThreeParts) {
    Clip("long.avi", 9);
    taskList->SetListOther(0, "||3|");
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 3u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(done[i].find("_" + std::to_string(i + 1) + "."), std::string::npos) << done[i];
        EXPECT_NEAR(ProbeFile(done[i]).duration, 3.0, 0.25) << done[i];
    }
}

TEST_F(MediaRun, AudioOutput) {
    Clip("a.avi", 1);
    run->RunTaskList("mp3");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 1u) << testing::PrintToString(InfoTexts());
    const Probe p = ProbeFile(done[0]);
    EXPECT_EQ(p.codec, "mp3");
    EXPECT_NEAR(p.duration, 1.0, 0.2);
}

// Every conversion ends with the check of what it wrote. A line whose tool
// writes one audio packet (the additional options ask for it) fails its
// task with the reason, and its file goes as a failed run's does; the same
// task without them ends 完成.
TEST_F(MediaRun, AnOutputThatIsNotWholeFailsItsTaskWithTheReason) {
    Clip("a.avi", 2);
    Put("AdditionalScripts", "-frames:a 1");
    run->RunTaskList("mp4");
    EXPECT_TRUE(DoneLines().empty()) << testing::PrintToString(InfoTexts());
    const auto texts = InfoTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "发生错误") << testing::PrintToString(texts);
    EXPECT_EQ(infoList->ListComment(infoList->ListCount() - 1), "输出文件不完整：音频只有 1 个数据包");
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const std::string& s) { return s.find("输出文件不完整") != std::string::npos; }),
              1)
        << testing::PrintToString(statuses);
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
        ADD_FAILURE() << "left behind: " << entry.path();

    Put("AdditionalScripts", "");
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 1u) << testing::PrintToString(InfoTexts());
    EXPECT_NEAR(ProbeFile(done[0]).duration, 2.0, 0.2);
}

// Whole files of awkward sources end 完成 through the real run, each task
// with its file; while the check of a file runs the status bar says so.
TEST_F(MediaRun, AwkwardSourcesEndCompleteWithTheirFiles) {
    using vyx::testing::AwkwardMedia;
    // A picture as the first task finds no core set ("无法设置转换核心程序!"), a
    // fault of the run's start that is not the check's: it comes second.
    const std::pair<const char*, AwkwardMedia> sources[] = {
        {"half.mp4", AwkwardMedia::HalfSecond},  {"picture.jpg", AwkwardMedia::Picture},
        {"dot.mp4", AwkwardMedia::MovingDot},    {"vfr.mkv", AwkwardMedia::Vfr},
        {"silence.mp4", AwkwardMedia::Silence},  {"rotated.mp4", AwkwardMedia::Rotated},
        {"two.mp4", AwkwardMedia::TwoAudio},     {"late.mkv", AwkwardMedia::LateStart},
        {"cutoff.mkv", AwkwardMedia::CutOff},    {"slides.mkv", AwkwardMedia::Slideshow},
    };
    for (const auto& [name, kind] : sources) {
        const std::string path = dir.file(std::string("in/") + name);
        ASSERT_TRUE(vyx::testing::MakeAwkwardMedia(path, kind)) << name;
        taskList->AddItem({.ListKey = "", .Text = name, .TextOther = "", .TextPath = path});
    }
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    EXPECT_EQ(done.size(), std::size(sources)) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    for (std::size_t i = 0; i < done.size(); ++i) EXPECT_GT(ProbeFile(done[i]).duration, 0) << done[i];
    EXPECT_EQ(std::count(window.status.shown.begin(), window.status.shown.end(), "  正在检查输出文件..."),
              static_cast<std::ptrdiff_t>(std::size(sources)))
        << testing::PrintToString(window.status.shown);
}

// A held picture, a silent track and a short file still fail.
TEST_F(MediaRun, BrokenOutputsStillFail) {
    struct Broken {
        const char* extra;
        const char* fault;
    };
    const Broken cases[] = {
        {"-vf trim=end_frame=1,tpad=stop_mode=clone:stop_duration=3", "输出文件有误：视频画面静止不动"},
        {"-frames:a 1", "输出文件不完整：音频只有 1 个数据包"},
        {"-vf trim=duration=1", "输出文件不完整：视频只有 1."},
    };
    Clip("a.mp4", 3);
    for (const Broken& c : cases) {
        Put("AdditionalScripts", c.extra);
        run->RunTaskList("mp4");
        EXPECT_TRUE(DoneLines().empty()) << c.extra << testing::PrintToString(InfoTexts());
        ASSERT_GT(infoList->ListCount(), 0);
        EXPECT_EQ(InfoTexts().back(), "发生错误") << c.extra;
        EXPECT_NE(infoList->ListComment(infoList->ListCount() - 1).find(c.fault), std::string::npos)
            << c.extra << ": " << infoList->ListComment(infoList->ListCount() - 1);
    }
}

TEST_F(MediaRun, AnMEncoderJobGivesTheCoreBackToFFmpeg) {
    if (!vyx::testing::HaveTool("mencoder")) GTEST_SKIP() << "mencoder missing";
    modMain::Program().ToolPaths.MEncoderPath = "/usr/bin/mencoder";
    // From H.264/AAC MEncoder writes a whole file; from an MPEG-4/MP3 AVI it
    // holds the first picture, which the output check refuses.
    Clip("a.mp4", 1);
    run->RunTaskList("avi/me");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 1u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    EXPECT_NE(done[0].find(".AVI"), std::string::npos);
    EXPECT_NEAR(ProbeFile(done[0]).duration, 1.0, 0.25);
    EXPECT_EQ(engine->Core(), "/usr/bin/ffmpeg");
}

TEST_F(MediaRun, TwoPassesEachAddAStartLine) {
    Put("Twopass", "是");
    Put("VideoBitrate", "300");  // two passes need a bit rate
    Clip("a.avi", 1);
    run->RunTaskList("mp4");
    const auto lines = InfoTexts();
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines) << testing::PrintToString(statuses);
    EXPECT_EQ(lines[0], "正在启动任务 | 2Pass 编码 Pass1");
    EXPECT_EQ(lines[1].rfind("完成 | ", 0), 0u);  // the second pass's start line, replaced
    EXPECT_NEAR(ProbeFile(lines[1].substr(std::string("完成 | ").size())).duration, 1.0, 0.2);
}

TEST_F(MediaRun, ACancelStopsTheToolAndLeavesNoPartialOutputOrFurtherTask) {
    Clip("long.avi", 20);
    Clip("next.avi", 1);
    Put("VideoSize", "1280x720");
    engine->SetRemoveFileAfterCanceled(true);
    bool cancelled = false;
    // The furthest point of the clip the tool reported: a stopped tool never
    // reaches the clip's end, however slowly a busy machine runs it.
    double reached = 0;
    engine->PipeChange.Connect([&](const std::string& chunk) {
        for (std::size_t at = chunk.find("time="); at != std::string::npos; at = chunk.find("time=", at + 5)) {
            int h = 0, m = 0;
            double sec = 0;
            if (std::sscanf(chunk.c_str() + at + 5, "%d:%d:%lf", &h, &m, &sec) == 3)
                reached = std::max(reached, h * 3600.0 + m * 60.0 + sec);
        }
        if (cancelled || chunk.find("frame=") == std::string::npos) return;
        cancelled = true;
        // The Start button pressed while the tool runs.
        run->TaskLoopStop = -1;
        engine->CancelProcess();
    });
    run->RunTaskList("mp4");
    ASSERT_TRUE(cancelled) << testing::PrintToString(statuses);
    EXPECT_LT(reached, 19.0) << "the tool ran to the clip's end";
    EXPECT_EQ(InfoTexts().back(), "已取消");
    EXPECT_TRUE(DoneLines().empty());
    for (const auto& s : statuses) EXPECT_EQ(s.find("next.avi"), std::string::npos) << s;
    EXPECT_FALSE(modMain::FileExists(dir.file("out/long.MP4")));
    // No child is left behind, not even as a zombie.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(window.startFace, "开始|4|开始");
}

TEST_F(MediaRun, ARenicedToolIsReportedAndStored) {
    Clip("long.avi", 12);
    Put("VideoSize", "1280x720");
    Put("ThreadPriority", "2");  // normal: the tool starts at nice 0
    bool reniced = false;
    engine->PipeChange.Connect([&](const std::string& chunk) {
        if (reniced || chunk.find("frame=") == std::string::npos) return;
        reniced = true;
        // Someone lowers the tool's priority from outside.
        vyx::platform::process::CaptureOutput({"sh", "-c", "renice -n 10 -p $(pgrep -P " + std::to_string(::getpid()) +
                                                                " ffmpeg) >/dev/null"});
    });
    run->RunTaskList("mp4");
    ASSERT_TRUE(reniced);
    EXPECT_EQ(Get("ThreadPriority"), "1");  // below normal
    EXPECT_EQ(window.priorityChecked, 1);
}

}  // namespace
}  // namespace taskruntest

namespace taskruntest {
namespace {

TEST_F(MediaRun, ADiscFolderConvertsThroughTheMEncoderPipe) {
    if (!vyx::testing::HaveTool("mencoder") || !vyx::testing::HaveTool("dvdauthor")) GTEST_SKIP() << "tools missing";
    modMain::Program().ToolPaths.MEncoderPath = "/usr/bin/mencoder";
    const std::string mpg = dir.file("in/title.mpg"), disc = dir.file("in/disc");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=720x576:rate=25",
                                      "-f", "lavfi", "-i", "sine", "-t", "2", "-target", "pal-dvd", mpg}),
              0);
    ASSERT_EQ(vyx::testing::RunQuiet({"env", "VIDEO_FORMAT=PAL", "dvdauthor", "-o", disc, "-t", mpg}), 0);
    ASSERT_EQ(vyx::testing::RunQuiet({"env", "VIDEO_FORMAT=PAL", "dvdauthor", "-o", disc, "-T"}), 0);
    taskList->AddItem({.ListKey = "", .Text = "disc", .TextOther = "", .TextPath = disc});
    // Without MEncoder's own job the disc goes to ffmpeg through the pipe.
    modMain::Program().ToolPaths.MEncoderPath = "";
    run->RunTaskList("mp4");
    const auto done = DoneLines();
    ASSERT_EQ(done.size(), 1u) << testing::PrintToString(InfoTexts()) << testing::PrintToString(statuses);
    const Probe p = ProbeFile(done[0]);
    EXPECT_EQ(p.codec, "mpeg4");
    EXPECT_NEAR(p.duration, 2.0, 0.3);
}

}  // namespace
}  // namespace taskruntest
