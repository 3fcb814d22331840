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
#include "tests/support/test_media.h"

namespace {

namespace fs = std::filesystem;
namespace ui = vyx::platform::ui;
using namespace vyx::taskrun;

struct Tree {
    vyx::testing::TempDir dir;
    std::string root = dir.path();
    explicit Tree(int files) {
        for (int i = 0; i < files; ++i) {
            const std::string folder = root + "/d" + std::to_string(i % 10) + "/s" + std::to_string(i % 30);
            fs::create_directories(folder);
            std::ofstream(folder + "/clip" + std::to_string(i) + ".mp4") << "x";
        }
    }
};

struct NullBar : StatusBarView {
    std::string c;
    std::string Caption() const override { return c; }
    void SetCaption(const std::string& v) override { c = v; }
    void SetRefresh(bool) override {}
    double Max() const override { return 100; }
    void SetMax(double) override {}
    double Value() const override { return 0; }
    void SetValue(double) override {}
};
struct NullStop : StopButtonView {
    std::string t;
    void SetCaption(const std::string&) override {}
    std::string Tag() const override { return t; }
    void SetTag(const std::string& v) override { t = v; }
    void SetVisible(bool) override {}
};
struct NullPlayer : PlayerView {
    bool OpenFile(const std::string&) override { return true; }
    void CloseFile() override {}
    void Play() override {}
    void SetPause(bool) override {}
    void SetSuffixChange(const std::string&) override {}
    std::string DefaultImage() const override { return {}; }
    void SetDefaultImage(const std::string&) override {}
    std::string Text() const override { return {}; }
    void SetText(const std::string&) override {}
    void SetMediaInfoString(const std::string&) override {}
    void SetTagStart(double) override {}
    void SetTagEnd(double) override {}
    vyx::platform::draw::PicturePtr GetVideoFrame(const std::string&, double) override { return {}; }
    vyx::platform::draw::PicturePtr ThumbnailOfFile(const std::string&, int, int) override { return {}; }
    vyx::platform::draw::PicturePtr ThumbnailOfPicture(const vyx::platform::draw::PicturePtr&, int,
                                                       int) override {
        return {};
    }
};
struct NullWindow : TaskRunWindow {
    NullBar bar;
    NullStop stop;
    NullPlayer player;
    StatusBarView& StatusBar() override { return bar; }
    StopButtonView& StopButton() override { return stop; }
    PlayerView& Player() override { return player; }
    std::string FieldCaption(int) const override { return {}; }
    void ImportPresetFile(const std::string&) override {}
    void LoadUserProfile(const std::string&) override {}
    void ApplyTheme(bool, bool, bool) override {}
    void ShowInfo(int, int, bool, int) override {}
    std::intptr_t WindowHandle() const override { return 0; }
    int WindowState() const override { return 0; }
    void SetWindowState(int) override {}
    WindowRect WindowBounds() const override { return {}; }
    void MoveWindowTo(int, int) override {}
    void ShowWindow() override {}
    int ScreenWidth() const override { return 1920; }
    int ScreenHeight() const override { return 1080; }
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
    NullWindow window;
    vyx::engine::FakeEngine engine;
    auto& program = modMain::Program();
    program.ProductVariant = modMain::MainVariant;
    program.VariantFeatures = modMain::FindVariantRow(modMain::MainVariant)->Features;
    program.TaskListCap = 3000;
    TaskRun run(window, *info, *tasks, engine);
    double intakeSeconds = 0, searchSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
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
    state.counters["tasks"] = tasks->ListCount();
    state.counters["intake_ms"] = intakeSeconds / n * 1000.0;
    state.counters["search_ms"] = searchSeconds / n * 1000.0;
    state.counters["intake_per_search"] = searchSeconds > 0 ? intakeSeconds / searchSeconds : 0;
}
BENCHMARK(BM_DropFolderOf3000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
