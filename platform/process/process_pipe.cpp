/*
 * Starts two children with the first's output feeding the second's input, and follows both until
 * they are reaped. Start leaves the parent only the read end of the output pipe; reading works on
 * that descriptor, signalling and waiting on the two pids and their stored statuses. A stored
 * status marks its pid as reaped, so no later signal or wait uses that number. Release ends what
 * still runs, for the destructor and before a new Start.
 */
#include "platform/process/process_pipe.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process/priority.h"
#include "platform/process/spawn.h"

namespace vyx::platform::process {

using detail::CloseFd;
using detail::FromWaitStatus;
using detail::Spawn;

ProcessPipe::~ProcessPipe() { Release(); }

void ProcessPipe::Release() {
    // The kill comes before the blocking waits below, which would otherwise last as long as the
    // programs do.
    Kill();
    for (auto [pid, status] : {std::pair{first_, &firstStatus_}, std::pair{second_, &secondStatus_}}) {
        if (pid > 0 && !*status) {
            int st = 0;
            while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
            }
            *status = FromWaitStatus(st);
        }
    }
    CloseFd(outFd_);
    first_ = second_ = -1;
}

bool ProcessPipe::Start(const std::vector<std::string>& first, const std::vector<std::string>& second,
                        const SpawnOptions& options) {
    Release();
    firstStatus_.reset();
    secondStatus_.reset();
    lastError_ = 0;
    int data[2] = {-1, -1}, out[2] = {-1, -1};
    if (::pipe2(data, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        lastError_ = errno;
        for (int fd : {data[0], data[1], out[0], out[1]})
            if (fd >= 0) ::close(fd);
        return false;
    }
    const int devnull = detail::NullDevice();
    pid_t a = -1, b = -1;
    int rc = Spawn(first, devnull, data[1], out[1], 0, options, a);
    if (rc == 0) {
        rc = Spawn(second, data[0], out[1], out[1], a, options, b);
        if (rc != 0) {
            // The first alone makes no pipe: stopped and reaped at once.
            ::kill(a, SIGKILL);
            int st = 0;
            while (::waitpid(a, &st, 0) < 0 && errno == EINTR) {
            }
            a = -1;
        }
    }
    // Our copies of the write ends must go, or we would never see the end of the output. The
    // shared null device stays open.
    for (int fd : {data[0], data[1], out[1]})
        if (fd >= 0) ::close(fd);
    if (rc != 0) {
        lastError_ = rc;
        ::close(out[0]);
        return false;
    }
    first_ = a;
    second_ = b;
    outFd_ = out[0];
    detail::PrepareOutput(outFd_, options.outputPipeBytes);
    if (options.nice) {
        SetProcessNice(first_, *options.nice);
        SetProcessNice(second_, *options.nice);
    }
    return true;
}

ReadResult ProcessPipe::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    return detail::ReadProcessOutput(outFd_, second_ > 0, maxBytes, timeout);
}

bool ProcessPipe::AwaitEnd(std::chrono::milliseconds timeout) { return detail::AwaitHangup(outFd_, timeout); }

void ProcessPipe::Reap(pid_t pid, std::optional<ExitStatus>& status) {
    if (pid <= 0 || status) return;
    int st = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &st, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // A result of 0 means still running and leaves the status empty. A failed wait stores an ended
    // status, so Wait does not loop on a child it cannot ask about.
    if (r == pid) status = FromWaitStatus(st);
    else if (r < 0) status = ExitStatus{true, -1, false, 0};
}

void ProcessPipe::Signal(pid_t pid, int sig, std::optional<ExitStatus>& status) {
    // An ended child keeps its pid until it is reaped, so reaping first and then checking the
    // status avoids signalling a pid that now belongs to another process.
    Reap(pid, status);
    if (pid > 0 && !status) ::kill(pid, sig);
}

bool ProcessPipe::Stop() {
    if (second_ <= 0) return false;
    Signal(second_, SIGINT, secondStatus_);
    Signal(first_, SIGTERM, firstStatus_);
    return true;
}

bool ProcessPipe::Terminate() {
    if (second_ <= 0) return false;
    Signal(first_, SIGTERM, firstStatus_);
    Signal(second_, SIGTERM, secondStatus_);
    return true;
}

bool ProcessPipe::Kill() {
    if (second_ <= 0) return false;
    Signal(first_, SIGKILL, firstStatus_);
    Signal(second_, SIGKILL, secondStatus_);
    return true;
}

std::optional<ExitStatus> ProcessPipe::TryWait() {
    Reap(first_, firstStatus_);
    Reap(second_, secondStatus_);
    // A second that has ended while the first still runs gives no value yet.
    if (first_ > 0 && !firstStatus_) return std::nullopt;
    return secondStatus_;
}

std::optional<ExitStatus> ProcessPipe::Wait(std::optional<std::chrono::milliseconds> timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    while (true) {
        // Tried before the deadline check, so a zero timeout still looks once. Nothing here reads
        // the output: a child blocked on a full pipe stays blocked until someone does.
        if (auto s = TryWait()) return s;
        if (second_ <= 0) return std::nullopt;
        if (timeout && std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        timespec ts{0, 2'000'000};
        ::nanosleep(&ts, nullptr);
    }
}

bool ProcessPipe::Running() { return second_ > 0 && !TryWait(); }

}  // namespace vyx::platform::process
