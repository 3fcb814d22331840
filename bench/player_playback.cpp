// The preview player on libmpv against mpv itself, on the same generated
// 60-s 1280x720 clip:
// - frames per second drawn into the video window through the software
//   render path (played untimed, without sound) against
//   `mpv --no-config --load-scripts=no --vo=null --no-audio --untimed`,
//   one run each; goal VYX/mpv >= 0.5;
// - open to first frame, medians of 5, against the wall time of
//   `mpv ... --vo=null --ao=null --frames=1`: a fresh control (goal <= 1.0)
//   and a re-open in the same control (goal <= 0.5).
// Build with -DVYX_BENCH=ON and a Release build type.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/player/ctl_ds_player.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
using vyx::controls::player::ctlDSPlayer;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
// Sorts its own copy, so the caller's order stays. Five values give the third smallest, an even
// count the upper of the middle two, and an empty list 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The path is set only once the clip has been made, so an empty result means failure, which both
// benchmarks test before they start. A call after a failure tries again.
const std::string& Clip() {
    static vyx::testing::TempDir dir;
    static std::string path;
    if (path.empty()) {
        vyx::testing::ClipSpec spec = vyx::testing::SizedClip(60, 1280, 720);
        // Must agree with the 60.0 * 25 frames from which mpv's rate is worked out below.
        spec.rate = 25;
        if (vyx::testing::MakeClip(dir.file("clip.mp4"), spec)) path = dir.file("clip.mp4");
    }
    return path;
}

// Wall time of one whole mpv process, start-up and exit included. Clip() is called before the
// clock starts, so making the clip is not counted.
double RunMpv(const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {"mpv", "--no-config", "--load-scripts=no", "--really-quiet"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(Clip());
    auto t0 = Clock::now();
    vyx::testing::RunQuiet(argv);
    return Seconds(Clock::now() - t0);
}

// The order of the members matters: `sys` holds on to `host`, so `host` is built first and
// destroyed last. A control from Player sits on `form`, so it must be gone before the Stage; the
// benchmarks declare it after the stage for that.
struct Stage {
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::Form form;
    Stage() {
        form.Create("bench", 0, 0, 1300, 780);
        form.SetScaleMode(ui::ScaleMode::Pixels);
    }
    std::unique_ptr<ctlDSPlayer> Player(bool untimed) {
        vyx::controls::player::PlayerServices s;
        // Copies `untimed`, since the control keeps the factory and may call it after this
        // function has returned.
        s.makeMediaPlayer = [untimed] {
            media::MpvOptions o;
            o.audioOutput = "null";
            o.untimed = untimed;
            return media::CreateMpvPlayer(o);
        };
        auto p = std::make_unique<ctlDSPlayer>(s);
        p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 1282, 740);  // a 1280 x 720 video area
        p->Load({});
        return p;
    }
    // Pumps until `done`, at most `seconds` of real time.
    template <typename F>
    bool PumpUntil(F done, double seconds) {
        // A duration in double seconds does not convert by itself to the clock's whole ticks.
        auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        // `done` is tested before the deadline, so a condition that already holds returns true
        // without pumping, even when time is up. The deadline is looked at only between two
        // DoEvents calls, so a long one can overrun it.
        while (!done()) {
            if (Clock::now() > end) return false;
            sys.DoEvents();
        }
        return true;
    }
};

void BM_PlayerFramesPerSecondAgainstMpv(benchmark::State& state) {
    if (Clip().empty() || !vyx::testing::HaveTool("mpv")) {
        state.SkipWithError("needs ffmpeg and mpv");
        return;
    }
    for (auto _ : state) {
        const double mpvSeconds = RunMpv({"--vo=null", "--no-audio", "--untimed"});
        // The clip's 1500 frames over mpv's whole run: 3 s would give 500 frames per second.
        const double mpvFps = 60.0 * 25 / mpvSeconds;

        Stage stage;
        auto p = stage.Player(true);
        // Paused before the open, so that loading stays outside the clock; playing starts only
        // after t0 is read.
        p->SetPause(true);
        p->OpenFile(Clip());
        // Frames drawn up to here are subtracted below, so the rate counts only those drawn while
        // the clock runs.
        const std::uint64_t before = p->Backend()->FramesDrawn();
        auto t0 = Clock::now();
        p->SetPause(false);
        // The end counts as reached 10 ms early, a quarter of one 40 ms frame, as the position
        // need not land exactly on the duration.
        stage.PumpUntil([&] { return p->Backend()->Position() >= p->Duration() - 0.01; }, 600);
        const double seconds = Seconds(Clock::now() - t0);
        const double fps = static_cast<double>(p->Backend()->FramesDrawn() - before) / seconds;
        state.counters["vyx_fps"] = fps;
        state.counters["mpv_fps"] = mpvFps;
        state.counters["ratio_vyx_mpv"] = fps / mpvFps;
        std::printf("frames per second: VYX %.1f, mpv %.1f, ratio VYX/mpv %.2f (goal >= 0.5)\n", fps, mpvFps,
                    fps / mpvFps);
    }
}
BENCHMARK(BM_PlayerFramesPerSecondAgainstMpv)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PlayerOpenToFirstFrameAgainstMpv(benchmark::State& state) {
    if (Clip().empty() || !vyx::testing::HaveTool("mpv")) {
        state.SkipWithError("needs ffmpeg and mpv");
        return;
    }
    for (auto _ : state) {
        std::vector<double> mpvTimes, fresh, reopen;
        Stage stage;
        for (int i = 0; i < 5; ++i) {
            mpvTimes.push_back(RunMpv({"--vo=null", "--ao=null", "--frames=1"}));

            // A new control each round, made before the clock starts: its creation is not timed,
            // only the open and the wait for a frame.
            auto p = stage.Player(false);
            auto t0 = Clock::now();
            p->OpenFile(Clip());
            // The backend is tested first, so the count is not read through a null pointer.
            stage.PumpUntil([&] { return p->Backend() && p->Backend()->FramesDrawn() > 0; }, 20);
            fresh.push_back(Seconds(Clock::now() - t0));

            // The re-open waits for the count to pass this value; a test for more than 0 could
            // already hold from the first open.
            const std::uint64_t drawn = p->Backend()->FramesDrawn();
            t0 = Clock::now();
            p->OpenFile(Clip());
            stage.PumpUntil([&] { return p->Backend()->FramesDrawn() > drawn; }, 20);
            reopen.push_back(Seconds(Clock::now() - t0));
            p->CloseFile();
        }
        const double m = Median(mpvTimes);
        state.counters["mpv_s"] = m;
        // A ratio of two medians, not a median of per-round ratios: 0.3 s against mpv's 0.4 s
        // gives 0.75.
        state.counters["fresh_ratio"] = Median(fresh) / m;
        state.counters["reopen_ratio"] = Median(reopen) / m;
        std::printf("open to first frame: mpv %.3f s, fresh control %.3f s (ratio %.2f, goal <= 1.0), "
                    "re-open %.3f s (ratio %.2f, goal <= 0.5)\n",
                    m, Median(fresh), Median(fresh) / m, Median(reopen), Median(reopen) / m);
    }
}
BENCHMARK(BM_PlayerOpenToFirstFrameAgainstMpv)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
