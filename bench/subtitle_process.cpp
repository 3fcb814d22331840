// A 100,000-cue SubRip file converted to ASS by a fresh process of ours
// (the program's converter) against `ffmpeg -i in.srt out.ass`, whole
// processes in alternating pairs. The last line is the median ratio
// ours / ffmpeg.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/process_pairs.h"
#include "engine/subtitles/time_text.h"
#include "tests/support/test_media.h"

namespace {

constexpr int kCues = 100000, kPairs = 9;

void BM_SrtToAssProcesses(benchmark::State& state) {
    vyx::testing::TempDir dir;
    const std::string src = dir.file("in.srt"), ours = dir.file("ours.ass"), peer = dir.file("ffmpeg.ass");
    {
        std::ofstream f(src, std::ios::binary);
        for (int i = 0; i < kCues; ++i) {
            const double s = i * 2000.0;
            f << (i + 1) << "\r\n"
              << vyx::subtitles::MSecsToTime(s, 0) << " --> " << vyx::subtitles::MSecsToTime(s + 1500, 0) << "\r\n"
              << "第" << i << "行 <i>line</i> text\r\n\r\n";
        }
    }
    for (auto _ : state) {
        const auto f = vyx::bench::TimeProcessPairs(
            kPairs, {VYX_DRIVE_SUBTITLE, src, ours}, ours,
            {"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", src, peer}, peer);
        if (!f.ok) {
            state.SkipWithError("a conversion failed");
            return;
        }
        state.counters["median_ours_per_ffmpeg"] = f.ratio;
        std::printf("SRT->ASS, %d cues, whole processes: ours %.3f s, ffmpeg %.3f s (medians of %d pairs)\n"
                    "ours / ffmpeg = %.2f\n",
                    kCues, f.ours, f.peer, kPairs, f.ratio);
    }
}
BENCHMARK(BM_SrtToAssProcesses)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
