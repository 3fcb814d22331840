// What the task run adds to the conversions it drives: a list of generated
// clips converted to mp4 by the real main window (loaded on the headless
// host, its Start button clicked), against the same ffmpeg runs started
// directly at the same priority, in one run. The direct runs take the very
// argument vectors the engine started (captured at each job's Starting
// status), half before the list run and half after it, so a drift of the
// machine's load falls on both sides. The last line printed is the
// wall-time ratio run / direct.
// Build with -DVYX_BENCH=ON and a Release build type.
//   VYX_BENCH_CLIPS          number of clips (default 50)
//   VYX_BENCH_TASK_SECONDS   direct conversion time aimed at per clip (default 2)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/msgbox_ex.h"
#include "app/tool_locator.h"
#include "controls/list/ctl_listbox.h"
#include "engine/ffmpegx.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_run.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    const double d = std::atof(v);
    return d > 0 ? d : fallback;
}

// The main window with the real engine, its lists and its task run.
class RunHarness {
public:
    explicit RunHarness(const vyx::testing::TempDir& dir) : program_(dir.file("config"), "VYX_TaskRun_Bench") {
        auto& p = program_.State();
        vyx::testing::UseMainWindowVariant(p);
        for (const char* folder : {"out", "direct"}) std::filesystem::create_directories(dir.file(folder));
        vyx::testing::PrepareMainWindowRun(program_, dir);
        modMain::LoadToolPaths();
        p.ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
        p.TaskListCap = 3000;
        modMsgBoxEx::SetPlatformMessageBox([](const std::string&, std::uint32_t, const std::string&) { return 6; });
        window_ = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
        window_->ctlButton5[0]->SetCaption("00:00:00,000");
        window_->ctlButton5[1]->SetCaption("00:00:00,000");
        window_->ctlButton5[2]->SetCaption("1");
        window_->ctlButton5[3]->SetCaption(dir.file("out") + "/");
        window_->ctlButton5[4]->SetCaption("MP4");
        auto& engine = *window_->FFmpegX1;
        engine.StatusChange.Connect([this, &engine](std::int32_t status, const std::string& text) {
            if (status == 0) {
                started_.push_back(vyx::platform::tools::TranslateFfmpegArguments(
                    engine.CommandLineArguments(), engine.CoreEncoders()));
            }
            if (status == 2) outputs_.push_back(text);
        });
    }
    ~RunHarness() {
        vyx::testing::ReleaseMainWindow();
        modMsgBoxEx::SetPlatformMessageBox({});
    }

    // Runs the list of `clips` from the Start button and returns its wall time.
    double Run(const std::vector<std::string>& clips) {
        window_->ctlListbox2->Clear();
        for (const std::string& c : clips)
            window_->ctlListbox2->AddItem({.ListKey = "", .Text = c, .TextOther = "", .TextPath = c});
        started_.clear();
        outputs_.clear();
        const auto t0 = Clock::now();
        vyx::testing::ClickStart(*window_);
        return Seconds(Clock::now() - t0);
    }
    // The launched argument vectors of the last run's jobs, in order.
    const std::vector<std::vector<std::string>>& Started() const { return started_; }
    const std::vector<std::string>& Outputs() const { return outputs_; }

private:
    ui::HeadlessHost host_;
    ui::WindowSystem sys_{host_};
    ui::HeadlessDesktop desktop_;
    ui::ScopedDesktop scopedDesktop_{desktop_};
    vyx::testing::ProgramStateScope program_;
    frmMain* window_ = nullptr;
    std::vector<std::vector<std::string>> started_;
    std::vector<std::string> outputs_;
};

// The argument vector with every argument equal to `from` replaced by `to`.
std::vector<std::string> Replaced(std::vector<std::string> argv, const std::string& from, const std::string& to) {
    for (std::string& a : argv)
        if (a == from) a = to;
    return argv;
}

