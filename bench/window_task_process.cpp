// One 60 s 1280x720 clip (x264 defaults, AAC) converted by the real program,
// started as a user starts it (its own process on the X display, with
// openbox; the clip on its command line, the run started by a click of the X
// server's pointer on the Start button where the main window's layout puts
// it), against the same ffmpeg argument vector run directly. The window's
// side: from the click to the window's title back at rest (the run is over),
// the output file there; the program's own CPU (utime + stime of
// /proc/<pid>/stat, not its children's) over that time. The sides take
// turns going first; a fresh process of ours per round.
// Printed: the program's own CPU in ms per second of tool run (the tool's
// process seen, looked for every 20 ms, to its end) and of the whole task,
// and the task's wall time against the direct run's (medians of the rounds).
//   VYX_BENCH_PERF=<file>    perf records the program's own threads while the
//                            tool runs (the last round's), into <file>
//   VYX_BENCH_PERF_TASK=1    … from the click to the end instead
//
// A second case: the idle completion box ("全部任务已完成。…", left up after a
// run until the user answers it) against the same program's idle main
// window, each in a fresh process: the program's own CPU over a span of idle
// seconds once the window or the box has stopped painting.
//   VYX_BENCH_IDLE_SECONDS   the idle span (default 5)
//
// Needs a display: without one it runs itself again under xvfb-run.
//   VYX_BENCH_TASK_SECONDS   length of the clip (default 60)
//   VYX_BENCH_ROUNDS         pairs (default 4)
//   VYX_BENCH_PROGRAM        the program to start (default: the one built here)
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/build_values.h"
#include "app/settings/registry.h"
#include "bench/bench_median.h"
#include "mainwindow/layout/main_layout.h"
#include "platform/ui/menu_bar.h"
#include "tests/support/program_under_test.h"
#include "tests/support/test_media.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_drag_source.h"

// Last: Xlib's macros (RootWindow, None, …) would rename the names above.
#include "bench/program_process.h"
#include <X11/Xatom.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vyx::bench::Median;
// VYX_BENCH_PROGRAM names another build of the program (an earlier one, to
// compare); the default is the one built beside this benchmark.
const char* ProgramFile() {
    const char* other = std::getenv("VYX_BENCH_PROGRAM");
    return other && *other ? other : vyx::testing::kProgram;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    const double d = v && *v ? std::atof(v) : 0;
    return d > 0 ? d : fallback;
}

// The CPU time of the process's own threads, living and ended, seconds (its
// children's are not counted), read from its CPU clock to the nanosecond:
// /proc's utime and stime count 10 ms ticks, too coarse for a few seconds.
double OwnCpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec t{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The argument vectors of the process's children now.
std::vector<std::vector<std::string>> Children(pid_t pid) {
    std::vector<std::vector<std::string>> out;
    std::error_code ec;
    for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::istringstream kids(vyx::bench::ReadText(t.path().string() + "/children"));
        for (pid_t kid = 0; kids >> kid;) {
            std::ifstream in("/proc/" + std::to_string(kid) + "/cmdline", std::ios::binary);
            std::vector<std::string> argv;
            for (std::string a; std::getline(in, a, '\0');) argv.push_back(a);
            if (!argv.empty()) out.push_back(std::move(argv));
        }
    }
    return out;
}

// The title of a window as the X server holds it, on a connection of its own
// that hears every change of it.
class TitleWatch {
public:
    explicit TitleWatch(unsigned long window) : w_(window) {
        d_ = XOpenDisplay(nullptr);
        if (!d_) return;
        name_ = XInternAtom(d_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(d_, "UTF8_STRING", False);
        XSelectInput(d_, w_, PropertyChangeMask);
        XSync(d_, False);
    }
    ~TitleWatch() {
        if (d_) XCloseDisplay(d_);
    }
    TitleWatch(const TitleWatch&) = delete;
    TitleWatch& operator=(const TitleWatch&) = delete;
    bool Ok() const { return d_ != nullptr; }
    std::string Title() {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string t;
        if (XGetWindowProperty(d_, w_, name_, 0, 4096, False, utf8_, &type, &format, &n, &after, &data) == Success &&
            data)
            t.assign(reinterpret_cast<const char*>(data), n);
        if (data) XFree(data);
        return t;
    }
    // Waits up to `ms` for a change of the window's properties (or for
    // `pollMs` when that is shorter); true when one came.
    bool AwaitChange(int ms) {
        bool changed = false;
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == PropertyNotify && e.xproperty.atom == name_) changed = true;
        }
        if (changed) return true;
        pollfd p{ConnectionNumber(d_), POLLIN, 0};
        ::poll(&p, 1, ms);
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == PropertyNotify && e.xproperty.atom == name_) changed = true;
        }
        return changed;
    }

