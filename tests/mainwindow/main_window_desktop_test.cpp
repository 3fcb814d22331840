// The program itself on a real X display (under xvfb-run): it opens its main
// window at the stored placement, takes a file dragged onto it by another
// X client, converts it when Start is clicked, and a second start hands its
// command line over and ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/build_values.h"
#include "app/settings/registry.h"
#include "platform/process/capture.h"
#include "platform/ui/menu_bar.h"
#include "tests/support/test_media.h"
#include "tests/support/x_drag_source.h"
#include "tests/support/xvfb_rerun.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef VYX_PROGRAM
const char* const kProgram = VYX_PROGRAM;
#else
const char* const kProgram = "";
#endif

// The program started from a folder of its own, beside which its
// diagnostics log is switched on, with private settings and runtime folders.
class ProgramOnDesktop {
public:
    explicit ProgramOnDesktop(const vyx::testing::TempDir& dir) : dir_(dir) {
        fs::create_directories(dir.file("bin"));
        fs::create_directories(dir.file("config"));
        fs::create_directories(dir.file("run"));
        fs::permissions(dir.file("run"), fs::perms::owner_all, fs::perm_options::replace);
        program_ = dir.file("bin/vyx");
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
    std::string Log() const { return dir_.file("bin/vyx.Diagnostics.log"); }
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
    pid_t Start(const std::vector<std::string>& args) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("XDG_RUNTIME_DIR=", 0) == 0 || v.rfind("VYX_CONFIG_HOME=", 0) == 0 ||
                v.rfind("ASAN_OPTIONS=", 0) == 0)
                continue;
            env.push_back(v);
        }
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
        pid_t pid = 0;
        if (::posix_spawn(&pid, program_.c_str(), nullptr, nullptr, a.data(), e.data()) != 0) return -1;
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

void Store(const char* key, const std::string& value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modRegistry::BuildSettingsKeyPath("VYX"), key, value);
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

}  // namespace