// The direct run of a job: its own argv, the output redirected.
double Direct(const std::vector<std::string>& argv, const std::string& output, const std::string& directOut) {
    const auto t0 = Clock::now();
    vyx::testing::RunQuiet(Replaced(argv, output, directOut));
    return Seconds(Clock::now() - t0);
}

double g_ratio = 0;

void PrintRatio() { std::printf("task list run / direct ffmpeg = %.3f\n", g_ratio); }

void BM_TaskListAgainstDirectFfmpeg(benchmark::State& state) {
    const int count = static_cast<int>(EnvNumber("VYX_BENCH_CLIPS", 50));
    const double aim = EnvNumber("VYX_BENCH_TASK_SECONDS", 2.0);
    vyx::testing::TempDir dir;
    RunHarness harness(dir);

    // One trial clip finds the length whose direct conversion takes `aim`.
    vyx::testing::ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.seconds = 4;
    const std::string trial = dir.file("trial.mkv");
    if (!vyx::testing::MakeClip(trial, spec)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    harness.Run({trial});
    if (harness.Started().size() != 1 || harness.Outputs().size() != 1) {
        state.SkipWithError("the trial task did not convert");
        return;
    }
    const double trialDirect =
        Direct(harness.Started()[0], harness.Outputs()[0], dir.file("direct/trial.mp4"));
    spec.seconds = std::clamp(spec.seconds * aim / std::max(trialDirect, 0.05), 1.0, 600.0);

    // One generated clip under every name: the same work for each task.
    const std::string master = dir.file("master.mkv");
    if (!vyx::testing::MakeClip(master, spec)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    std::vector<std::string> clips;
    for (int i = 0; i < count; ++i) {
        clips.push_back(dir.file("clip" + std::to_string(i) + ".mkv"));
        std::filesystem::copy_file(master, clips.back(), std::filesystem::copy_options::overwrite_existing);
    }

    for (auto _ : state) {
        // The list run first on a warm-up of one task, so its argv are known.
        harness.Run({clips[0]});
        if (harness.Started().size() != 1) {
            state.SkipWithError("the warm-up task did not start");
            return;
        }
        const std::vector<std::string> pattern = harness.Started()[0];
        const std::string patternOut = harness.Outputs().empty() ? std::string() : harness.Outputs()[0];
        ::unlink(patternOut.c_str());
        auto directOf = [&](int i) {
            // clip0's line with clip i's input and output.
            std::vector<std::string> argv = Replaced(pattern, clips[0], clips[i]);
            const std::string out = patternOut.substr(0, patternOut.rfind('/') + 1) + "clip" +
                                    std::to_string(i) + ".mp4";
            argv = Replaced(argv, patternOut, out);
            return Direct(argv, out, dir.file("direct/clip" + std::to_string(i) + ".mp4"));
        };

        double direct = 0;
        for (int i = 0; i < count / 2; ++i) direct += directOf(i);
        const double run = harness.Run(clips);
        for (int i = count / 2; i < count; ++i) direct += directOf(i);

        if (static_cast<int>(harness.Outputs().size()) != count) {
            state.SkipWithError("not every task converted");
            return;
        }
        // The jobs started exactly the lines the direct side ran.
        for (int i = 0; i < count; ++i) {
            const std::string out = harness.Outputs()[i];
            std::vector<std::string> expected = Replaced(pattern, clips[0], clips[i]);
            expected = Replaced(expected, patternOut, out);
            if (harness.Started()[i] != expected) {
                state.SkipWithError("a job started another line than the direct run");
                return;
            }
        }
        state.counters["clip_seconds"] = spec.seconds;
        state.counters["direct_s"] = direct;
        state.counters["run_s"] = run;
        state.counters["ratio_run_over_direct"] = direct > 0 ? run / direct : 0;
        state.counters["overhead_ms_per_task"] = (run - direct) * 1000 / count;
        g_ratio = direct > 0 ? run / direct : 0;
        static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
        (void)registered;
    }
}

}  // namespace

BENCHMARK(BM_TaskListAgainstDirectFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);
