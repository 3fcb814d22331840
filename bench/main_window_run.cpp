// The program's own CPU time while the real main window converts a long clip
// on the GTK host, per second of tool run, beside the engine alone running
// the same command line in the same process (the window loaded and idle).
// The two take turns, either first. The CPU time is this process's (all its
// threads, not the tool it starts), from the job's Starting status to its end.
// Without a display the program runs itself again under xvfb-run.
// A second benchmark runs one 60 s 1280x720 clip (x264 defaults) through the
// window beside the same argument vector run directly as a whole process:
// the task's wall time from the tool's start to 完成 against the direct
// run's, the program's own CPU per second of it, and the time from the
// tool's last progress line to 完成 and from the check's status to 完成.
// A third times the status bar alone, in the process.
// Build with -DVYX_BENCH=ON and a Release build type.
//   VYX_BENCH_CLIP_SECONDS   length of the generated 1280x720 clip (default 60)
//   VYX_BENCH_ROUNDS         runs of each side (default 4)
//   VYX_BENCH_TASK_SECONDS   length of the 1280x720 clip (default 60)
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "engine/ffmpegx.h"
#include "mainwindow/frm_main.h"
#include "platform/gtk/gtk_host.h"
#include "platform/process/command_line.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/main_window_run.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
using Clock = std::chrono::steady_clock;
using vyx::bench::Median;
using vyx::bench::RunPairAlternately;

double g_window = -1, g_engine = -1, g_windowSeconds = 0;

void PrintFigures() {
    if (g_window < 0) return;
    std::printf("main window run: %.2f ms CPU per second of tool run; engine alone (window idle): %.2f ms\n", g_window,
                g_engine);
    std::printf("main window / engine alone = %.2f\n", g_engine > 0 ? g_window / g_engine : 0.0);
    std::printf("main window's tool run: %.2f s (median)\n", g_windowSeconds);
}

// The figures are printed once, after the benchmark library's own table.
template <void (*Print)()>
void PrintAtExit() {
    static const bool registered = std::atexit(Print) == 0;
    (void)registered;
}

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    const double d = v && *v ? std::atof(v) : 0;
    return d > 0 ? d : fallback;
}

double OwnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// This program again under xvfb-run with its own arguments.
[[noreturn]] void RerunUnderXvfb() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/proc/self/exe"};
    for (std::size_t at = all.find('\0') + 1; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // /proc/self/exe is resolved by the new program's own kernel lookup: give
    // it the real path instead.
    static std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    argv[4] = self.data();
    ::execvp("xvfb-run", argv.data());
    std::perror("xvfb-run");
    std::_Exit(2);
}

// False (the benchmark skipped) when no display can be opened; without
// one the program has run itself again under xvfb-run.
bool OpenDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) RerunUnderXvfb();
    if (vyx::platform::gtk::DisplayAvailable()) return true;
    state.SkipWithError("the display cannot be opened");
    return false;
}

// The real main window on the GTK host, loaded and settled as a run finds it.
struct LoadedWindow {
    vyx::testing::ProgramStateScope program;
    vyx::platform::gtk::GtkHost host;
    ui::WindowSystem sys{host};
    ui::HeadlessDesktop desktop;  // message boxes answered, tray recorded
    ui::ScopedDesktop scoped{desktop};
    frmMain* f = nullptr;

    explicit LoadedWindow(const vyx::testing::TempDir& dir)
        : program(dir.file("config"), "VYX_MainWindowRun_Bench") {
        vyx::testing::UseMainWindowVariant(program.State());
        vyx::testing::PrepareMainWindowRun(program, dir);
        f = vyx::testing::LoadMainWindow(dir.path());
        sys.RunFor(500);
    }
    ~LoadedWindow() { vyx::testing::ReleaseMainWindow(); }  // once more is nothing
};

