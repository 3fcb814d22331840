// 1,000 files dropped by XDND on the real main window (the program started
// as a user starts it, on its own X connection) until the task list holds
// them all and the window has stopped painting, against a GtkTreeView in a
// GtkWindow of another process taking the same drop: appending the same
// texts (name; extension, size and folder; the tag) with the same file-size
// look-ups and showing them, the last row selected. A third figure is the
// same 1,000 files handed over on a second start's command line.
//
// "Painted" is the X server's word: the XDAMAGE reports of the window, the
// last one before 300 ms without any; each side gets the drop once its window
// has been quiet for 300 ms, and the other side's process has ended. Seven
// rounds, the sides taking turns going first, a fresh process per round;
// medians. The last line printed is the median ratio main window /
// GtkTreeView of the rounds (goal: at most 1.0).
//
// Needs a display: run under `xvfb-run -a -s "-screen 0 1280x1024x24"`.
//   VYX_BENCH_FILES   number of files (default 1000)
//   VYX_BENCH_ROUNDS  number of pairs (default 7)
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/build_values.h"
#include "app/settings/registry.h"
#include "bench/bench_median.h"
#include "platform/ui/menu_bar.h"
#include "tests/support/program_under_test.h"
#include "tests/support/test_media.h"
#include "tests/support/x_drag_source.h"

// Last: Xlib's macros (RootWindow, None, …) would rename the names above.
#include "bench/program_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using vyx::testing::kProgram;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int EnvCount(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

using vyx::bench::DamageWatch;
using vyx::bench::ReadText;
using vyx::bench::Spawn;
using vyx::bench::Stop;
using vyx::bench::WaitFor;

// ---- the program, as a user starts it (settings and runtime folders of its own)

class Program {
public:
    explicit Program(const vyx::testing::TempDir& dir) : dir_(dir) {
        fs::create_directories(dir.file("bin"));
        fs::create_directories(dir.file("config"));
        program_ = dir.file("bin/vyx");
        std::error_code ec;
        fs::create_hard_link(kProgram, program_, ec);
        if (ec) fs::copy_file(kProgram, program_, ec);
        ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
        const std::string key = modRegistry::BuildSettingsKeyPath("VYX");
        for (auto [name, value] : std::vector<std::pair<const char*, std::string>>{
                 {"WindowPosX", "1500"}, {"WindowPosY", "1200"}, {"WindowState", "0"},
                 {"Build", std::to_string(modMain::kRevision)}, {"ShowTip", "否"}})
            modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, key, name, value);
    }
    ~Program() { Stop(pid_); }
    // Ended before the other side is measured: nothing of it runs meanwhile.
    void End() {
        Stop(pid_);
        pid_ = 0;
    }
    // The tool's kept answers are whole: banner, listings and encoders.
    bool ToolAnswersKept() const {
        for (const auto& e : fs::directory_iterator(dir_.file("config"))) {
            const std::string name = e.path().filename().string();
            if (name.rfind("tool-answers-", 0) != 0) continue;
            const std::string text = ReadText(e.path().string());
            const auto at = text.rfind("\nencoders ");
            if (at != std::string::npos && text.compare(at + 11, 2, "-1") != 0) return true;
        }
        return false;
    }
    std::string Log() const { return dir_.file("bin/vyx.Diagnostics.log"); }
    bool Logged(const std::string& text) const { return ReadText(Log()).find(text) != std::string::npos; }
    // A fresh first instance with an empty task list and its window found.
    vyx::testing::XWindowArea Start(int round) {
        Stop(pid_);
        std::ofstream(Log(), std::ios::trunc).flush();
        run_ = dir_.file("run" + std::to_string(round));
        fs::create_directories(run_);
        fs::permissions(run_, fs::perms::owner_all, fs::perm_options::replace);
        pid_ = Spawn({program_}, Env());
        if (pid_ <= 0 || !WaitFor([&] { return Logged("程序载入全部结束"); }, 60000)) return {};
        return vyx::testing::FindWindowOfProcess(pid_, 10000);
    }
    // A second start handing `files` over; it ends by itself.
    pid_t HandOver(const std::vector<std::string>& files) {
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), files.begin(), files.end());
        return Spawn(argv, Env());
    }

