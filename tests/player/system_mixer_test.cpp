// The system volume on a private PulseAudio server of the test's own: a null
// sink as the default output, stopped by its process id at the end.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

extern char** environ;

using namespace player_test;

namespace {

class PrivateSoundServer {
public:
    PrivateSoundServer() {
        if (!vyx::testing::HaveTool("pulseaudio")) return;
        const std::string runtime = dir_.file("runtime");
        std::filesystem::create_directories(runtime);
        socket_ = dir_.file("native");
        std::vector<std::string> env = {"HOME=" + dir_.path(), "XDG_RUNTIME_DIR=" + runtime, "PATH=/usr/bin:/bin"};
        std::vector<std::string> args = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                         "--disallow-exit", "--log-target=stderr", "--log-level=error",
                                         "-L", "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1",
                                         "-L", "module-null-sink sink_name=vyxtest sink_properties=device.description=VYX-Test"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        // Ready when it answers on its socket (a few seconds at most).
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ && std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(socket_) && audio::OpenPulseMixer(Server())) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~PrivateSoundServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    bool Running() const { return pid_ > 0; }
    std::string Server() const { return "unix:" + socket_; }

private:
    vyx::testing::TempDir dir_;
    std::string socket_;
    pid_t pid_ = 0;
};

TEST_F(PlayerFixture, SystemVolumeOnAPrivateSoundServer) {
    PrivateSoundServer server;
    if (!server.Running()) GTEST_SKIP() << "pulseaudio is not installed (scripts/setup.sh installs it)";
    auto mixer = audio::OpenPulseMixer(server.Server());
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->Name(), "VYX-Test");
    ASSERT_TRUE(mixer->MasterControl());
    EXPECT_EQ(mixer->MasterControl()->maximum, 65536u);

    PlayerServices s;
    const std::string where = server.Server();
    s.openMixer = [where] { return audio::OpenPulseMixer(where); };
    auto p = std::make_unique<ctlDSPlayer>(s);
    ASSERT_TRUE(p->Create(form.hWnd(), &form, "ctlDSPlayer1", 0, 0, 100, 100));
    p->Load({});
    p->SetControlSystemVolume(true);
    p->SetAudioVolume(50);
    EXPECT_EQ(mixer->MasterValue(), 32768u);  // the sink at half
    EXPECT_DOUBLE_EQ(p->AudioVolume(), 50);
    EXPECT_EQ(p->State().PlayerVolume, 100);

    // No server: no mixer, and the system volume reads 0.
    EXPECT_EQ(audio::OpenPulseMixer("unix:/nonexistent/socket"), nullptr);
}

}  // namespace
