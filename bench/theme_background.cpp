// The generated backgrounds against a plain fill of the same picture: the
// splash's background at 640 x 400 and 1920 x 1080 and the information
// panel's style-27 background, each timed alternately with the drawing
// layer's FillRect over the same picture. Reports the median ratio
// generator / fill (target for the splash at 1920 x 1080: at most 40).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/draw/device_context.h"
#include "theme/algae_background.h"

namespace {

namespace draw = vyx::platform::draw;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

modMain::ThemeColorSet Colours() {
    modMain::ThemeColorSet c;
    c.ThemeBackColor = 0xD5C4C5;
    c.ThemeDecorColor = 0x000000;
    c.ThemeTagColor = 0x2275FF;
    return c;
}

void Compare(benchmark::State& state, const modAlgae::AlgaeBackgroundParams& params) {
    for (auto _ : state) {
        std::vector<double> ratios, generated;
        for (int i = 0; i < 7; ++i) {
            draw::PicturePtr picture;
            const auto t0 = Clock::now();
            modAlgae::DrawAlgaeBackground(picture, params);
            const auto t1 = Clock::now();
            if (!picture) continue;
            draw::DeviceContext dc(picture->Bitmap());
            const auto t2 = Clock::now();
            dc.FillRect(draw::Rect{0, 0, params.Width, params.Height}, draw::Brush::Solid(draw::Rgb(200, 100, 50)));
            benchmark::DoNotOptimize(picture->Bitmap()->Bits());
            const auto t3 = Clock::now();
            const double gen = std::chrono::duration<double>(t1 - t0).count();
            const double fill = std::chrono::duration<double>(t3 - t2).count();
            generated.push_back(gen * 1000);
            if (fill > 0) ratios.push_back(gen / fill);
        }
        state.counters["median_ratio_generator_over_fill"] = Median(ratios);
        state.counters["generator_ms"] = Median(generated);
    }
}

void BM_Splash640x400(benchmark::State& state) {
    Compare(state, modAlgae::SplashBackgroundParams(640, 400, 0x000000, 0xD5C4C5, 1));
}
BENCHMARK(BM_Splash640x400)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Splash1920x1080(benchmark::State& state) {
    Compare(state, modAlgae::SplashBackgroundParams(1920, 1080, 0x000000, 0xD5C4C5, 1));
}
BENCHMARK(BM_Splash1920x1080)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InfoPanelStyle27(benchmark::State& state) {
    Compare(state, modAlgae::InfoPanelBackgroundParams(1280, 800, Colours(), 27, false));
}
BENCHMARK(BM_InfoPanelStyle27)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
