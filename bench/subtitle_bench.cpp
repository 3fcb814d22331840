// In-process: converting a 100,000-cue SubRip file to SubRip and to SSA, and a
// 100,000-cue SSA file to SubRip. Prints cues per second and, when ffmpeg is
// installed, the time ffmpeg takes for SRT to ASS; the last line is the ratio
// SRT→ASS / ffmpeg.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/time_text.h"
#include "tests/support/test_media.h"

namespace {

using vyx::subtitles::MSecsToTime;
using vyx::subtitles::SubtitleConverter;
using vyx::subtitles::SubtitleOptions;

// Writes an SRT and an SSA source once each, converts them in-process through Convert and in a
// child process through ffmpeg, and keeps the mean seconds of each benchmark in globals. The
// ffmpeg benchmark registers PrintRatio to run at program exit, when the globals hold whatever the
// benchmarks measured. All sources and outputs share the one folder that Folder creates on first
// use.
constexpr int kCues = 100000;

// The work folder, removed when the program ends.
const std::string& Folder() {
    static vyx::testing::TempDir folder;
    return folder.path();
}

const std::string& Source() {
    // The lambda runs on the first call only, and later callers get the stored path. Callers fetch
    // the path before their timed loop, so writing the cues is not measured. The stream closes as
    // the lambda returns, which flushes the file before it is read.
    static std::string path = [] {
        std::string p = Folder() + "/in.srt";
        std::ofstream f(p, std::ios::binary);
        for (int i = 0; i < kCues; ++i) {
            // Cues start every 2,000 ms and last 1,500 ms, so they never overlap: cue index 3 runs
            // from 6,000 to 7,500 ms.
            double s = i * 2000.0;
            f << (i + 1) << "\r\n" << MSecsToTime(s, 0) << " --> " << MSecsToTime(s + 1500, 0) << "\r\n"
              << "第" << i << "行 <i>line</i> text\r\n\r\n";
        }
        return p;
    }();
    return path;
}

const std::string& AssSource() {
    static std::string path = [] {
        std::string p = Folder() + "/in.ass";
        std::ofstream f(p, std::ios::binary);
        f << "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
        for (int i = 0; i < kCues; ++i) {
            double s = i * 2000.0;
            // The values follow the order of the Format line above; the doubled commas are the
            // empty Name and Effect fields. Times are written with mode 1 here and mode 0 in the
            // SRT source.
            f << "Dialogue: 0," << MSecsToTime(s, 1) << "," << MSecsToTime(s + 1500, 1)
              << ",Default,,0,0,0,,{\\i1}第" << i << "行{\\i0} line\\Ntext\r\n";
        }
        return p;
    }();
    return path;
}

// Mean seconds of one run, by name.
double g_srtToSrt = 0, g_srtToAss = 0, g_assToSrt = 0, g_ffmpeg = 0;

using Clock = std::chrono::steady_clock;

void Convert(benchmark::State& state, const std::string& src, const char* ext, double& seconds) {
    const std::string dst = Folder() + "/out." + ext;
    SubtitleOptions o;
    // Each iteration writes to the same output path, so from the second one on the file already
    // exists.
    o.s_Overwrite = true;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Built anew inside the timed stretch, so its setup counts and no state passes from one
        // run to the next.
        SubtitleConverter c;
        c.SetSubtitleEncodeFormat(1);
        bool ok = c.ConvertSubtitle({src}, dst, o);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) state.SkipWithError("conversion failed");
    }
    // The caller's global is written only after at least one iteration, which also avoids a
    // division by zero.
    if (state.iterations() > 0) seconds = total / static_cast<double>(state.iterations());
    state.counters["cues/s"] = benchmark::Counter(static_cast<double>(kCues) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_SrtToSrt(benchmark::State& state) { Convert(state, Source(), "srt", g_srtToSrt); }
void BM_SrtToAss(benchmark::State& state) { Convert(state, Source(), "ass", g_srtToAss); }
void BM_AssToSrt(benchmark::State& state) { Convert(state, AssSource(), "srt", g_assToSrt); }

void PrintRatio() {
    // A time stays 0 when its benchmark never ran, for example because a filter left it out, and
    // then there is no ratio to print. Otherwise 0.5 s against 0.25 s prints 2.00.
    if (g_srtToAss <= 0 || g_ffmpeg <= 0) return;
    std::printf("subtitles, %d cues: SRT->SRT %.3f s, ASS->SRT %.3f s, SRT->ASS %.3f s, ffmpeg SRT->ASS %.3f s\n",
                kCues, g_srtToSrt, g_assToSrt, g_srtToAss, g_ffmpeg);
    std::printf("SRT->ASS / ffmpeg = %.2f\n", g_srtToAss / g_ffmpeg);
}

// The same file through ffmpeg, for a ratio.
void BM_FfmpegSrtToAss(benchmark::State& state) {
    const std::string src = Source();
    const std::string dst = Folder() + "/ffmpeg.ass";
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execlp("ffmpeg", "ffmpeg", "-y", "-loglevel", "error", "-i", src.c_str(), dst.c_str(),
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. _exit leaves without running the exit handlers and
            // stdio flushes inherited from the parent, and the nonzero code makes the parent skip
            // the benchmark.
            _exit(127);
        }
        int status = 0;
        // Waiting inside the timed stretch makes the figure cover the whole process, its start
        // included, whereas the other benchmarks time only the conversion within this process.
        waitpid(pid, &status, 0);
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ffmpeg not available");
            break;
        }
    }
    if (state.iterations() > 0) g_ffmpeg = total / static_cast<double>(state.iterations());
    state.counters["cues/s"] = benchmark::Counter(static_cast<double>(kCues) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
    // The static initialiser runs once, so the report is registered once even if the benchmark
    // function is called again.
    static const bool registered = [] { return std::atexit(PrintRatio) == 0; }();
    (void)registered;
}

BENCHMARK(BM_SrtToSrt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SrtToAss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_AssToSrt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Real time matters here because the work happens in a child, whose processor time is not part of
// this process's own.
BENCHMARK(BM_FfmpegSrtToAss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
