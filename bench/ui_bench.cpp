// Window layer throughput: messages through a chain of three hooks, and
// composition of a 1,000-window tree.
#include <benchmark/benchmark.h>

#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"

namespace ui = vyx::platform::ui;

static void BM_SendThroughThreeHooks(benchmark::State& state) {
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    ui::CreateParams p;
    p.className = "Bench";
    p.style = ui::WS_POPUP;
    p.width = p.height = 10;
    ui::Hwnd h = sys.CreateWindow(p);
    // Three identical hooks, each filtered to WM_USER and adding one to the result.
    for (int i = 0; i < 3; ++i)
        sys.AddHook(h, ui::MakeBeforeAfterHook(
                           [](bool, bool&, ui::LResult& r, ui::Hwnd, ui::MessageId&, ui::WParam&, ui::LParam&) { ++r; },
                           nullptr, [](ui::MessageId m) { return m == ui::WM_USER; }));
    for (auto _ : state) benchmark::DoNotOptimize(sys.SendMessage(h, ui::WM_USER, 1, 2));
    // An item is one message sent, not one hook call.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendThroughThreeHooks);

static void BM_ComposeThousandWindows(benchmark::State& state) {
    ui::HeadlessHost host;
    ui::WindowSystem sys(host);
    ui::CreateParams p;
    p.className = "Bench";
    p.style = ui::WS_POPUP | ui::WS_VISIBLE;
    p.width = 800;
    p.height = 600;
    ui::Hwnd form = sys.CreateWindow(p);
    // 40 panels of 24 controls, one level of nesting: 1,000 windows in all.
    int made = 1;
    // The form already counts as one, so 39 full panels of 25 windows bring the count to 976; the
    // fortieth panel makes 977 and the bound stops its controls at 23, for exactly 1,000.
    for (int i = 0; i < 40 && made < 1000; ++i) {
        ui::CreateParams c;
        c.className = "Bench";
        c.style = ui::WS_CHILD | ui::WS_VISIBLE;
        c.parent = form;
        // Eight columns by five rows: the last panel ends at 700 + 96 = 796 and 480 + 116 = 596,
        // inside the 800 x 600 form.
        c.x = (i % 8) * 100;
        c.y = (i / 8) * 120;
        c.width = 96;
        c.height = 116;
        ui::Hwnd panel = sys.CreateWindow(c);
        ++made;
        for (int k = 0; k < 24 && made < 1000; ++k, ++made) {
            // Copying the panel's parameters keeps its class and style; parent, position and size
            // are replaced.
            ui::CreateParams b = c;
            b.parent = panel;
            b.x = (k % 4) * 24;
            b.y = (k / 4) * 19;
            b.width = 22;
            b.height = 17;
            sys.CreateWindow(b);
        }
    }
    for (auto _ : state) {
        ui::Surface s = sys.Compose(form);
        benchmark::DoNotOptimize(s.Bits());
    }
    // An item is one composition of the whole tree, so the rate is not windows per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComposeThousandWindows);
