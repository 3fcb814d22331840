// The program itself on a real X display (under xvfb-run): it opens its main
// window at the stored placement, takes a file dragged onto it by another
// X client, converts it when Start is clicked, and a second start hands its
// command line over and ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/build_values.h"
#include "app/settings/registry.h"
#include "platform/process/capture.h"
#include "platform/ui/menu_bar.h"
#include "tests/support/program_under_test.h"
#include "tests/support/test_media.h"
#include "tests/support/window_manager.h"
#include "tests/support/x_drag_source.h"
#include "tests/support/xvfb_rerun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using vyx::testing::kProgram;

// Where and how one start of the program runs; empty members: the test's own.
struct StartOptions {
    std::string display;     // DISPLAY of the start (WAYLAND_DISPLAY is cleared)
    std::string folder;      // its working folder
    std::string outputFile;  // its standard output and error go here
};

// The program started from a folder of its own (`bin` below the test's
// folder), beside which its diagnostics log is switched on, with private
// settings and runtime folders shared by every start of the test.
class ProgramOnDesktop {
public:
    explicit ProgramOnDesktop(const vyx::testing::TempDir& dir, const std::string& bin = "bin") : dir_(dir) {
        fs::create_directories(dir.file(bin));
        fs::create_directories(dir.file("config"));
        fs::create_directories(dir.file("run"));
        fs::permissions(dir.file("run"), fs::perms::owner_all, fs::perm_options::replace);
        program_ = dir.file(bin + "/vyx");
        std::error_code ec;
        fs::create_hard_link(kProgram, program_, ec);
        if (ec) fs::copy_file(kProgram, program_, ec);
        std::ofstream touch(Log());
        ::setenv("VYX_CONFIG_HOME", dir.file("config").c_str(), 1);
    }
    ~ProgramOnDesktop() {
        for (pid_t pid : pids_) {
            ::kill(pid, SIGTERM);
            int st = 0;
            ::waitpid(pid, &st, 0);
        }
    }
    std::string Log() const { return program_ + ".Diagnostics.log"; }
    std::string LogText() const {
        std::ifstream in(Log());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool WaitForLog(const std::string& text, int ms) const {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            if (LogText().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    pid_t Start(const std::vector<std::string>& args, const StartOptions& o = {}) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("VYX_CONFIG_HOME=", 0) == 0 ||
                v.rfind("ASAN_OPTIONS=", 0) == 0)
                continue;
            if (!o.display.empty() && (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)) continue;
            env.push_back(v);
        }
        if (!o.display.empty()) env.push_back("DISPLAY=" + o.display);
        env.push_back("XDG_RUNTIME_DIR=" + dir_.file("run"));
        env.push_back("VYX_CONFIG_HOME=" + dir_.file("config"));
        // GTK's own allocations at exit are not this test's business.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!o.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, o.folder.c_str());
        if (!o.outputFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, o.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        pids_.push_back(pid);
        return pid;
    }
    // Waits for the process to end by itself; its exit code, or -1.
    int WaitForExit(pid_t pid, int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            int st = 0;
            if (::waitpid(pid, &st, WNOHANG) == pid) {
                std::erase(pids_, pid);
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    const vyx::testing::TempDir& dir_;
    std::string program_;
    std::vector<pid_t> pids_;
};

// An X server of the test's own; Xvfb picks a free display number and says
// which. Display() is "" when it could not start.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);  // dup2 clears close-on-exec
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> a;
        for (auto& s : args) a.push_back(s.data());
        a.push_back(nullptr);
        if (::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, a.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && Clock::now() < until && number.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 200) <= 0) continue;
            char buf[16];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        if (const auto nl = number.find('\n'); nl != std::string::npos && nl > 0) display_ = ":" + number.substr(0, nl);
    }
    ~OwnXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The program's window on `display`, looked up from this test's side.
vyx::testing::XWindowArea WindowOn(const std::string& display, pid_t pid) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old ? old : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    const vyx::testing::XWindowArea w = vyx::testing::FindWindowOfProcess(pid, 20000);
    if (old) ::setenv("DISPLAY", saved.c_str(), 1);
    else ::unsetenv("DISPLAY");
    return w;
}