// The clip and the loaded window of a run benchmark; not `ok` (the
// benchmark skipped) without a display or a clip.
struct RunBench {
    vyx::testing::TempDir dir;
    std::string clip, out = dir.file("out");
    int rounds = static_cast<int>(EnvNumber("VYX_BENCH_ROUNDS", 4));
    std::unique_ptr<LoadedWindow> loaded;
    bool ok = false;
    RunBench(benchmark::State& state, const std::string& name, const vyx::testing::ClipSpec& spec)
        : clip(dir.file(name)) {
        if (!OpenDisplay(state)) return;
        if (!vyx::testing::MakeClip(clip, spec)) {
            state.SkipWithError("ffmpeg could not make the clip");
            return;
        }
        loaded = std::make_unique<LoadedWindow>(dir);
        ok = true;
    }
};

// CPU seconds and wall seconds of one tool run (from Starting to the end).
struct Span {
    double cpu = 0, wall = 0;
    bool ok = false;
    double PerSecondMs() const { return wall > 0 ? cpu / wall * 1000 : -1; }
};

void BM_MainWindowRunCpu(benchmark::State& state) {
    RunBench bench(state, "clip.avi", vyx::testing::SizedClip(EnvNumber("VYX_BENCH_CLIP_SECONDS", 60), 1280, 720));
    if (!bench.ok) return;
    frmMain* f = bench.loaded->f;
    const std::string &clip = bench.clip, &out = bench.out;
    const int rounds = bench.rounds;

    std::vector<std::string> launched;
    Span window;
    Clock::time_point t0;
    double cpu0 = 0;
    f->FFmpegX1->StatusChange.Connect([&](std::int32_t status, const std::string&) {
        if (status == vyx::engine::Starting) {
            launched = vyx::platform::tools::TranslateFfmpegArguments(
                f->FFmpegX1->CommandLineArguments(),
                f->FFmpegX1->CoreEncoders());
            t0 = Clock::now();
            cpu0 = OwnCpuSeconds();
        } else if (status == vyx::engine::Complete) {
            window.cpu = OwnCpuSeconds() - cpu0;
            window.wall = std::chrono::duration<double>(Clock::now() - t0).count();
            window.ok = true;
        }
    });
    auto runWindow = [&] {
        std::filesystem::remove_all(out);
        window = {};
        if (f->ctlListbox2->ListCount() == 0 || !std::filesystem::exists(out)) vyx::testing::AddRunTask(*f, clip, out);
        vyx::testing::ClickStart(*f);
        return window;
    };
    auto runEngine = [&] {
        Span s;
        if (launched.size() < 2) return s;
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        vyx::engine::FFmpegX e;
        e.SetCore(launched.front());
        e.SetFilename(clip);
        e.SetOutputDir(out);
        e.SetForceOutputFileName(launched.back());
        e.SetCommandLine(vyx::platform::process::JoinCommandLine(launched));
        e.SetPriority(32);
        Clock::time_point started{};
        double cpuStart = 0;
        e.StatusChange.Connect([&](std::int32_t status, const std::string&) {
            if (status == vyx::engine::Starting) {
                started = Clock::now();
                cpuStart = OwnCpuSeconds();
            }
            if (status == vyx::engine::Complete) s.ok = true;
        });
        e.StartProcess();
        s.cpu = OwnCpuSeconds() - cpuStart;
        s.wall = std::chrono::duration<double>(Clock::now() - started).count();
        return s;
    };

    for (auto _ : state) {
        std::vector<double> windowMs, engineMs, windowSeconds;
        // The window's first run gives the command line the engine then runs.
        if (!runWindow().ok) {
            state.SkipWithError("the main window's run did not complete");
            return;
        }
        for (int i = 0; i < rounds; ++i) {
            Span w, e;
            RunPairAlternately(i, [&] { w = runWindow(); }, [&] { e = runEngine(); });
            if (!w.ok || !e.ok) {
                state.SkipWithError("a run did not complete");
                return;
            }
            windowMs.push_back(w.PerSecondMs());
            windowSeconds.push_back(w.wall);
            engineMs.push_back(e.PerSecondMs());
        }
        g_window = Median(windowMs);
        g_engine = Median(engineMs);
        g_windowSeconds = Median(windowSeconds);
        state.counters["window_cpu_ms_per_tool_s"] = g_window;
        state.counters["engine_cpu_ms_per_tool_s"] = g_engine;
        PrintAtExit<PrintFigures>();
    }
    // Before the handlers' captures end.
    vyx::testing::ReleaseMainWindow();
}

}  // namespace

