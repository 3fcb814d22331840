// Whole processes of a benchmark that drives the real program on an X
// display: started from an argument vector with some environment of their
// own, ended, and the X server's damage reports of one window, which say when
// it has stopped painting.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros (RootWindow, None, …) would rename names of the includer.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

extern char** environ;

namespace vyx::bench {

// Starts `argv` with this process's environment, the NAME=value entries of
// `extraEnv` replacing their names; -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool replaced = false;
        for (const auto& x : extraEnv)
            if (v.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(v);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<std::string> args = argv;
    std::vector<char*> a, e;
    for (auto& s : args) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : env) e.push_back(s.data());
    e.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, a.data(), e.data()) != 0) return -1;
    return pid;
}

// Asks `pid` to end, then ends it, and reaps it.
inline void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int st = 0;
    for (int i = 0; i < 100 && ::waitpid(pid, &st, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (::waitpid(pid, &st, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &st, 0);
    }
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at `done` every 20 ms until it holds (true) or `ms` have passed.
inline bool WaitFor(const std::function<bool()>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The X damage reports of one window, on a connection of its own.
class DamageWatch {
public:
    using Clock = std::chrono::steady_clock;
    explicit DamageWatch(unsigned long window) {
        d_ = XOpenDisplay(nullptr);
        int error = 0;
        if (!d_ || !XDamageQueryExtension(d_, &event_, &error)) return;
        damage_ = XDamageCreate(d_, window, XDamageReportRawRectangles);
        XSync(d_, False);
        Drain();
        last_ = Clock::time_point{};
    }
    ~DamageWatch() {
        if (damage_) XDamageDestroy(d_, damage_);
        if (d_) XCloseDisplay(d_);
    }
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;
    bool Ok() const { return damage_ != 0; }
    // Reads what has come; the time of the last report so far.
    Clock::time_point Drain() {
        while (d_ && XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == event_ + XDamageNotify) last_ = Clock::now();
        }
        return last_;
    }
    // After `done` holds: waits for `quietMs` without a report; the last report's time.
    Clock::time_point SettleAfter(const std::function<bool()>& done, int quietMs, int timeoutMs) {
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        bool finished = false;
        Clock::time_point doneAt{};
        while (Clock::now() < until) {
            Drain();
            if (!finished && done()) {
                finished = true;
                doneAt = Clock::now();
            }
            if (finished && Clock::now() - std::max(last_, doneAt) > std::chrono::milliseconds(quietMs))
                return std::max(last_, doneAt);
            pollfd p{ConnectionNumber(d_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return {};
    }

private:
    Display* d_ = nullptr;
    int event_ = 0;
    Damage damage_ = 0;
    Clock::time_point last_{};
};

}  // namespace vyx::bench