void Store(const char* key, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modRegistry::BuildSettingsKeyPath("VYX"), key, value);
}

// A value the program wrote to its settings file ("" when none): read from
// the file, as the next start reads it.
std::string StoredInFile(const vyx::testing::TempDir& dir, const std::string& key) {
    std::ifstream in(dir.file("config/user.settings"));
    std::string line;
    const std::string prefix = "sz " + key + "=";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return "";
}

// Waits until `done()` holds or `ms` have passed; done()'s last answer.
template <typename Done>
bool WaitUntil(Done done, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (Clock::now() >= until) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

double ProbeDuration(const std::string& path, std::string& videoCodec) {
    vyx::platform::process::CaptureOptions o;
    o.spawn.stdinPipe = false;
    videoCodec = vyx::platform::process::CaptureOutput({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                                        "-show_entries", "stream=codec_name", "-of", "csv=p=0", path},
                                                       o)
                     .output;
    while (!videoCodec.empty() && (videoCodec.back() == '\n' || videoCodec.back() == '\r')) videoCodec.pop_back();
    const std::string d = vyx::platform::process::CaptureOutput(
                              {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path}, o)
                              .output;
    return std::atof(d.c_str());
}

TEST(MainWindowDesktop, DroppedClipConvertsWhenStartIsClicked) {
    VYX_NEED_DISPLAY();
    if (!*kProgram || !fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) GTEST_SKIP() << "ffmpeg missing";
    vyx::testing::TempDir dir;
    ProgramOnDesktop program(dir);
    const std::string clip = dir.file("clip.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0}));
    const std::string out = dir.file("out");
    fs::create_directories(out);
    // 1500, 1200 twips: 100, 80 pixels at 15 twips per pixel.
    Store("WindowPosX", "1500");
    Store("WindowPosY", "1200");
    Store("WindowState", "0");
    Store("Build", std::to_string(modMain::kRevision));  // not a new build: the settings stay
    Store("ShowTip", "否");
    Store("ConvertFinished", "无");
    Store("OutputFolder", out);
    Store("OutputMode", "MP4");

    const pid_t pid = program.Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(program.WaitForLog("程序载入全部结束", 30000)) << program.LogText();
    const vyx::testing::XWindowArea w = vyx::testing::FindWindowOfProcess(pid, 10000);
    ASSERT_NE(w.window, 0u) << "no window of the program";
    EXPECT_EQ(w.x, 100);
    EXPECT_EQ(w.y, 80);

    // The default theme (Modern on &HA29192): the task list (15 to 515) in
    // the player colour &HCDBCBD, and between it and the side list (from
    // 520) the surface behind the controls in the theme's &HD5C4C5.
    const int top = vyx::platform::ui::MenuBar::kHeight;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the first frame reaches the server
    EXPECT_EQ(vyx::testing::RootPixel(w.x + 501, w.y + top + 150), 0xBDBCCDu);
    EXPECT_EQ(vyx::testing::RootPixel(w.x + 517, w.y + top + 150), 0xC5C4D5u);

    // The media libraries load while the window waits for the user, before
    // any media is read: the first task does not wait for them.
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
            std::stringstream text;
            text << maps.rdbuf();
            return text.str().find("libavformat") != std::string::npos;
        },
        20000))
        << "the media libraries were not loaded after the window came up";

    ASSERT_TRUE(vyx::testing::DropFileByXdnd(w.window, clip, w.x + 250, w.y + top + 380, 10000));
    ASSERT_TRUE(program.WaitForLog("拖放文件后任务数: 1", 10000)) << program.LogText();

    // The Start button stands at 15, 8 on the tool bar, 80 × 42 pixels.
    vyx::testing::ClickAt(w.x + 15 + 40, w.y + top + 8 + 21);
    ASSERT_TRUE(program.WaitForLog("任务列表运行结束", 60000)) << program.LogText();
    std::string written;
    for (const auto& e : fs::directory_iterator(out)) written = e.path().string();
    ASSERT_FALSE(written.empty()) << program.LogText();
    std::string codec;
    const double seconds = ProbeDuration(written, codec);
    EXPECT_FALSE(codec.empty());
    EXPECT_NEAR(seconds, 1.0, 0.2);

    // A second start hands its file over and ends at once.
    const std::string second = dir.file("second.avi");
    ASSERT_TRUE(vyx::testing::MakeClip(second, {.seconds = 0.5}));
    const pid_t two = program.Start({second});
    EXPECT_EQ(program.WaitForExit(two, 30000), 0);
    EXPECT_TRUE(program.WaitForLog("传入命令行后任务数: 2", 10000)) << program.LogText();
}