BENCHMARK(BM_MainWindowRunCpu)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

struct TaskFigures {
    double ratio = -1, windowWall = 0, directWall = 0, ownMsPerSecond = 0, tailWall = 0, tailCpu = 0;
    double checkWall = 0, checkCpu = 0;
};
TaskFigures g_task;

void PrintTaskFigures() {
    if (g_task.ratio < 0) return;
    std::printf("main window task %.2f s, direct tool run %.2f s: task / direct = %.3f (limit 1.02)\n",
                g_task.windowWall, g_task.directWall, g_task.ratio);
    std::printf("program's own CPU: %.2f ms per second of tool run (limit 5)\n", g_task.ownMsPerSecond);
    std::printf("last progress line to 完成: %.3f s wall, %.3f s CPU\n", g_task.tailWall, g_task.tailCpu);
    std::printf("the output check (its status to 完成): %.3f s wall, %.3f s CPU (limits 0.3, 0.1)\n",
                g_task.checkWall, g_task.checkCpu);
}

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_MainWindowTaskAgainstDirectRun(benchmark::State& state) {
    // x264's defaults (B-frames, a keyframe every 250 frames) and AAC.
    RunBench bench(state, "clip.mp4", vyx::testing::SizedClip(EnvNumber("VYX_BENCH_TASK_SECONDS", 60), 1280, 720));
    if (!bench.ok) return;
    frmMain* f = bench.loaded->f;
    const std::string &clip = bench.clip, &out = bench.out;
    const int rounds = bench.rounds;

    std::vector<std::string> launched;
    Clock::time_point started, lastLine, checking;
    double cpuStart = 0, cpuLastLine = 0, cpuChecking = 0;
    struct WindowRun {
        bool ok = false;
        double wall = 0, cpu = 0, tailWall = 0, tailCpu = 0, checkWall = 0, checkCpu = 0;
    } run;
    f->FFmpegX1->StatusChange.Connect([&](std::int32_t status, const std::string&) {
        if (status == vyx::engine::Starting) {
            launched = vyx::platform::tools::TranslateFfmpegArguments(f->FFmpegX1->CommandLineArguments(),
                                                                      f->FFmpegX1->CoreEncoders());
            started = lastLine = Clock::now();
            cpuStart = cpuLastLine = OwnCpuSeconds();
        } else if (status == vyx::engine::Processing) {
            lastLine = Clock::now();
            cpuLastLine = OwnCpuSeconds();
        } else if (status == vyx::engine::Checking) {
            checking = Clock::now();
            cpuChecking = OwnCpuSeconds();
        } else if (status == vyx::engine::Complete) {
            const double cpu = OwnCpuSeconds();
            run.ok = true;
            run.wall = Since(started);
            run.cpu = cpu - cpuStart;
            run.tailWall = Since(lastLine);
            run.tailCpu = cpu - cpuLastLine;
            run.checkWall = Since(checking);
            run.checkCpu = cpu - cpuChecking;
        }
    });
    auto runWindow = [&] {
        std::filesystem::remove_all(out);
        run = {};
        if (f->ctlListbox2->ListCount() == 0 || !std::filesystem::exists(out)) vyx::testing::AddRunTask(*f, clip, out);
        vyx::testing::ClickStart(*f);
    };
    auto runDirect = [&] {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        const auto t0 = Clock::now();
        const bool ok = vyx::testing::RunQuiet(launched) == 0;
        return ok ? Since(t0) : -1.0;
    };

    for (auto _ : state) {
        runWindow();  // gives the argument vector
        if (!run.ok || launched.size() < 2) {
            state.SkipWithError("the main window's run did not complete");
            return;
        }
        std::vector<double> ratios, windowWalls, directWalls, ownMs, tailWalls, tailCpus, checkWalls, checkCpus;
        for (int i = 0; i < rounds; ++i) {
            double direct = -1;
            RunPairAlternately(i, [&] { runWindow(); }, [&] { direct = runDirect(); });
            if (!run.ok || direct <= 0) {
                state.SkipWithError("a run did not complete");
                return;
            }
            ratios.push_back(run.wall / direct);
            windowWalls.push_back(run.wall);
            directWalls.push_back(direct);
            ownMs.push_back(run.cpu / run.wall * 1000);
            tailWalls.push_back(run.tailWall);
            tailCpus.push_back(run.tailCpu);
            checkWalls.push_back(run.checkWall);
            checkCpus.push_back(run.checkCpu);
        }
        g_task = {Median(ratios),    Median(windowWalls), Median(directWalls), Median(ownMs),
                  Median(tailWalls), Median(tailCpus),    Median(checkWalls),  Median(checkCpus)};
        state.counters["task_over_direct"] = g_task.ratio;
        state.counters["own_cpu_ms_per_tool_s"] = g_task.ownMsPerSecond;
        state.counters["tail_wall_s"] = g_task.tailWall;
        state.counters["tail_cpu_s"] = g_task.tailCpu;
        state.counters["check_wall_s"] = g_task.checkWall;
        state.counters["check_cpu_s"] = g_task.checkCpu;
        PrintAtExit<PrintTaskFigures>();
    }
    vyx::testing::ReleaseMainWindow();
}

}  // namespace

