// A 4x4 thumbnail sheet (cells 320 wide) of a generated 60-second 1280x720
// clip: the engine's Screenshot against ffmpeg's own select and tile
// filters making the same sheet. Prints how many times slower or faster
// the engine is.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"


namespace {

constexpr int kColumns = 4, kRows = 4, kCellWidth = 320;
constexpr double kSeconds = 60;

using vyx::testing::RunQuiet;

struct Work {
    std::string folder, clip;
    bool ok = false;
    Work() {
        const char* base = getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vyx-sheetbench-XXXXXX";
        if (char* made = mkdtemp(tmpl.data())) folder = made;
        if (folder.empty()) return;
        setenv("VYX_CONFIG_HOME", folder.c_str(), 1);
        clip = folder + "/clip.mp4";
        ok = RunQuiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                  "testsrc=size=1280x720:rate=25:duration=60", "-c:v", "libx264", "-preset", "veryfast",
                  "-pix_fmt", "yuv420p", clip}) == 0;
    }
    ~Work() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

Work& TheWork() {
    static Work w;
    return w;
}

double g_engineSeconds = 0, g_ffmpegSeconds = 0;

void PrintRatio() {
    if (g_engineSeconds > 0 && g_ffmpegSeconds > 0)
        std::printf("thumbnail sheet: engine %.3f s, ffmpeg select+tile %.3f s\nengine / ffmpeg = %.2f\n",
                    g_engineSeconds, g_ffmpegSeconds, g_engineSeconds / g_ffmpegSeconds);
}

void BM_EngineSheet(benchmark::State& state) {
    Work& w = TheWork();
    if (!w.ok) {
        state.SkipWithError("could not make the clip with ffmpeg");
        return;
    }
    vyx::engine::FFmpegX engine;
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        std::string out = w.folder + "/engine" + std::to_string(i++) + ".jpg";
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = engine.Screenshot(out, w.clip, 5, "jpg", 85, kColumns, kRows, 8, kCellWidth);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) state.SkipWithError("Screenshot failed");
        std::filesystem::remove(out);
    }
    if (state.iterations() > 0) g_engineSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfmpegSelectTile(benchmark::State& state) {
    Work& w = TheWork();
    if (!w.ok) {
        state.SkipWithError("could not make the clip with ffmpeg");
        return;
    }
    // The same 16 times as the sheet: duration / 17 x i, one frame each.
    std::string select = "select='";
    const int cells = kColumns * kRows;
    for (int k = 1; k <= cells; ++k) {
        const double t = kSeconds / (cells + 1) * k;
        if (k > 1) select += "+";
        char buf[96];
        std::snprintf(buf, sizeof buf, "between(t\\,%.4f\\,%.4f)", t, t + 0.0399);
        select += buf;
    }
    select += "'";
    const std::string filters = select + ",scale=" + std::to_string(kCellWidth) + ":180,tile=" +
                                std::to_string(kColumns) + "x" + std::to_string(kRows) + ":margin=8:padding=8";
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const std::string out = w.folder + "/ffmpeg" + std::to_string(i++) + ".jpg";
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = RunQuiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", w.clip, "-vf", filters,
                            "-frames:v", "1", "-vsync", "vfr", "-q:v", "3", out});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (rc != 0 || !std::filesystem::exists(out)) state.SkipWithError("ffmpeg failed");
        std::filesystem::remove(out);
    }
    if (state.iterations() > 0) g_ffmpegSeconds = total / static_cast<double>(state.iterations());
    state.counters["engine_per_ffmpeg"] = g_ffmpegSeconds > 0 ? g_engineSeconds / g_ffmpegSeconds : 0;
    static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
    (void)registered;
}
BENCHMARK(BM_FfmpegSelectTile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
