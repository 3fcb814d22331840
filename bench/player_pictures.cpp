// The player's pictures against ffmpeg in the same run: a 4x4 sheet of a
// generated 60-second 1280x720 clip by the player's Screenshot, by the
// engine's and by ffmpeg's select and tile filters (goal: player / ffmpeg at
// most 0.5), and twenty GetVideoFrame thumbnails at 5 s of twenty clips
// against twenty "ffmpeg -ss 5 -i ... -frames:v 1" runs (goal: at most 0.5).
// The sheets are timed after one untimed round of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/player/ctl_ds_player.h"
#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"


namespace {

using Clock = std::chrono::steady_clock;
using vyx::controls::player::ctlDSPlayer;

using vyx::testing::RunQuiet;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The two ratios, printed last at exit so that a script reads them.
double g_sheetRatio = 0, g_framesRatio = 0;
void PrintRatios() {
    std::printf("player / ffmpeg = %.2f\nframes / ffmpeg = %.2f\n", g_sheetRatio, g_framesRatio);
}
void PrintAtExit() {
    static const bool registered = [] { return std::atexit(PrintRatios) == 0; }();
    (void)registered;
}

// The player's and ffmpeg's seconds and their ratio, which is also kept in
// `ratio` for the print at exit.
void Report(benchmark::State& state, double mine, double theirs, double& ratio) {
    ratio = theirs > 0 ? mine / theirs : 0;
    state.counters["player_s"] = mine;
    state.counters["ffmpeg_s"] = theirs;
    state.counters["player_per_ffmpeg"] = ratio;
    PrintAtExit();
}

struct Work {
    vyx::testing::ConfigHomeDir dir;
    std::string folder = dir.path(), clip = dir.file("clip.mp4");
    std::vector<std::string> small;
    bool ok = false;
    Work() {
        ok = vyx::testing::MakeClip(clip, vyx::testing::VideoOnlyClip(60, 1280, 720));
        for (int i = 0; ok && i < 20; ++i) {
            small.push_back(dir.file("small" + std::to_string(i) + ".mp4"));
            ok = vyx::testing::MakeClip(small.back(), vyx::testing::VideoOnlyClip(10, 640, 360));
        }
    }
};
// The clips, made once; none (the benchmark skipped) when ffmpeg could not make them.
Work* ReadyWork(benchmark::State& state) {
    static Work w;
    if (w.ok) return &w;
    state.SkipWithError("could not make the clips with ffmpeg");
    return nullptr;
}

void BM_SheetPlayerEngineFfmpeg(benchmark::State& state) {
    Work* made = ReadyWork(state);
    if (!made) return;
    Work& w = *made;
    ctlDSPlayer player{vyx::controls::player::PlayerServices{}};
    vyx::engine::FFmpegX engine;
    std::string select = "select='";
    for (int k = 1; k <= 16; ++k) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%sbetween(t\\,%.4f\\,%.4f)", k > 1 ? "+" : "", 60.0 / 17 * k,
                      60.0 / 17 * k + 0.0399);
        select += buf;
    }
    select += "',scale=320:180,tile=4x4:margin=8:padding=8";
    auto player_sheet = [&] {
        std::string out = w.folder + "/player.jpg";
        ctlDSPlayer::ScreenshotOptions o;
        o.src_FileName = w.clip;
        o.out_Format = "jpg";
        o.lngQuality = 85;
        o.ThumbX = o.ThumbY = 4;
        o.ImageSpacing = 8;
        o.ImageMaxWidth = 320;
        o.PreviewImage = false;
        const bool ok = player.Screenshot(out, o);
        std::filesystem::remove(out);
        return ok;
    };
    auto engine_sheet = [&] {
        std::string out = w.folder + "/engine.jpg";
        const bool ok = engine.Screenshot(out, w.clip, 5, "jpg", 85, 4, 4, 8, 320);
        std::filesystem::remove(out);
        return ok;
    };
    auto ffmpeg_sheet = [&] {
        return RunQuiet({"ffmpeg", "-nostdin", "-y", "-i", w.clip, "-vf", select, "-frames:v", "1", "-vsync", "vfr",
                         "-q:v", "3", w.folder + "/ffmpeg.jpg"}) == 0;
    };
    // One untimed round first: fonts, encoders and the clip's pages are
    // loaded once per process, not once per sheet.
    player_sheet();
    engine_sheet();
    ffmpeg_sheet();
    double mine = 0, theirs = 0, engines = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        if (!player_sheet()) state.SkipWithError("player Screenshot failed");
        mine += Since(t);
        t = Clock::now();
        if (!engine_sheet()) state.SkipWithError("engine failed");
        engines += Since(t);
        t = Clock::now();
        if (!ffmpeg_sheet()) state.SkipWithError("ffmpeg failed");
        theirs += Since(t);
    }
    state.counters["engine_s"] = engines;
    Report(state, mine, theirs, g_sheetRatio);
}
BENCHMARK(BM_SheetPlayerEngineFfmpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TwentyFramesAgainstFfmpeg(benchmark::State& state) {
    Work* made = ReadyWork(state);
    if (!made) return;
    Work& w = *made;
    ctlDSPlayer player{vyx::controls::player::PlayerServices{}};
    double mine = 0, theirs = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        for (const auto& c : w.small)
            if (!player.GetVideoFrame(c, 5, 160)) state.SkipWithError("no frame");
        mine += Since(t);
        t = Clock::now();
        for (const auto& c : w.small)
            if (RunQuiet({"ffmpeg", "-nostdin", "-y", "-ss", "5", "-i", c, "-frames:v", "1", "-vf", "scale=160:-2",
                     w.folder + "/f.png"}) != 0)
                state.SkipWithError("ffmpeg failed");
        theirs += Since(t);
    }
    Report(state, mine, theirs, g_framesRatio);
}
BENCHMARK(BM_TwentyFramesAgainstFfmpeg)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
