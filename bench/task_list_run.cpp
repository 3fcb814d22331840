// What the task run adds to the conversions it drives: a list of generated
// clips converted to mp4 through RunTaskList on the headless host, against
// the same ffmpeg runs started directly, in one run. The direct runs take
// the very argument vectors the engine started (captured at each job's
// Starting status), half before the list run and half after it, so a drift
// of the machine's load falls on both sides. The last line printed is the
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
#include "app/product_variant.h"
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "controls/list/ctl_listbox.h"
#include "engine/ffmpegx.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/tools/ffmpeg_capabilities.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "bench/quiet_task_run_window.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace tr = vyx::taskrun;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    const double d = std::atof(v);
    return d > 0 ? d : fallback;
}

void Put(const std::string& name, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, name, value);
}

// The run on its host: the main window's two lists, the real engine.
class RunHarness {
public:
    explicit RunHarness(const vyx::testing::TempDir& dir) {
        ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
        auto& p = modMain::Program();
        p.SettingsKeyPath = modRegistry::BuildSettingsKeyPath("VYX_TaskRun_Bench");
        p.ProductVariant = modMain::MainVariant;
        p.VariantFeatures = modMain::FindVariantRow(modMain::MainVariant)->Features;
        p.DisplayName = "VYX";
        p.bSearchFileCanceled = true;
        p.ProcessorCount = 4;
        p.ToolPaths.FFmpegPath = "/usr/bin/ffmpeg";
        for (const char* folder : {"tools", "out", "direct"}) std::filesystem::create_directories(dir.file(folder));
        p.ToolsFolder = dir.file("tools") + "/";
        p.TaskListCap = 3000;
        modMsgBoxEx::SetPlatformMessageBox([](const std::string&, std::uint32_t, const std::string&) { return 6; });
        Put("ConvertFinished", "无");
        Put("OutputFolder", dir.file("out") + "/");
        // The direct runs have the normal priority; the run's default (idle)
        // would measure the machine's other load, not the run.
        Put("ThreadPriority", "2");
        window_.fields[0] = window_.fields[1] = "00:00:00,000";
        window_.fields[2] = "1";
        window_.fields[3] = dir.file("out") + "/";
        window_.fields[4] = "MP4";
        window_.bounds = {0, 0, 800, 600};

        form_->Create("主窗口", 0, 0, 800, 600);
        form_->SetScaleMode(ui::ScaleMode::Pixels);
        form_->Show();
        window_.handle = form_->hWnd();
        info_ = MakeList("ctlListbox1", 10);
        tasks_ = MakeList("ctlListbox2", 300);
        run_ = std::make_unique<tr::TaskRun>(window_, *info_, *tasks_, engine_);
        run_->CpuLoad = [] { return -1; };
        run_->CaptionRandom = [] { return std::string("0.5"); };
        engine_.StatusChange.Connect([this](std::int32_t status, const std::string& text) {
            if (status == 0) {
                started_.push_back(vyx::platform::tools::TranslateFfmpegArguments(
                    engine_.CommandLineArguments(), vyx::platform::tools::FfmpegCapabilitiesOf(engine_.Core())));
            }
            if (status == 2) outputs_.push_back(text);
        });
    }
    ~RunHarness() {
        run_.reset();
        modMsgBoxEx::SetPlatformMessageBox({});
    }

    // Runs the list of `clips` and returns its wall time.
    double Run(const std::vector<std::string>& clips) {
        tasks_->Clear();
        for (const std::string& c : clips) tasks_->AddItem({.ListKey = "", .Text = c, .TextOther = "", .TextPath = c});
        started_.clear();
        outputs_.clear();
        const auto t0 = Clock::now();
        run_->RunTaskList("mp4");
        return Seconds(Clock::now() - t0);
    }
    // The launched argument vectors of the last run's jobs, in order.
    const std::vector<std::vector<std::string>>& Started() const { return started_; }
    const std::vector<std::string>& Outputs() const { return outputs_; }

private:
    std::unique_ptr<vyx::controls::ctlListbox> MakeList(const char* name, int x) {
        auto l = std::make_unique<vyx::controls::ctlListbox>();
        l->Ambient().UserMode = true;
        l->Create(form_->hWnd(), form_.get(), name, static_cast<float>(x), 10, 250, 400);
        l->Load({});
        return l;
    }

    ui::HeadlessHost host_;
    ui::WindowSystem sys_{host_};
    ui::HeadlessDesktop desktop_;
    ui::ScopedDesktop scopedDesktop_{desktop_};
    std::unique_ptr<ui::Form> form_ = std::make_unique<ui::Form>();
    std::unique_ptr<vyx::controls::ctlListbox> info_, tasks_;
    vyx::bench::QuietWindow window_;
    vyx::engine::FFmpegX engine_;
    std::unique_ptr<tr::TaskRun> run_;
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