BENCHMARK(BM_MainWindowTaskAgainstDirectRun)->Iterations(1)->Unit(benchmark::kSecond);

namespace {

// In-process figure beside the run: the status bar's share of one progress
// report (the caption, the value animation, its presents and pumps) on the
// loaded main window, reports back to back. VYX_BENCH_REPORTS (default 400).
void BM_StatusBarReport(benchmark::State& state) {
    if (!OpenDisplay(state)) return;
    vyx::testing::TempDir dir;
    LoadedWindow window(dir);
    frmMain::Button* bar = window.f->ctlButton6[0];
    const int n = static_cast<int>(EnvNumber("VYX_BENCH_REPORTS", 400));
    for (auto _ : state) {
        const double cpu0 = OwnCpuSeconds();
        for (int i = 0; i < n; ++i) {
            // As the run's report sets it: caption and maximum unseen, then the
            // value. Each caption is new, as in a run (the remaining time counts
            // down), so no kept layout of an earlier report can serve it.
            const int v = (i * 7) % 100;
            const int left = n - i;
            const int total = n + 60;
            char caption[160];
            std::snprintf(caption, sizeof caption,
                          "  状态: %d.%02d%%, SPD: %dfps, ETC: %02d:%02d:%02d/%02d:%02d:%02d, %d.%dMB/30.1MB, CPU: %d%%", v,
                          (i * 37) % 100, 100 + i % 61, left / 3600, left / 60 % 60, left % 60, total / 3600,
                          total / 60 % 60, total % 60, i * 3 / 10 % 30, i % 10, 10 + i % 83);
            bar->SetRefresh(false);
            bar->SetMax(100);
            bar->SetCaption(caption);
            bar->SetRefresh(true);
            bar->SetValue(v);
        }
        const double ms = (OwnCpuSeconds() - cpu0) * 1000 / n;
        state.counters["cpu_ms_per_report"] = ms;
        std::printf("status bar, one report (in-process): %.3f ms CPU\n", ms);
    }
}

}  // namespace

BENCHMARK(BM_StatusBarReport)->Iterations(1)->Unit(benchmark::kSecond);
