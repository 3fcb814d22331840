// The engine's overhead on a real conversion: the same 20-second clip is
// converted directly with ffmpeg and through the engine, in turn and with
// either first, fifteen times each: single runs of the tool on a busy
// machine vary by a fifth either way, which the median of fewer pairs still
// shows. Reports the median wall-time ratio engine/direct and the engine's
// own CPU time per second of tool run, beside what a bare spawn and wait of
// the same tool costs this process.
// Build with -DVYX_BENCH=ON and a Release build type.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "engine/ffmpegx.h"
#include "platform/process/command_line.h"
#include "tests/support/test_media.h"

namespace {

using vyx::bench::Median;
using vyx::bench::RunPairAlternately;

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;

double g_ratio = 0, g_runRatio = 0, g_cpuMsPerSecond = 0, g_launcherMsPerSecond = 0;

void PrintRatio() {
    std::printf("engine CPU %.2f ms per second of tool run (a bare spawn and wait: %.2f); tool run alone / direct = %.2f\n",
                g_cpuMsPerSecond, g_launcherMsPerSecond, g_runRatio);
    std::printf("engine job / direct ffmpeg = %.2f\n", g_ratio);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double OwnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_EngineAgainstDirectFfmpeg(benchmark::State& state) {
    vyx::testing::TempDir dir;
    const std::string in = dir.file("clip.mkv");
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(20, 640, 360);
    if (!vyx::testing::MakeClip(in, spec)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    const std::string out = dir.file("out.avi");
    const std::vector<std::string> argv = {"/usr/bin/ffmpeg", "-y", "-i", in, "-c:v", "mpeg4", "-c:a", "mp2", out};

    for (auto _ : state) {
        std::vector<double> ratios, runRatios, cpuPerSecond, launcherPerSecond;
        // What starting and reaping the tool costs this process without
        // any engine: the floor beside the engine's figure.
        auto runDirect = [&] {
            const double launcher0 = OwnCpuSeconds();
            const auto t0 = Clock::now();
            vyx::testing::RunQuiet(argv);
            const double direct = Seconds(Clock::now() - t0);
            if (direct > 0) launcherPerSecond.push_back((OwnCpuSeconds() - launcher0) / direct);
            return direct;
        };
        // The wall time of the whole job and of the tool run alone, and
        // the engine's CPU time; a negative time when the job failed.
        struct EngineRun {
            double job = -1, toolRun = 0, cpu = 0;
        };
        auto runEngine = [&] {
            // The job names the same output: left in place, the engine would
            // take "out(1).avi" as its output, which the command line never
            // writes, and end in an error instead of a finished job.
            std::filesystem::remove(out);
            vyx::engine::FFmpegX e;
            e.SetCore("/usr/bin/ffmpeg");
            e.SetFilename(in);
            e.SetOutputDir(dir.path());
            e.SetForceOutputFileName(out);
            e.SetCommandLine(vyx::platform::process::JoinCommandLine(argv));
            // The direct run has the normal priority; the engine's default (idle)
            // would measure the machine's load, not the engine.
            e.SetPriority(32);
            // The job probes the tool's input before it starts the tool; the
            // second ratio counts from the Starting event, the tool run alone.
            Clock::time_point started{};
            bool complete = false;
            e.StatusChange.Connect([&](std::int32_t status, const std::string&) {
                if (status == 0 && started == Clock::time_point{}) started = Clock::now();
                if (status == 2) complete = true;
            });
            const double cpu0 = OwnCpuSeconds();
            const auto t0 = Clock::now();
            e.StartProcess();
            const auto t1 = Clock::now();
            EngineRun r;
            r.cpu = OwnCpuSeconds() - cpu0;
            if (!complete) return r;
            r.job = Seconds(t1 - t0);
            if (started != Clock::time_point{}) r.toolRun = Seconds(t1 - started);
            return r;
        };
        for (int i = 0; i < kRuns; ++i) {
            double direct = 0;
            EngineRun engine;
            RunPairAlternately(i, [&] { direct = runDirect(); }, [&] { engine = runEngine(); });
            if (engine.job < 0) {
                state.SkipWithError("the engine's job did not complete");
                return;
            }
            if (direct > 0) {
                ratios.push_back(engine.job / direct);
                if (engine.toolRun > 0) runRatios.push_back(engine.toolRun / direct);
            }
            if (engine.job > 0) cpuPerSecond.push_back(engine.cpu / engine.job);
        }
        state.counters["median_ratio_engine_over_direct"] = Median(ratios);
        state.counters["median_ratio_tool_run_only"] = Median(runRatios);
        state.counters["engine_cpu_s_per_tool_s"] = Median(cpuPerSecond);
        g_ratio = Median(ratios);
        g_runRatio = Median(runRatios);
        g_cpuMsPerSecond = Median(cpuPerSecond) * 1000;
        g_launcherMsPerSecond = Median(launcherPerSecond) * 1000;
        static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
        (void)registered;
    }
}

}  // namespace

BENCHMARK(BM_EngineAgainstDirectFfmpeg)->Iterations(1)->Unit(benchmark::kSecond);
