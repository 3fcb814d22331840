// Loading a 10,000-cue SubRip file into the subtitle editor (real line list on
// the headless host) beside converting the same file to the line format with
// the converter alone; the last line printed is the ratio editor / converter.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/subtitles/subtitle_converter.h"
#include "engine/subtitles/time_text.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "subtitlecreation/frm_create_subtitle.h"
#include "subtitlecreation/subtitle_handover.h"
#include "tests/support/test_media.h"

namespace {

using Clock = std::chrono::steady_clock;
// Times loading one generated SRT file into the subtitle editor and converting the same file with
// the converter alone. Both benchmarks share the Work object behind W(), which writes the source
// when first used and receives the mean seconds of each. Its destructor prints the ratio at
// program exit, once both means are in.
constexpr int kCues = 10000;

struct Work {
    vyx::testing::TempDir folder;
    std::string dir = folder.path();
    double editor = 0, converter = 0;
    Work() {
        ::setenv("VYX_CONFIG_HOME", (dir + "/config").c_str(), 1);
        std::ofstream f(dir + "/in.srt", std::ios::binary);
        for (int i = 0; i < kCues; ++i) {
            const double s = i * 2000.0;
            f << (i + 1) << "\r\n"
              << vyx::subtitles::MSecsToTime(s, 0) << " --> " << vyx::subtitles::MSecsToTime(s + 1500, 0) << "\r\n"
              << "第" << i << "行 line text\r\n\r\n";
        }
    }
    ~Work() {
        // Both means start at 0, so nothing is printed and nothing is divided unless both
        // benchmarks ran. Times of 0.6 s and 0.2 s print 3.00.
        if (editor > 0 && converter > 0) {
            std::printf("subtitle editor, %d cues: load %.3f s, converter to line format %.3f s\n", kCues, editor,
                        converter);
            std::printf("editor / converter = %.2f\n", editor / converter);
        }
    }
};

Work& W() {
    static Work w;
    return w;
}

void BM_EditorLoad(benchmark::State& state) {
    vyx::platform::ui::HeadlessHost host;
    vyx::platform::ui::WindowSystem sys(host);
    frmCreateSubtitle* f = frmCreateSubtitle::Make(vyx::controls::player::PlayerServices{});
    // The form is made and loaded once, outside the timing, so the loop measures loading the file
    // alone.
    f->LoadEditor();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f->LoadSubtitleFile(W().dir + "/in.srt");
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        if (f->ctlListbox1->ListCount() != kCues) state.SkipWithError("lines missing");
    }
    if (state.iterations() > 0) W().editor = total / static_cast<double>(state.iterations());
    // Released while the window system and host still exist, as those locals are destroyed when
    // the function returns.
    frmCreateSubtitle::Release();
}

void BM_ConverterToLineFormat(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        vyx::subtitles::SubtitleConverter c;
        const std::string out = W().dir + "/out.stxt";
        // Clears the previous iteration's output before the clock starts; on the first iteration
        // there is nothing to remove, which is no error.
        std::filesystem::remove(out);
        const auto t0 = Clock::now();
        c.ConvertSubtitle({W().dir + "/in.srt"}, out, vyx::subtitleedit::LoadOptions());
        total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    if (state.iterations() > 0) W().converter = total / static_cast<double>(state.iterations());
}

}  // namespace

// Registered ahead of the editor so that the first W() call, which writes the source file, falls
// before this benchmark's clock starts. In the editor benchmark that first call would land inside
// the timed load.
BENCHMARK(BM_ConverterToLineFormat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