private:
    std::vector<std::string> Env() const {
        return {"XDG_RUNTIME_DIR=" + run_, "VYX_CONFIG_HOME=" + dir_.file("config"), "ASAN_OPTIONS=detect_leaks=0"};
    }
    const vyx::testing::TempDir& dir_;
    std::string program_, run_;
    pid_t pid_ = 0;
};

// ---- the peer: a GtkTreeView in a GtkWindow taking the drop

std::string SizeText(long long n) {
    char b[64];
    if (n < 1024) std::snprintf(b, sizeof b, "%lldB", n);
    else if (n < 1024 * 1024) std::snprintf(b, sizeof b, "%.2fKB", n / 1024.0);
    else if (n < 1024LL * 1024 * 1024) std::snprintf(b, sizeof b, "%.2fMB", n / 1048576.0);
    else std::snprintf(b, sizeof b, "%.2fGB", n / 1073741824.0);
    return b;
}

struct Peer {
    GtkListStore* store = nullptr;
    GtkWidget* view = nullptr;
    int report = -1;  // pipe to the bench
};

void PeerDrop(GtkWidget*, GdkDragContext* ctx, gint, gint, GtkSelectionData* data, guint, guint time, gpointer p) {
    auto* peer = static_cast<Peer*>(p);
    gchar** uris = gtk_selection_data_get_uris(data);
    int n = 0;
    for (gchar** u = uris; u && *u; ++u) {
        gchar* f = g_filename_from_uri(*u, nullptr, nullptr);
        if (!f) continue;
        const std::string path = f;
        g_free(f);
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto slash = path.rfind('/');
        const std::string name = path.substr(slash + 1), folder = path.substr(0, slash);
        std::string ext = name.substr(name.rfind('.') + 1);
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string comment = ext + ", " + SizeText(st.st_size) + ", " + folder;
        GtkTreeIter it;
        gtk_list_store_insert_with_values(peer->store, &it, -1, 0, name.c_str(), 1, comment.c_str(), 2, "音频: 自动",
                                          -1);
        ++n;
    }
    g_strfreev(uris);
    gtk_drag_finish(ctx, n > 0, FALSE, time);
    if (n > 0) {
        GtkTreePath* last = gtk_tree_path_new_from_indices(n - 1, -1);
        gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(peer->view)), last);
        gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(peer->view), last, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(last);
    }
    const std::string line = "listed " + std::to_string(n) + "\n";
    if (::write(peer->report, line.data(), line.size()) < 0) {
    }
}

[[noreturn]] void RunPeer(int report) {
    if (!gtk_init_check(nullptr, nullptr)) _exit(2);
    Peer peer;
    peer.report = report;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 766, 561);
    gtk_window_move(GTK_WINDOW(window), 100, 80);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    peer.store = gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
    peer.view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(peer.store));
    const char* titles[] = {"名称", "信息", "标签"};
    for (int i = 0; i < 3; ++i)
        gtk_tree_view_append_column(GTK_TREE_VIEW(peer.view),
                                    gtk_tree_view_column_new_with_attributes(titles[i], gtk_cell_renderer_text_new(),
                                                                             "text", i, nullptr));
    gtk_container_add(GTK_CONTAINER(scroller), peer.view);
    gtk_container_add(GTK_CONTAINER(window), scroller);
    static const GtkTargetEntry uriTarget{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_dest_set(window, GTK_DEST_DEFAULT_ALL, &uriTarget, 1, GDK_ACTION_COPY);
    g_signal_connect(window, "drag-data-received", G_CALLBACK(&PeerDrop), &peer);
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { _exit(0); }), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    _exit(0);
}

class PeerProcess {
public:
    // Forked before this process touches GTK; the child never returns.
    PeerProcess() {
        std::fflush(stdout);  // the child would print what is buffered again
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            RunPeer(fds[1]);
        }
        ::close(fds[1]);
        read_ = fds[0];
    }
    ~PeerProcess() {
        Stop(pid_);
        if (read_ >= 0) ::close(read_);
    }
    pid_t Pid() const { return pid_; }
    // True once the peer reported `n` rows listed.
    bool Listed(int n) {
        pollfd p{read_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0) {
            char b[256];
            const ssize_t got = ::read(read_, b, sizeof b);
            if (got <= 0) break;
            said_.append(b, static_cast<std::size_t>(got));
        }
        return said_.find("listed " + std::to_string(n) + "\n") != std::string::npos;
    }

private:
    pid_t pid_ = -1;
    int read_ = -1;
    std::string said_;
};

