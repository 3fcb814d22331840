// A 4x4 thumbnail sheet (cells 320 wide) of a generated 60-second 1280x720
// clip made by a fresh process of ours (the engine's Screenshot) against one
// `ffmpeg … select,scale,tile` process making the same sheet, whole
// processes in alternating pairs. The last line is the median ratio
// ours / ffmpeg.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/process_pairs.h"
#include "bench/thumbnail_sheet_filters.h"
#include "tests/support/test_media.h"

namespace {

constexpr int kPairs = 11;

void BM_SheetProcesses(benchmark::State& state) {
    using namespace vyx::bench::sheet;
    vyx::testing::ConfigHomeDir dir;
    const std::string clip = dir.file("clip.mp4"), ours = dir.file("ours.jpg"), peer = dir.file("ffmpeg.jpg");
    if (!vyx::testing::MakeClip(clip, vyx::testing::VideoOnlyClip(kSeconds, 1280, 720))) {
        state.SkipWithError("could not make the clip with ffmpeg");
        return;
    }
    for (auto _ : state) {
        const auto f = vyx::bench::TimeProcessPairs(
            kPairs,
            {VYX_DRIVE_SHEET, clip, ours, std::to_string(kColumns), std::to_string(kRows), std::to_string(kCellWidth)},
            ours,
            {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", clip, "-vf", FfmpegFilters(), "-frames:v", "1",
             "-vsync", "vfr", "-q:v", "3", peer},
            peer);
        if (!f.ok) {
            state.SkipWithError("a sheet failed");
            return;
        }
        state.counters["median_ours_per_ffmpeg"] = f.ratio;
        std::printf("thumbnail sheet, whole processes: ours %.3f s, ffmpeg select+tile %.3f s (medians of %d pairs)\n"
                    "ours / ffmpeg = %.2f\n",
                    f.ours, f.peer, kPairs, f.ratio);
    }
}
BENCHMARK(BM_SheetProcesses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