private:
    Display* d_ = nullptr;
    unsigned long w_ = 0;
    Atom name_ = 0, utf8_ = 0;
};

// A title of a run in progress: "12.34% - …".
bool RunningTitle(const std::string& t) {
    const auto dash = t.find("% - ");
    return dash != std::string::npos && dash > 0 && dash <= 6 && t[0] >= '0' && t[0] <= '9';
}

// The program with a settings folder and a tools folder of its own, its
// output going to `out`.
class Program {
public:
    Program(const vyx::testing::TempDir& dir, const std::string& out) : dir_(dir) {
        fs::create_directories(dir.file("bin"));
        fs::create_directories(dir.file("config"));
        program_ = dir.file("bin/vyx");
        std::error_code ec;
        fs::create_hard_link(ProgramFile(), program_, ec);
        if (ec) fs::copy_file(ProgramFile(), program_, ec);
        ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
        const std::string key = modRegistry::BuildSettingsKeyPath("VYX");
        // No tips, nothing after the run, normal priority, the MP4 format
        // into `out`.
        for (auto [name, value] : std::vector<std::pair<const char*, std::string>>{
                 {"WindowPosX", "0"},
                 {"WindowPosY", "0"},
                 {"WindowState", "0"},
                 {"Build", std::to_string(modMain::kRevision)},
                 {"ShowTip", "否"},
                 {"ConvertFinished", "无"},
                 {"ThreadPriority", "2"},
                 {"OutputFolder", out + "/"},
                 {"OutputMode", "MP4"}})
            modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, name, value);
    }
    ~Program() { End(); }
    void End() {
        vyx::bench::Stop(pid_);
        pid_ = 0;
    }
    pid_t Pid() const { return pid_; }
    std::string Log() const { return dir_.file("bin/vyx.Diagnostics.log"); }
    bool Logged(const std::string& text) const {
        return vyx::bench::ReadText(Log()).find(text) != std::string::npos;
    }
    // A fresh first instance given `args`, loaded (the diagnostics log says
    // so; it is then switched off again, as a user has it) and its window
    // found.
    vyx::testing::XWindowArea Start(int round, const std::vector<std::string>& args, const std::string& loadedLine) {
        End();
        std::ofstream(Log(), std::ios::trunc).flush();
        const std::string run = dir_.file("run" + std::to_string(round));
        fs::create_directories(run);
        fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = vyx::bench::Spawn(argv, {"XDG_RUNTIME_DIR=" + run, "VYX_CONFIG_HOME=" + dir_.file("config")});
        const bool loaded = pid_ > 0 && vyx::bench::WaitFor([&] { return Logged(loadedLine); }, 60000);
        fs::remove(Log());
        if (!loaded) return {};
        return vyx::testing::FindWindowOfProcess(pid_, 10000);
    }

private:
    const vyx::testing::TempDir& dir_;
    std::string program_;
    pid_t pid_ = 0;
};

// The centre of the Start button on the root window, where the main window's
// layout puts it (inside the tool bar, below the menu bar).
std::pair<int, int> StartButtonCentre(const vyx::testing::XWindowArea& w) {
    vyx::mainwindow::LayoutInputs in;
    in.width = w.width;
    in.height = w.height - vyx::platform::ui::MenuBar::kHeight;
    const vyx::mainwindow::LayoutResult r = vyx::mainwindow::ComputeLayout(in);
    const vyx::mainwindow::LayoutRect b = *r.toolBarButtons[0];
    const int x = static_cast<int>(r.toolBar->left + (b.left + b.width / 2) / in.tx);
    const int y = static_cast<int>(r.toolBar->top + (b.top + b.height / 2) / in.ty);
    return {w.x + x, w.y + vyx::platform::ui::MenuBar::kHeight + y};
}

