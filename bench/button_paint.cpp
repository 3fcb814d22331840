// The button painter against the drawing layer's FillRect: 200 buttons of
// 120 x 28 with a caption, each painted in its four states (800 DrawButton
// calls), in four looks: style 15 with GDI, style 15 with UseGDIPlus, flat
// style 0, and style 27 with an icon; and style 15 with UseGDIPlus where each
// button has a caption not drawn before (the first paint of new captions,
// which no remembered drawing serves). Each look is timed alternately with
// 800 FillRects of the same rectangles; reported are the median ratio
// painter / fill (targets: at most 40 for the GDI looks, 100 with GDI+) and
// the time of one button's four pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_types.h"
#include "platform/draw/picture.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace {

using vyx::bench::Median;

namespace draw = vyx::platform::draw;
namespace ui = vyx::platform::ui;
using vyx::controls::ctlButton;
using Clock = std::chrono::steady_clock;

enum class Look { Gdi15, GdiPlus15, Flat0, Icon27, GdiPlus15NewCaptions };

void Compare(benchmark::State& state, Look look) {
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    ui::Form form;
    form.Create("bench", 0, 0, 400, 300);
    form.SetScaleMode(ui::ScaleMode::Pixels);
    ctlButton b;
    b.Create(form.hWnd(), &form, "cmd", 10, 10, 120, 28);
    b.Load({});
    b.SetRefresh(false);
    b.SetStyle(look == Look::Flat0 ? 0 : look == Look::Icon27 ? 27 : 15);
    b.SetCaption("开始转换");
    const bool plus = look == Look::GdiPlus15 || look == Look::GdiPlus15NewCaptions;
    if (plus) b.SetUseGDIPlus(true);
    if (look == Look::Icon27) {
        auto dib = draw::Dib::Create(32, 32);
        for (int y = 0; y < 32; ++y) std::fill(dib->Row(y), dib->Row(y) + 32, (y % 4) ? 0x00336699u : 0x00FF00FFu);
        b.SetIcon(draw::Picture::FromDib(dib));
        b.SetIconSize(16);
    }
    std::uintptr_t token = 0;
    const bool session = plus && draw::gdip::Startup(token) == draw::gdip::Status::Ok;
    std::vector<draw::DibPtr> pictures;
    for (int i = 0; i < 4; ++i) pictures.push_back(draw::DeviceContext::CreateCompatibleBitmap(120, 28));
    std::vector<std::unique_ptr<draw::DeviceContext>> dcs;
    for (auto& p : pictures) dcs.push_back(std::make_unique<draw::DeviceContext>(p));
    for (auto _ : state) {
        std::vector<double> ratios, perButton;
        for (int round = 0; round < 5; ++round) {
            const auto t0 = Clock::now();
            for (int n = 0; n < 200; ++n) {
                // A caption never drawn before: nothing drawn earlier is reused.
                if (look == Look::GdiPlus15NewCaptions) b.SetCaption("开始转换 " + std::to_string(round * 200 + n));
                for (int s = 0; s < 4; ++s) b.DrawButton(*dcs[static_cast<std::size_t>(s)], s);
            }
            const auto t1 = Clock::now();
            for (int n = 0; n < 200; ++n)
                for (int s = 0; s < 4; ++s)
                    dcs[static_cast<std::size_t>(s)]->FillRect(draw::Rect{0, 0, 120, 28},
                                                               draw::Brush::Solid(draw::Rgb(200, 100, 50)));
            benchmark::DoNotOptimize(pictures[0]->Bits());
            const auto t2 = Clock::now();
            const double paint = std::chrono::duration<double>(t1 - t0).count();
            const double fill = std::chrono::duration<double>(t2 - t1).count();
            perButton.push_back(paint / 200 * 1000);
            if (fill > 0) ratios.push_back(paint / fill);
        }
        state.counters["median_ratio_painter_over_fill"] = Median(ratios);
        state.counters["four_pictures_ms"] = Median(perButton);
    }
    if (session) draw::gdip::Shutdown(token);
}

void BM_Style15Gdi(benchmark::State& s) { Compare(s, Look::Gdi15); }
void BM_Style15GdiPlus(benchmark::State& s) { Compare(s, Look::GdiPlus15); }
void BM_FlatStyle0(benchmark::State& s) { Compare(s, Look::Flat0); }
void BM_Style27Icon(benchmark::State& s) { Compare(s, Look::Icon27); }
void BM_Style15GdiPlusNewCaptions(benchmark::State& s) { Compare(s, Look::GdiPlus15NewCaptions); }
BENCHMARK(BM_Style15Gdi)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Style15GdiPlus)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlatStyle0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Style27Icon)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Style15GdiPlusNewCaptions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
