// A private PulseAudio server of the test's own: a null sink as the default
// output, stopped by its process id at the end. Not running when pulseaudio
// is not installed.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/system_mixer.h"
#include "tests/support/test_media.h"

namespace player_test {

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
            if (std::filesystem::exists(socket_) && vyx::platform::audio::OpenPulseMixer(Server())) return;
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

}  // namespace player_test
