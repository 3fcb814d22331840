// A dropped folder of 3,000 small clips taken into a real task list (the
// list not painting while it fills), beside the bare search of the same
// tree; both times and the ratio intake / search are reported.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdlib.h>

#include "app/file_search.h"
#include "app/product_variant.h"
#include "controls/list/ctl_listbox.h"
#include "engine/fake_engine.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/ui/form.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "bench/quiet_task_run_window.h"
#include "tests/support/test_media.h"

namespace {

namespace fs = std::filesystem;
namespace ui = vyx::platform::ui;
using namespace vyx::taskrun;

// Times TaskRun taking in a dropped folder and then a bare recursive search of the same folder,
// and reports both with their ratio. Tree writes the clips beforehand, and the task list is
// emptied ahead of each drop. The run works on a QuietWindow and a FakeEngine, with two real list
// boxes on a headless form.
struct Tree {
    vyx::testing::TempDir dir;
    std::string root = dir.path();
    explicit Tree(int files) {
        for (int i = 0; i < files; ++i) {
            // As 10 divides 30, each s number falls under a single d folder: clip 47 goes to
            // d7/s17. 3,000 files therefore fill 30 leaf folders with 100 clips each.
            const std::string folder = root + "/d" + std::to_string(i % 10) + "/s" + std::to_string(i % 30);
            fs::create_directories(folder);
            // The temporary stream closes at the end of the statement, so open files do not pile
            // up.
            std::ofstream(folder + "/clip" + std::to_string(i) + ".mp4") << "x";
        }
    }
};

void BM_DropFolderOf3000(benchmark::State& state) {
    Tree tree(3000);
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::Form form;
    form.Create("bench", 0, 0, 800, 600);
    auto makeList = [&](const char* name) {
        auto l = std::make_unique<vyx::controls::ctlListbox>();
        l->Ambient().UserMode = true;
        l->Create(form.hWnd(), &form, name, 0, 0, 300, 500);
        l->Load({});
        return l;
    };
    auto info = makeList("ctlListbox1");
    auto tasks = makeList("ctlListbox2");
    vyx::bench::QuietWindow window;
    vyx::engine::FakeEngine engine;
    // This is a reference to shared program state, so the settings below remain after the
    // benchmark ends.
    auto& program = modMain::Program();
    program.ProductVariant = modMain::MainVariant;
    program.VariantFeatures = modMain::FindVariantRow(modMain::MainVariant)->Features;
    // Matches the number of clips in the tree; change the two together.
    program.TaskListCap = 3000;
    // Declared after the window, lists and engine it is given, so it is destroyed before them.
    TaskRun run(window, *info, *tasks, engine);
    double intakeSeconds = 0, searchSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each drop must start from an empty list, or later iterations would add to the tasks of
        // earlier ones.
        tasks->Clear();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        run.DropFile(0, tree.root);
        auto t1 = std::chrono::steady_clock::now();
        clsFindFileApi f;
        f.FindFiles(tree.root, "*.*", clsFindFileApi::kTakeFiles, true);
        benchmark::DoNotOptimize(f.Count());
        auto t2 = std::chrono::steady_clock::now();
        intakeSeconds += std::chrono::duration<double>(t1 - t0).count();
        searchSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    // Shows the list after the last drop, so a count under 3,000 reveals clips that were not taken
    // in.
    state.counters["tasks"] = tasks->ListCount();
    // Mean per iteration in milliseconds: 0.6 s over 3 iterations gives 200.
    state.counters["intake_ms"] = intakeSeconds / n * 1000.0;
    state.counters["search_ms"] = searchSeconds / n * 1000.0;
    state.counters["intake_per_search"] = searchSeconds > 0 ? intakeSeconds / searchSeconds : 0;
}
BENCHMARK(BM_DropFolderOf3000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
