// Converting a 100,000-cue SubRip file to SubRip and to SSA. Prints cues per
// second and, when ffmpeg is installed, the time ffmpeg takes for SRT to ASS.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/time_text.h"

namespace {

using vyx::subtitles::MSecsToTime;
using vyx::subtitles::SubtitleConverter;
using vyx::subtitles::SubtitleOptions;

constexpr int kCues = 100000;

// The work folder, removed when the program ends.
struct WorkFolder {
    std::string path;
    ~WorkFolder() {
        std::error_code ec;
        if (path != "/tmp") std::filesystem::remove_all(path, ec);
    }
};

const std::string& Folder() {
    static WorkFolder folder{[] {
        const char* base = getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vyx-subbench-XXXXXX";
        char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : "/tmp");
    }()};
    return folder.path;
}

const std::string& Source() {
    static std::string path = [] {
        std::string p = Folder() + "/in.srt";
        std::ofstream f(p, std::ios::binary);
        for (int i = 0; i < kCues; ++i) {
            double s = i * 2000.0;
            f << (i + 1) << "\r\n" << MSecsToTime(s, 0) << " --> " << MSecsToTime(s + 1500, 0) << "\r\n"
              << "第" << i << "行 <i>line</i> text\r\n\r\n";
        }
        return p;
    }();
    return path;
}

void Convert(benchmark::State& state, const char* ext) {
    const std::string src = Source();
    const std::string dst = Folder() + "/out." + ext;
    SubtitleOptions o;
    o.s_Overwrite = true;
    for (auto _ : state) {
        SubtitleConverter c;
        c.SetSubtitleEncodeFormat(1);
        bool ok = c.ConvertSubtitle({src}, dst, o);
        if (!ok) state.SkipWithError("conversion failed");
    }
    state.counters["cues/s"] = benchmark::Counter(static_cast<double>(kCues) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void BM_SrtToSrt(benchmark::State& state) { Convert(state, "srt"); }
void BM_SrtToAss(benchmark::State& state) { Convert(state, "ass"); }

// The same file through ffmpeg, for a ratio.
void BM_FfmpegSrtToAss(benchmark::State& state) {
    const std::string src = Source();
    const std::string dst = Folder() + "/ffmpeg.ass";
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execlp("ffmpeg", "ffmpeg", "-y", "-loglevel", "error", "-i", src.c_str(), dst.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ffmpeg not available");
            break;
        }
    }
    state.counters["cues/s"] = benchmark::Counter(static_cast<double>(kCues) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SrtToSrt)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SrtToAss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FfmpegSrtToAss)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
