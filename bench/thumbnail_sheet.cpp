// In-process: a 4x4 thumbnail sheet (cells 320 wide) of a generated 60-second 1280x720
// clip: the engine's Screenshot against ffmpeg's own select and tile
// filters making the same sheet. Prints how many times slower or faster
// the engine is: the median of the pairs' ratios.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "bench/thumbnail_sheet_filters.h"
#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"


namespace {

using namespace vyx::bench::sheet;

using vyx::bench::Median;
using vyx::bench::RunPairAlternately;
using vyx::testing::RunQuiet;

struct Work {
    vyx::testing::ConfigHomeDir dir;
    std::string folder = dir.path(), clip = dir.file("clip.mp4");
    bool ok = vyx::testing::MakeClip(clip, vyx::testing::VideoOnlyClip(kSeconds, 1280, 720));
};

Work& TheWork() {
    static Work w;
    return w;
}

// Engine and ffmpeg alternate, which of them goes first too: a busy
// machine's slow spell then falls on both sides of a pair instead of on
// one side of the whole run.
constexpr int kPairs = 11;

double g_engineSeconds = 0, g_ffmpegSeconds = 0, g_ratio = 0;

void PrintRatio() {
    if (g_ratio > 0)
        std::printf("thumbnail sheet: engine %.3f s, ffmpeg select+tile %.3f s (medians of %d pairs)\n"
                    "engine / ffmpeg = %.2f\n",
                    g_engineSeconds, g_ffmpegSeconds, kPairs, g_ratio);
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_SheetAgainstFfmpeg(benchmark::State& state) {
    Work& w = TheWork();
    if (!w.ok) {
        state.SkipWithError("could not make the clip with ffmpeg");
        return;
    }
    vyx::engine::FFmpegX engine;
    const std::string filters = FfmpegFilters();
    auto engineSheet = [&](int i) {
        std::string out = w.folder + "/engine" + std::to_string(i) + ".jpg";
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = engine.Screenshot(out, w.clip, 5, "jpg", 85, kColumns, kRows, 8, kCellWidth);
        const double s = Seconds(t0);
        std::filesystem::remove(out);
        return ok ? s : -1;
    };
    auto ffmpegSheet = [&](int i) {
        const std::string out = w.folder + "/ffmpeg" + std::to_string(i) + ".jpg";
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = RunQuiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", w.clip, "-vf", filters,
                                 "-frames:v", "1", "-vsync", "vfr", "-q:v", "3", out});
        const double s = Seconds(t0);
        const bool ok = rc == 0 && std::filesystem::exists(out);
        std::filesystem::remove(out);
        return ok ? s : -1;
    };
    for (auto _ : state) {
        std::vector<double> engineTimes, ffmpegTimes, ratios;
        for (int i = 0; i < kPairs; ++i) {
            double e = 0, f = 0;
            RunPairAlternately(i, [&] { e = engineSheet(i); }, [&] { f = ffmpegSheet(i); });
            if (e < 0 || f <= 0) {
                state.SkipWithError(e < 0 ? "Screenshot failed" : "ffmpeg failed");
                return;
            }
            engineTimes.push_back(e);
            ffmpegTimes.push_back(f);
            ratios.push_back(e / f);
        }
        g_engineSeconds = Median(engineTimes);
        g_ffmpegSeconds = Median(ffmpegTimes);
        g_ratio = Median(ratios);
        state.counters["median_engine_per_ffmpeg"] = g_ratio;
    }
    static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
    (void)registered;
}
BENCHMARK(BM_SheetAgainstFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
