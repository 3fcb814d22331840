#include "platform/system/shell_launcher.h"

#include "platform/process/child_process.h"
#include "platform/system/timer_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vyx::platform::system {

XdgOpenLauncher::XdgOpenLauncher(std::string program, std::chrono::milliseconds answerWait)
    : program_(std::move(program)), answerWait_(answerWait) {}

XdgOpenLauncher::~XdgOpenLauncher() { Reap(false); }

void XdgOpenLauncher::Reap(bool wait) {
    std::erase_if(pids_, [wait](int pid) {
        int st = 0;
        pid_t r = ::waitpid(pid, &st, wait ? 0 : WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool XdgOpenLauncher::Start(const std::string& pathOrUrl, process::ChildProcess& child) {
    Reap(false);
    if (pathOrUrl.empty() || pathOrUrl.find('\0') != std::string::npos) return false;
    process::SpawnOptions opt;
    opt.stdinPipe = false;
    opt.outputPipe = false;
    opt.endWithStarter = false;  // outlives the program
    // "--" is not understood by xdg-open; a leading "-" would read as an
    // option, so such a relative name is made explicit.
    std::string arg = pathOrUrl.front() == '-' ? "./" + pathOrUrl : pathOrUrl;
    return child.Start({program_, arg}, opt);
}

bool XdgOpenLauncher::AnswerOf(process::ChildProcess& child, std::chrono::milliseconds wait) {
    // An opener that finds no program for the path ends at once with a
    // failure code; one that hands over ends with 0 or stays running.
    if (const auto status = child.Wait(wait)) return status->exited && status->code == 0;
    // The opener keeps running; it is reaped later.
    pid_t pid = child.Detach();
    if (pid > 0) pids_.push_back(pid);
    return true;
}

bool XdgOpenLauncher::Open(const std::string& pathOrUrl) {
    process::ChildProcess child;
    if (!Start(pathOrUrl, child)) return false;
    return AnswerOf(child, answerWait_);
}

namespace {

// An opener whose answer the caller's loop waits for: its process descriptor
// reports its end, a timer descriptor the end of the wait for it. Owned by
// the watches; the process watch stays until the opener has ended and is
// reaped.
struct PendingOpen {
    process::ChildProcess child;
    int processFd = -1;
    int timerFd = -1;
    std::function<void(bool)> answered;  // empty once called
    std::function<void()> stopProcess, stopTimer;

    PendingOpen() = default;
    PendingOpen(const PendingOpen&) = delete;
    PendingOpen& operator=(const PendingOpen&) = delete;
    ~PendingOpen() {
        // Only when the loop went first: the opener goes on by itself.
        if (child.Started() && !child.TryWait()) child.Detach();
        if (processFd >= 0) ::close(processFd);
        if (timerFd >= 0) ::close(timerFd);
    }
    void Answer(bool ok) {
        if (!answered) return;
        auto a = std::move(answered);
        answered = nullptr;
        a(ok);
    }
    void StopTimer() {
        if (!stopTimer) return;
        auto stop = std::move(stopTimer);
        stopTimer = nullptr;
        stop();
    }
};

int ProcessDescriptor(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

void XdgOpenLauncher::OpenThenAnswer(const std::string& pathOrUrl, const DescriptorWatcher& watch,
                                     std::function<void(bool)> answered) {
    auto p = std::make_shared<PendingOpen>();
    if (!Start(pathOrUrl, p->child)) return answered(false);
    if (watch && answerWait_.count() > 0) {
        p->processFd = ProcessDescriptor(p->child.Pid());
        p->timerFd = p->processFd >= 0 ? TimerDescriptor(answerWait_) : -1;
    }
    if (p->timerFd < 0) return answered(AnswerOf(p->child, answerWait_));
    p->answered = std::move(answered);
    // Unwatched before the answer: what the answer shows runs loops of its own.
    p->stopTimer = watch(p->timerFd, [p] {
        p->StopTimer();
        p->Answer(true);  // still running: it has handed over
    });
    p->stopProcess = watch(p->processFd, [p] {
        const auto status = p->child.TryWait();
        if (!status) return;
        if (p->stopProcess) p->stopProcess();
        p->StopTimer();
        p->Answer(status->exited && status->code == 0);
    });
    if (!p->stopProcess) {  // the loop watches nothing: wait as Open does
        p->StopTimer();
        p->Answer(AnswerOf(p->child, answerWait_));
    }
}

namespace {
std::shared_ptr<ShellLauncher>& ShellLauncherSlot() {
    static std::shared_ptr<ShellLauncher> slot;
    return slot;
}
}  // namespace

ShellLauncher& CurrentShellLauncher() {
    auto& s = ShellLauncherSlot();
    if (!s) s = std::make_shared<XdgOpenLauncher>();
    return *s;
}

void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher) { ShellLauncherSlot() = std::move(launcher); }

}  // namespace vyx::platform::system

namespace vyx::platform::system {

std::string ContainingFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void ShellLauncher::OpenThenAnswer(const std::string& pathOrUrl, const DescriptorWatcher&,
                                   std::function<void(bool)> answered) {
    answered(Open(pathOrUrl));
}

bool ShellLauncher::ShowItems(const std::string& path) {
    if (path.empty()) return false;
    return Open(ContainingFolder(path));
}

void ShellLauncher::ShowItemsThenAnswer(const std::string& path, const DescriptorWatcher&,
                                        std::function<void(bool)> answered) {
    answered(ShowItems(path));
}

bool XdgOpenLauncher::ShowItems(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (ShowItemsOverSessionBus(path)) return true;
    return Open(ContainingFolder(path));
}

void XdgOpenLauncher::ShowItemsThenAnswer(const std::string& path, const DescriptorWatcher& watch,
                                          std::function<void(bool)> answered) {
    if (path.empty() || path.find('\0') != std::string::npos) return answered(false);
    ShowItemsOverSessionBusThenAnswer(
        path, watch, [this, folder = ContainingFolder(path), watch, answered = std::move(answered)](bool shown) {
            if (shown) return answered(true);
            OpenThenAnswer(folder, watch, answered);
        });
}

}  // namespace vyx::platform::system