struct WindowRun {
    bool ok = false;
    double wall = 0, cpu = 0;          // the click to the title at rest
    double toolWall = 0, toolCpu = 0;  // while the tool ran (as seen every 20 ms)
    double before = 0, after = 0;      // the click to the tool's start; its end to the title at rest
    std::vector<std::string> tool;     // the ffmpeg argument vector it ran
};

// With VYX_BENCH_PERF=<file>, perf records the program's own threads (not
// the tool's) while the tool runs, into <file>; with VYX_BENCH_PERF_TASK=1,
// from the click to the end.
bool ProfileWholeTask() {
    const char* v = std::getenv("VYX_BENCH_PERF_TASK");
    return v && *v == '1';
}

pid_t StartProfile(pid_t pid) {
    const char* file = std::getenv("VYX_BENCH_PERF");
    if (!file || !*file) return -1;
    // The whole task's profile follows the threads the program starts (its
    // check's own); the tool's process is then in it too, apart by name.
    std::vector<std::string> argv{"/usr/bin/perf", "record", "-q", "-F", "2999", "--call-graph", "dwarf,32768"};
    if (!ProfileWholeTask()) argv.push_back("--no-inherit");
    argv.insert(argv.end(), {"-p", std::to_string(pid), "-o", file});
    return vyx::bench::Spawn(argv, {});
}

void EndProfile(pid_t perf) {
    if (perf <= 0) return;
    ::kill(perf, SIGINT);
    ::waitpid(perf, nullptr, 0);
}

// One task through the window: the click, then the title's changes until it
// is at rest again after a run; the tool's start and end seen meanwhile.
WindowRun RunThroughWindow(Program& program, int round, const std::string& clip, const std::string& out) {
    WindowRun run;
    fs::remove_all(out);
    fs::create_directories(out);
    const vyx::testing::XWindowArea w = program.Start(round, {clip}, "传入命令行后任务数: 1");
    if (w.window == 0) return run;
    {
        // Clicked once the window has painted nothing for 300 ms.
        vyx::bench::DamageWatch damage(w.window);
        if (damage.Ok()) damage.SettleAfter([] { return true; }, 300, 10000);
    }
    TitleWatch title(w.window);
    if (!title.Ok()) return run;
    const pid_t pid = program.Pid();
    const auto [x, y] = StartButtonCentre(w);
    pid_t perf = ProfileWholeTask() ? StartProfile(pid) : -1;
    vyx::testing::ClickAt(x, y);
    const auto t0 = Clock::now();
    const double cpu0 = OwnCpuSeconds(pid);
    bool running = false, toolSeen = false, toolGone = false;
    Clock::time_point toolStart;
    double toolCpu0 = 0;
    const auto until = t0 + std::chrono::minutes(10);
    while (Clock::now() < until) {
        const bool changed = title.AwaitChange(toolGone ? 1000 : 20);
        if (!toolGone) {
            bool tool = false;
            for (auto& argv : Children(pid))
                if (argv[0].find("ffmpeg") != std::string::npos) {
                    tool = true;
                    if (run.tool.empty()) run.tool = std::move(argv);
                }
            if (tool && !toolSeen) {
                toolSeen = true;
                toolStart = Clock::now();
                run.before = Seconds(toolStart - t0);
                toolCpu0 = OwnCpuSeconds(pid);
                if (!ProfileWholeTask()) perf = StartProfile(pid);
            } else if (!tool && toolSeen) {
                toolGone = true;
                run.toolWall = Seconds(Clock::now() - toolStart);
                run.toolCpu = OwnCpuSeconds(pid) - toolCpu0;
                if (!ProfileWholeTask()) EndProfile(perf);
            }
        }
        if (!changed) continue;
        const bool now = RunningTitle(title.Title());
        if (running && !now) {
            run.wall = Seconds(Clock::now() - t0);
            run.after = run.wall - run.before - run.toolWall;
            run.cpu = OwnCpuSeconds(pid) - cpu0;
            run.ok = true;
            break;
        }
        running = running || now;
    }
    if (!toolGone || ProfileWholeTask()) EndProfile(perf);
    program.End();
    std::error_code ec;
    bool made = false;
    for (const auto& e : fs::directory_iterator(out, ec)) made = made || fs::file_size(e.path(), ec) > 1024;
    run.ok = run.ok && made && toolGone && run.toolWall > 0;
    return run;
}