// Seconds from the start of the drop to the window's last paint, or -1.
double TimeDrop(const vyx::testing::XWindowArea& w, const std::vector<std::string>& files,
                const std::function<bool()>& listed) {
    if (w.window == 0) return -1;
    DamageWatch damage(w.window);
    if (!damage.Ok()) return -1;
    // Both sides alike: the drop comes once the window has painted nothing for 300 ms.
    damage.SettleAfter([] { return true; }, 300, 5000);
    const auto t0 = Clock::now();
    // On the task list of the main window (250, 380 below the menu bar).
    const int x = w.x + 250, y = w.y + vyx::platform::ui::MenuBar::kHeight + 380;
    if (!vyx::testing::DropFilesByXdnd(w.window, files, x, y, 60000)) return -1;
    const auto end = damage.SettleAfter(listed, 300, 600000);
    return end == Clock::time_point{} ? -1 : Seconds(end - t0);
}

void BM_DropOnMainWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a");
        return;
    }
    if (!*kProgram || !fs::exists(kProgram)) {
        state.SkipWithError("the program is not built");
        return;
    }
    vyx::testing::TempDir dir;
    const int n = EnvCount("VYX_BENCH_FILES", 1000);
    std::vector<std::string> files;
    fs::create_directories(dir.file("clips"));
    for (int i = 0; i < n; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "clips/视频 %04d.mp4", i);
        files.push_back(dir.file(name));
        std::ofstream(files.back()) << std::string(static_cast<std::size_t>(i) * 37 % 5000, 'x');
    }
    Program program(dir);
    const std::string listedLine = "拖放文件后任务数: " + std::to_string(n);
    const std::string handedLine = "传入命令行后任务数: " + std::to_string(n);
    // The program's first start keeps the tool's answers, as a user's later
    // starts find them: the measured starts are such starts.
    program.Start(99);
    WaitFor([&] { return program.ToolAnswersKept(); }, 20000);
    program.End();
    for (auto _ : state) {
        std::vector<double> ours, theirs, handed, ratios;
        const int rounds = EnvCount("VYX_BENCH_ROUNDS", 7);
        for (int round = 0; round < rounds; ++round) {
            double a = -1, b = -1;
            auto mainWindow = [&] {
                const auto w = program.Start(round);
                a = TimeDrop(w, files, [&] { return program.Logged(listedLine); });
                program.End();
            };
            auto peer = [&] {
                PeerProcess p;
                const auto w = vyx::testing::FindWindowOfProcess(p.Pid(), 10000);
                b = TimeDrop(w, files, [&] { return p.Listed(n); });
            };
            vyx::bench::RunPairAlternately(round, mainWindow, peer);
            // The hand-over: a second start with the files on its command line.
            const auto w = program.Start(round + 10);
            if (w.window != 0) {
                DamageWatch damage(w.window);
                const auto t0 = Clock::now();
                const pid_t second = program.HandOver(files);
                const auto end = damage.SettleAfter([&] { return program.Logged(handedLine); }, 300, 600000);
                if (second > 0) ::waitpid(second, nullptr, 0);
                if (end != Clock::time_point{}) handed.push_back(Seconds(end - t0));
            }
            program.End();
            if (a > 0) ours.push_back(a);
            if (b > 0) theirs.push_back(b);
            if (a > 0 && b > 0) ratios.push_back(a / b);
            std::printf("round %d: main window %.3f s, GtkTreeView %.3f s\n", round + 1, a, b);
        }
        if (ours.empty() || theirs.empty()) {
            state.SkipWithError("a drop was not taken (see the printed rounds)");
            return;
        }
        using vyx::bench::Median;
        state.counters["main_window_s"] = Median(ours);
        state.counters["gtk_tree_view_s"] = Median(theirs);
        state.counters["hand_over_s"] = Median(handed);
        state.counters["ratio"] = Median(ratios);
        std::printf("%d files: dropped on the main window %.3f s, on a GtkTreeView %.3f s, handed over %.3f s\n", n,
                    Median(ours), Median(theirs), Median(handed));
        std::printf("hand-over / GtkTreeView %.2f\n", Median(theirs) > 0 ? Median(handed) / Median(theirs) : 0);
        std::printf("main window / GtkTreeView %.2f\n", Median(ratios));
    }
}
BENCHMARK(BM_DropOnMainWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