TEST(MainWindowDesktop, EachDisplayHasItsOwnInstanceAndALaterStartHandsOverToItsOwn) {
    if (!*kProgram || !fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    OwnXServer xa, xb;
    if (xa.Display().empty() || xb.Display().empty()) GTEST_SKIP() << "Xvfb cannot start";
    vyx::testing::TempDir dir;
    // Two program folders, so each instance writes a log of its own; one
    // user, one runtime folder and one settings store for all starts.
    ProgramOnDesktop onA(dir, "binA"), onB(dir, "binB");
    Store("Build", std::to_string(modMain::kRevision));
    Store("ShowTip", "否");

    const pid_t first = onA.Start({}, {.display = xa.Display(), .folder = "", .outputFile = dir.file("first.txt")});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(onA.WaitForLog("程序载入全部结束", 60000)) << onA.LogText();
    const pid_t other = onB.Start({}, {.display = xb.Display(), .folder = "", .outputFile = dir.file("other.txt")});
    ASSERT_GT(other, 0);
    ASSERT_TRUE(onB.WaitForLog("程序载入全部结束", 60000)) << "a start on another display is an instance of its own\n"
                                                         << onB.LogText();
    EXPECT_NE(WindowOn(xa.Display(), first).window, 0u);
    EXPECT_NE(WindowOn(xb.Display(), other).window, 0u);

    // A later start on the first display, from another folder, with a
    // relative name: the running instance there takes the file.
    const std::string elsewhere = dir.file("elsewhere");
    fs::create_directories(elsewhere);
    ASSERT_TRUE(vyx::testing::MakeClip(elsewhere + "/clip 1.avi", {.seconds = 0.5}));
    const std::string console = dir.file("again.txt");
    const pid_t again = onA.Start({"clip 1.avi"}, {.display = xa.Display(), .folder = elsewhere, .outputFile = console});
    ASSERT_GT(again, 0);
    EXPECT_EQ(onA.WaitForExit(again, 60000), 0);
    EXPECT_TRUE(onA.WaitForLog("传入命令行后任务数: 1", 10000)) << onA.LogText();
    std::ifstream in(console);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_NE(said.str().find("已在显示 " + xa.Display() + " 上运行：本次启动的 1 项已交给它。"), std::string::npos)
        << said.str();
    EXPECT_EQ(onB.LogText().find("传入命令行后任务数"), std::string::npos) << "the other display's instance got nothing";
    int st = 0;
    EXPECT_EQ(::waitpid(other, &st, WNOHANG), 0) << "the other instance still runs";
}

// Under a window manager: the window comes back where the user left it,
// over three restarts, moved or maximised, and the manager keeps it at the
// least the layout needs (766 x 555).
TEST(MainWindowDesktop, PlaceAndStateHoldOverThreeRestarts) {
    VYX_NEED_DISPLAY();
    if (!*kProgram || !fs::exists(kProgram)) GTEST_SKIP() << "the program is not built";
    vyx::testing::WindowManagerScope wm;
    if (!wm.Running()) GTEST_SKIP() << "no window manager (openbox) on the display";
    vyx::testing::TempDir dir;
    ProgramOnDesktop program(dir);
    // 3000, 2400 twips: 200, 160 pixels at 15 twips per pixel.
    Store("WindowPosX", "3000");
    Store("WindowPosY", "2400");
    Store("WindowState", "0");
    Store("Build", std::to_string(modMain::kRevision));
    Store("ShowTip", "否");

    // One start: the window once the manager has it, then `act` on it; the
    // process ends (as a logout ends it) once `stored` holds.
    struct Seen {
        vyx::testing::XFrame frame;  // as the manager took it
        vyx::testing::XFrame last;   // once `stored` held
        std::string posX, posY, state;
    };
    using Window = unsigned long;
    auto start = [&](const std::function<void(const vyx::testing::XFrame&)>& act,
                     const std::function<bool(Window)>& stored) -> Seen {
        Seen seen;
        const pid_t pid = program.Start({});
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(program.WaitForLog("程序载入全部结束", 60000)) << program.LogText();
        const vyx::testing::XWindowArea w = vyx::testing::FindWindowOfProcess(pid, 20000);
        EXPECT_NE(w.window, 0u);
        WaitUntil(
            [&] {
                seen.frame = vyx::testing::ReadXFrame(w.window);
                return seen.frame.managed && seen.frame.hasMin && seen.frame.minWidth > 1;
            },
            20000);
        if (act) act(seen.frame);
        EXPECT_TRUE(WaitUntil([&] { return stored(w.window); }, 20000)) << "the place was not stored";
        seen.last = vyx::testing::ReadXFrame(w.window);
        ::kill(pid, SIGTERM);
        program.WaitForExit(pid, 20000);
        seen.posX = StoredInFile(dir, "WindowPosX");
        seen.posY = StoredInFile(dir, "WindowPosY");
        seen.state = StoredInFile(dir, "WindowState");
        return seen;
    };
    auto frameAt = [](const vyx::testing::XFrame& f) { return std::to_string(f.x) + "," + std::to_string(f.y); };

    // Dragged by its title bar from (200, 160) to (350, 250).
    const Seen moved = start(
        [](const vyx::testing::XFrame& f) {
            vyx::testing::DragFromTo(f.x + 300, f.y - 8, f.x + 450, f.y - 8 + 90);
        },
        [&](Window) {
            return StoredInFile(dir, "WindowPosX") == "5250" && StoredInFile(dir, "WindowPosY") == "3750";
        });
    EXPECT_EQ(frameAt(moved.frame), "200,160");
    EXPECT_TRUE(moved.frame.hasMin);
    EXPECT_EQ(moved.frame.minWidth, 766) << "the manager keeps the least the layout needs";
    EXPECT_EQ(moved.frame.minHeight, 555);
    EXPECT_TRUE(moved.frame.canResize);
    EXPECT_TRUE(moved.frame.canMaximize);
    for (int i = 1; i <= 3; ++i) {
        // Left alone: given the time a stored place would take to change.
        const Seen again = start(
            [&](const vyx::testing::XFrame&) {
                WaitUntil(
                    [&] { return StoredInFile(dir, "WindowPosX") != "5250" || StoredInFile(dir, "WindowPosY") != "3750"; },
                    2000);
            },
            [](Window) { return true; });
        EXPECT_EQ(frameAt(again.frame), "350,250") << "restart " << i;
        EXPECT_FALSE(again.frame.maximized) << "restart " << i;
        EXPECT_EQ(again.posX, "5250") << "restart " << i << ": placing the window is no move";
        EXPECT_EQ(again.posY, "3750") << "restart " << i;
    }

    // Maximised by a double click on its title bar: it comes back maximised.
    const Seen maximised = start(
        [](const vyx::testing::XFrame& f) { vyx::testing::DoubleClickAt(f.x + 300, f.y - 8); },
        [&](Window w) { return StoredInFile(dir, "WindowState") == "2" && vyx::testing::ReadXFrame(w).maximized; });
    EXPECT_EQ(maximised.state, "2");
    EXPECT_TRUE(maximised.last.maximized);
    for (int i = 1; i <= 3; ++i) {
        const Seen again = start({}, [](Window w) { return vyx::testing::ReadXFrame(w).maximized; });
        EXPECT_TRUE(again.last.maximized) << "restart " << i;
        EXPECT_EQ(again.state, "2") << "restart " << i;
        EXPECT_EQ(again.posX, "5250") << "restart " << i << ": a maximised window stores no place";
    }
}

}  // namespace