double RunDirect(const std::vector<std::string>& argv, const std::string& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    const auto t0 = Clock::now();
    const bool ok = vyx::testing::RunQuiet(argv) == 0;
    return ok ? Seconds(Clock::now() - t0) : -1;
}

// What a case needs: the display, a window manager on it, the program and
// `clip` made of `spec`; false (the case skipped) when one is missing.
bool Ready(benchmark::State& state, std::optional<vyx::testing::WindowManagerScope>& wm, const std::string& clip,
           const vyx::testing::ClipSpec& spec) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return false;
    }
    wm.emplace();
    if (!*ProgramFile() || !fs::exists(ProgramFile())) {
        state.SkipWithError("the program is not built");
        return false;
    }
    if (!vyx::testing::MakeClip(clip, spec)) {
        state.SkipWithError("ffmpeg could not make the clip");
        return false;
    }
    return true;
}

void BM_WindowTaskProcessAgainstDirectRun(benchmark::State& state) {
    std::optional<vyx::testing::WindowManagerScope> wm;
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4"), out = dir.file("out");
    if (!Ready(state, wm, clip, vyx::testing::SizedClip(EnvNumber("VYX_BENCH_TASK_SECONDS", 60), 1280, 720))) return;
    Program program(dir, out);
    const int rounds = static_cast<int>(EnvNumber("VYX_BENCH_ROUNDS", 4));
    for (auto _ : state) {
        // The first start keeps the tool's answers, as a user's later starts
        // find them, and gives the argument vector the direct side runs.
        const WindowRun first = RunThroughWindow(program, 99, clip, out);
        if (!first.ok) {
            state.SkipWithError("the window's first task did not complete");
            return;
        }
        std::vector<double> ownMs, toolMs, ratios, windowWalls, directWalls;
        for (int i = 0; i < rounds; ++i) {
            WindowRun w;
            double direct = -1;
            vyx::bench::RunPairAlternately(
                i, [&] { w = RunThroughWindow(program, i, clip, out); }, [&] { direct = RunDirect(first.tool, out); });
            if (!w.ok || direct <= 0) {
                state.SkipWithError("a run did not complete");
                return;
            }
            ownMs.push_back(w.cpu / w.wall * 1000);
            toolMs.push_back(w.toolCpu / w.toolWall * 1000);
            ratios.push_back(w.wall / direct);
            windowWalls.push_back(w.wall);
            directWalls.push_back(direct);
            std::printf("round %d: task %.2f s, %.0f ms own CPU (%.2f ms/s); tool run %.2f s, %.0f ms own CPU "
                        "(%.2f ms/s); direct %.2f s; before the tool %.2f s, after it %.2f s\n",
                        i + 1, w.wall, w.cpu * 1000, w.cpu / w.wall * 1000, w.toolWall, w.toolCpu * 1000,
                        w.toolCpu / w.toolWall * 1000, direct, w.before, w.after);
        }
        state.counters["own_cpu_ms_per_task_s"] = Median(ownMs);
        state.counters["own_cpu_ms_per_tool_s"] = Median(toolMs);
        state.counters["task_over_direct"] = Median(ratios);
        std::printf("whole process: task %.2f s, direct tool run %.2f s: task / direct = %.3f\n", Median(windowWalls),
                    Median(directWalls), Median(ratios));
        std::printf("whole process: program's own CPU %.2f ms per second of tool run (limit 5, goal 2); "
                    "%.2f ms per second of the whole task (the click to the end)\n",
                    Median(toolMs), Median(ownMs));
    }
}
BENCHMARK(BM_WindowTaskProcessAgainstDirectRun)->Unit(benchmark::kSecond)->Iterations(1);

