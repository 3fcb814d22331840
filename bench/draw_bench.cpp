// Throughput of the drawing layer: full-HD fill and blend, short text runs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw/device_context.h"

namespace {

using namespace vyx::platform::draw;

void BM_FillAndBlend1080p(benchmark::State& state) {
    auto target = Dib::Create(1920, -1080);
    auto source = Dib::Create(1920, -1080, true);
    DeviceContext dc(target), src(source);
    // Filled once before the timed loop, so the measurement covers only the fill and blend of the
    // target.
    src.FillRect(Rect{0, 0, 1920, 1080}, Brush::Solid(Rgb(40, 80, 120)));
    BlendFunction bf;
    bf.sourceConstantAlpha = 160;
    for (auto _ : state) {
        // Repainting the target gives each blend the same starting pixels; without it the picture
        // would drift towards the source colour.
        dc.FillRect(Rect{0, 0, 1920, 1080}, Brush::Solid(Rgb(200, 100, 50)));
        dc.AlphaBlend(0, 0, 1920, 1080, src, 0, 0, 1920, 1080, bf);
        benchmark::DoNotOptimize(target->Bits());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillAndBlend1080p)->Unit(benchmark::kMillisecond);

void BM_TextRuns10000(benchmark::State& state) {
    auto target = Dib::Create(800, -600);
    DeviceContext dc(target);
    dc.SelectFont(Font::FromPoints("Trebuchet MS", 9));
    dc.SetBkMode(bk_mode::Transparent);
    // The hundred texts are built ahead so that string formatting stays out of the timing.
    std::vector<std::string> runs;
    for (int i = 0; i < 100; ++i) runs.push_back("Item " + std::to_string(i * 37));
    for (auto _ : state) {
        // Eight columns 100 pixels apart and 40 rows 15 apart cover the 800 x 600 target, then
        // wrap: i = 329 lands at x 100, y 15 with text 29, "Item 1073".
        for (int i = 0; i < 10000; ++i) dc.TextOut((i % 8) * 100, (i / 8 % 40) * 15, runs[static_cast<std::size_t>(i % 100)]);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["runs/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextRuns10000)->Unit(benchmark::kMillisecond);

}  // namespace
