// The player's painting on a 640 x 480 face against the 125-ms play tick of
// the spectrum capture: one DrawPlaybackOverlay of audio (spectrum bars from
// a scripted capture, the information box, the status bar's third look, the
// subtitle lookup) and one RedrawPlayer of the same audio face with its cover
// picture, each as a median over rounds divided by 125 ms. Goals: at most
// 0.05 for the overlay and 0.3 for the repaint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <vector>

#include "controls/player/ctl_ds_player.h"
#include "platform/draw/dib.h"
#include "platform/draw/picture.h"
#include "platform/media/fake_media_player.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
namespace media = vyx::platform::media;
namespace audio = vyx::platform::audio;
namespace draw = vyx::platform::draw;
using vyx::controls::player::ctlDSPlayer;
using Clock = std::chrono::steady_clock;
constexpr double kTickSeconds = 0.125;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_PlayerFace(benchmark::State& state) {
    vyx::testing::TempDir dir;
    const std::string song = dir.file("song.mp3");
    std::ofstream(song) << "x";
    {
        auto dib = draw::Dib::Create(600, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) dib->SetPixelAt(x, y, 0x00102030u + static_cast<std::uint32_t>((x ^ y) & 0xFF));
        draw::Picture::FromDib(dib)->Save(dir.file("song.png"));
    }
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    form.Create("bench", 0, 0, 700, 560);
    form.SetScaleMode(ui::ScaleMode::Pixels);
    audio::ScriptedSoundCapture* capture = nullptr;
    vyx::controls::player::PlayerServices services;
    services.makeMediaPlayer = [&] {
        auto f = std::make_unique<media::FakeMediaPlayer>();
        f->Script(song, {240.0, 0, 0, 0});
        return std::unique_ptr<media::MediaPlayer>(std::move(f));
    };
    services.makeCapture = [&] {
        auto c = std::make_unique<audio::ScriptedSoundCapture>();
        capture = c.get();
        return std::unique_ptr<audio::SoundCapture>(std::move(c));
    };
    ctlDSPlayer p(services);
    p.Create(form.hWnd(), &form, "ctlDSPlayer1", 10, 10, 640, 480);
    ui::PropertyBag bag;
    bag.WriteProperty("ShowEffect", false, true);
    p.Load(bag);
    p.SetShowFFT(true);
    p.SetShowMediaInfo(true);
    p.SetModeStyle(3);
    p.SetMediaInfoString("MP3 音频\r\n44100 Hz 立体声\r\n320 kbps");
    p.OpenFile(song);
    p.SetPause(true);
    audio::CaptureBlock block{};
    for (int i = 0; i < 1024; ++i)
        block[2 * i] = block[2 * i + 1] = static_cast<std::int16_t>(8000 * std::sin(i * 0.7) + 3000 * std::sin(i * 2.1));
    for (auto _ : state) {
        std::vector<double> overlay, redraw;
        for (int round = 0; round < 9; ++round) {
            for (int k = 0; k < 4 && capture; ++k) capture->Queue(block);
            auto t0 = Clock::now();
            for (int k = 0; k < 4; ++k) p.SetPosition(10 + round + k * 0.1);  // each runs the overlay
            auto t1 = Clock::now();
            p.SetBorderColor(0x404040 + round);  // a full repaint of the audio face with its cover
            auto t2 = Clock::now();
            overlay.push_back(std::chrono::duration<double>(t1 - t0).count() / 4 / kTickSeconds);
            redraw.push_back(std::chrono::duration<double>(t2 - t1).count() / kTickSeconds);
        }
        state.counters["overlay_over_tick"] = Median(overlay);
        state.counters["redraw_over_tick"] = Median(redraw);
    }
    p.CloseFile();
}

BENCHMARK(BM_PlayerFace)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