// The process's viewable top-level windows (those with its _NET_WM_PID) other
// than `not`; 0 when none.
unsigned long OtherWindowOfProcess(pid_t pid, unsigned long notThis) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    unsigned long found = 0;
    std::function<void(Window)> walk = [&](Window w) {
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return;
        for (unsigned i = 0; i < n && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            XWindowAttributes a;
            if (kids[i] != notThis &&
                XGetWindowProperty(d, kids[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data) == Success &&
                data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid) &&
                XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
                found = kids[i];
            if (data) XFree(data);
            if (!found) walk(kids[i]);
        }
        if (kids) XFree(kids);
    };
    walk(DefaultRootWindow(d));
    XCloseDisplay(d);
    return found;
}

// The program's own CPU in ms per second over the idle span, from `pid`'s
// window `w` having painted nothing for 300 ms; -1 when it never settled.
double IdleCpuMsPerSecond(pid_t pid, unsigned long w) {
    vyx::bench::DamageWatch damage(w);
    if (!damage.Ok() || damage.SettleAfter([] { return true; }, 300, 20000) == Clock::time_point{}) return -1;
    const double span = EnvNumber("VYX_BENCH_IDLE_SECONDS", 5);
    const double cpu0 = OwnCpuSeconds(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(span));
    return (OwnCpuSeconds(pid) - cpu0) / Seconds(Clock::now() - t0) * 1000;
}

void BM_CompletionBoxIdleAgainstIdleMainWindow(benchmark::State& state) {
    std::optional<vyx::testing::WindowManagerScope> wm;
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mp4"), out = dir.file("out");
    if (!Ready(state, wm, clip, vyx::testing::SizedClip(2, 320, 240))) return;
    Program program(dir, out);
    // The box after a run, as a user has it by default.
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modRegistry::BuildSettingsKeyPath("VYX"),
                             "ConvertFinished", "提示");
    const int rounds = static_cast<int>(EnvNumber("VYX_BENCH_ROUNDS", 4));
    // The idle main window, just loaded with the clip in its list.
    auto window = [&](int round) {
        const vyx::testing::XWindowArea w = program.Start(round, {clip}, "传入命令行后任务数: 1");
        const double ms = w.window ? IdleCpuMsPerSecond(program.Pid(), w.window) : -1;
        program.End();
        return ms;
    };
    // The box the clip's run leaves up.
    auto box = [&](int round) {
        fs::remove_all(out);
        fs::create_directories(out);
        const vyx::testing::XWindowArea w = program.Start(round, {clip}, "传入命令行后任务数: 1");
        double ms = -1;
        if (w.window) {
            {
                vyx::bench::DamageWatch damage(w.window);
                if (damage.Ok()) damage.SettleAfter([] { return true; }, 300, 10000);
            }
            const auto [x, y] = StartButtonCentre(w);
            vyx::testing::ClickAt(x, y);
            unsigned long shown = 0;
            if (vyx::bench::WaitFor([&] { return (shown = OtherWindowOfProcess(program.Pid(), w.window)) != 0; },
                                    120000))
                ms = IdleCpuMsPerSecond(program.Pid(), shown);
        }
        program.End();
        return ms;
    };
    for (auto _ : state) {
        std::vector<double> boxMs, windowMs;
        for (int i = 0; i < rounds; ++i) {
            double b = -1, m = -1;
            vyx::bench::RunPairAlternately(i, [&] { b = box(2 * i); }, [&] { m = window(2 * i + 1); });
            if (b < 0 || m < 0) {
                state.SkipWithError("a window or the box did not settle");
                return;
            }
            boxMs.push_back(b);
            windowMs.push_back(m);
            std::printf("round %d: idle completion box %.2f ms/s, idle main window %.2f ms/s\n", i + 1, b, m);
        }
        const double b = Median(boxMs), m = Median(windowMs);
        state.counters["box_idle_ms_per_s"] = b;
        state.counters["window_idle_ms_per_s"] = m;
        state.counters["box_over_window"] = m > 0 ? b / m : 0;
        std::printf("whole process: idle completion box %.2f ms CPU per second, idle main window %.2f: "
                    "box / window = %.2f (target <= 1.0)\n",
                    b, m, m > 0 ? b / m : 0);
    }
}
BENCHMARK(BM_CompletionBoxIdleAgainstIdleMainWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
