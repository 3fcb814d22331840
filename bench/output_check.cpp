// What the check of a finished output adds to a conversion: a 10-minute
// 1280x720 H.264/AAC clip is converted by the installed ffmpeg (a whole
// process, as a job runs it), and its output is checked as the engine checks
// it before the job says Complete (in process: both files' headers and a few
// keyframes of the output, decoded alone). The two
// alternate, either first, three times; the check of an odd pair reads the
// output of the pair before, the same file. Reports the median ratio
// check / conversion; the check may cost at most 2 % of the conversion.
// Build with -DVYX_BENCH=ON and a Release build type.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "engine/output_check.h"
#include "tests/support/test_media.h"

namespace {

using vyx::bench::Median;
using vyx::bench::RunPairAlternately;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
double g_ratio = 0, g_check = 0, g_conversion = 0;

void PrintRatio() {
    std::printf("output check %.2f s, conversion %.2f s: check / conversion = %.4f (limit 0.02)\n", g_check,
                g_conversion, g_ratio);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_OutputCheckAgainstConversion(benchmark::State& state) {
    vyx::testing::TempDir dir;
    const std::string in = dir.file("source.mp4");
    vyx::testing::ClipSpec spec = vyx::testing::SizedClip(600, 1280, 720);
    spec.x264Preset = "veryfast";
    if (!vyx::testing::MakeClip(in, spec)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    const std::string out = dir.file("output.mp4");
    // The MP4 row's kind of line: H.264 and AAC into MP4, a fast preset so
    // the conversion is short and the check's share large.
    const std::vector<std::string> line = {"/usr/bin/ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", in,
                                           "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac", "-f", "mp4", out};
    vyx::engine::OutputCheckJob job;
    job.output = out;
    job.source = in;
    job.args = line;

    for (auto _ : state) {
        std::vector<double> ratios, checks, conversions;
        bool whole = true;
        if (vyx::testing::RunQuiet(line) != 0) {  // the first odd pair's check reads this one
            state.SkipWithError("the conversion failed");
            return;
        }
        for (int i = 0; i < kRuns; ++i) {
            double conversion = 0, check = 0;
            RunPairAlternately(
                i,
                [&] {
                    const auto t0 = Clock::now();
                    whole = whole && vyx::testing::RunQuiet(line) == 0;
                    conversion = Seconds(Clock::now() - t0);
                },
                [&] {
                    const auto t0 = Clock::now();
                    whole = whole && vyx::engine::CheckToolOutput(job).empty();
                    check = Seconds(Clock::now() - t0);
                });
            if (!whole) {
                state.SkipWithError("the conversion failed or its output was not found whole");
                return;
            }
            ratios.push_back(check / conversion);
            checks.push_back(check);
            conversions.push_back(conversion);
        }
        g_ratio = Median(ratios);
        g_check = Median(checks);
        g_conversion = Median(conversions);
        state.counters["median_ratio_check_over_conversion"] = g_ratio;
        static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
        (void)registered;
    }
}

}  // namespace

BENCHMARK(BM_OutputCheckAgainstConversion)->Iterations(1)->Unit(benchmark::kSecond);
