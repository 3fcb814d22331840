// A task-list file of 500, 1,000, 2,000 and 5,000 video tasks loaded into the task
// list of the real main window (frmMain loaded on the headless host, its
// handlers connected, the list painting as it does for the user), beside
// saving the same list. Printed: seconds per size and milliseconds per task;
// goal: 2,000 tasks within 1 s and the time per task flat across the sizes.
// The sizes take turns, each first once; medians. In-process figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_median.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/headless_desktop.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "tests/support/main_window_load.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace {

namespace ui = vyx::platform::ui;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_TaskListFile(benchmark::State& state) {
    vyx::testing::TempDir dir;
    ui::HeadlessHost host;
    ui::WindowSystem sys{host};
    ui::HeadlessDesktop desktop;
    ui::ScopedDesktop scopedDesktop{desktop};
    vyx::testing::ProgramStateScope program(dir.file("config"), "VYX_Bench_TaskList");
    vyx::testing::UseMainWindowVariant(program.State());
    program.Store("ShowTip", "否");
    frmMain* f = vyx::testing::LoadMainWindow(dir.path(), vyx::testing::FakePlayerServices());
    frmMain::Listbox& tasks = *f->ctlListbox2;

    const std::vector<int> sizes{500, 1000, 2000, 5000};
    std::map<int, std::string> files;
    for (int n : sizes) {
        tasks.Clear();
        tasks.SetRefresh(false);  // the files are made quickly; the loads below paint
        for (int i = 0; i < n; ++i) {
            const std::string name = "视频 " + std::to_string(i) + ".mp4";
            vyx::controls::AddItemArgs a;
            a.Text = name;
            a.TextComment = "MP4, 1.50MB, /home/user/clips";
            a.TextOther = "|||";
            a.TextPath = "/home/user/clips/" + name;
            a.ShowTextComment = true;
            a.Title = "MP4";
            a.Tag2Text = "音频: 自动";
            tasks.AddItem(a);
        }
        tasks.SetRefresh(true);
        files[n] = dir.file("tasks" + std::to_string(n) + ".lst");
        tasks.SaveListToFile(files[n]);
    }
    for (auto _ : state) {
        std::map<int, std::vector<double>> load, save;
        for (int round = 0; round < static_cast<int>(sizes.size()); ++round) {
            for (std::size_t k = 0; k < sizes.size(); ++k) {
                const int n = sizes[(k + round) % sizes.size()];
                tasks.Clear();
                sys.DoEvents();
                const auto t0 = Clock::now();
                tasks.LoadListFromFile(files[n]);
                sys.DoEvents();  // what the load left for the pump
                const auto t1 = Clock::now();
                tasks.SaveListToFile(dir.file("again.lst"));
                const auto t2 = Clock::now();
                if (tasks.ListCount() != n) {
                    state.SkipWithError("the list did not load whole");
                    return;
                }
                load[n].push_back(Seconds(t0, t1));
                save[n].push_back(Seconds(t1, t2));
            }
        }
        for (int n : sizes) {
            const double l = vyx::bench::Median(load[n]), s = vyx::bench::Median(save[n]);
            state.counters["load_s_" + std::to_string(n)] = l;
            std::printf("%d tasks: load %.3f s (%.3f ms per task), save %.3f s\n", n, l, l * 1000 / n, s);
        }
        const double perSmall = vyx::bench::Median(load[500]) / 500, perLarge = vyx::bench::Median(load[2000]) / 2000;
        state.counters["per_task_2000_over_500"] = perSmall > 0 ? perLarge / perSmall : 0;
        std::printf("time per task, 2,000 over 500: %.2f\n", perSmall > 0 ? perLarge / perSmall : 0);
        const double perLargest = vyx::bench::Median(load[5000]) / 5000;
        state.counters["per_task_5000_over_500"] = perSmall > 0 ? perLargest / perSmall : 0;
        std::printf("time per task, 5,000 over 500: %.2f\n", perSmall > 0 ? perLargest / perSmall : 0);
    }
    vyx::testing::ReleaseMainWindow();
}
BENCHMARK(BM_TaskListFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
