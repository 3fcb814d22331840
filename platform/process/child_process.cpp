/*
 * A child is held as a pid, up to three descriptors and, once it is reaped, a stored exit status.
 * Start makes the pipes and keeps the parent's ends, which Read and WriteInput then use. Wait,
 * AwaitEnd and Running collect the status through TryWait, while Release and Detach give the child
 * up. Signals go out only while status_ is empty, because the system may hand a reaped pid to an
 * unrelated process. Nothing here locks, so calls on one object must not overlap.
 */
#include "platform/process/child_process.h"

#include "platform/process/priority.h"
#include "platform/process/spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vyx::platform::process {

using detail::CloseFd;
using detail::FromWaitStatus;

namespace {

// Writing to a pipe whose reader died raises SIGPIPE; keep it from ending us
// without touching the process-wide disposition.
ssize_t WriteNoSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeSet, oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    // A SIGPIPE that was pending before the write belongs to someone else. Ordinary signals do not
    // queue, so it could not be told from ours afterwards and has to be left alone.
    sigpending(&pending);
    bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    int saved = errno;
    // The failed write left a SIGPIPE pending in this thread. It is taken off here with a zero
    // time-out, before the old mask returns, or unblocking would deliver it.
    if (n < 0 && saved == EPIPE && !alreadyPending) {
        timespec zero{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    // The calls above may change errno, and WriteInput looks for EPIPE in it.
    errno = saved;
    return n;
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        Release();
        // The source is left with -1 everywhere, so its destructor neither kills the child nor
        // closes descriptors that now belong here.
        pid_ = std::exchange(other.pid_, -1);
        outFd_ = std::exchange(other.outFd_, -1);
        inFd_ = std::exchange(other.inFd_, -1);
        pidFd_ = std::exchange(other.pidFd_, -1);
        lastError_ = other.lastError_;
        status_ = std::exchange(other.status_, std::nullopt);
    }
    return *this;
}

ChildProcess::~ChildProcess() { Release(); }

// Kills and reaps a child whose status has not been collected, then resets the object for another
// Start. The wait has no limit but follows a SIGKILL.
void ChildProcess::Release() {
    if (pid_ > 0 && !status_) {
        Kill();
        int st = 0;
        while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
    }
    CloseAll();
    pid_ = -1;
    status_.reset();
}

void ChildProcess::CloseAll() {
    CloseFd(outFd_);
    CloseFd(inFd_);
    CloseFd(pidFd_);
}

bool ChildProcess::Start(const std::vector<std::string>& args, const SpawnOptions& options) {
    Release();
    lastError_ = 0;
    if (args.empty() || args[0].empty()) {
        lastError_ = ENOENT;
        return false;
    }
    int outPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other programs started meanwhile. A stray copy of the
    // stdin write end would keep this child from seeing the end of its input.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        lastError_ = errno;
        return false;
    }
    if (options.stdinPipe && ::pipe2(inPipe, O_CLOEXEC) != 0) {
        lastError_ = errno;
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }

    // Without a pipe a standard descriptor reads or writes /dev/null.
    const int in = options.stdinPipe ? inPipe[0] : detail::NullDevice();
    const int out = options.outputPipe ? outPipe[1] : detail::NullDevice();
    pid_t pid = -1;
    // Own process group, so a stop reaches whatever the tool starts itself.
    const int rc = (in < 0 || out < 0) ? ENOENT : detail::Spawn(args, in, out, out, 0, options, pid);

    ::close(outPipe[1]);
    // The child's ends must not stay open here: the output would not hang up while we held its
    // write end, and a write to a dead child would not fail with EPIPE while we held the read end
    // of its stdin.
    if (options.stdinPipe) ::close(inPipe[0]);
    if (rc != 0) {
        lastError_ = rc;
        ::close(outPipe[0]);
        if (options.stdinPipe) ::close(inPipe[1]);
        return false;
    }
    pid_ = pid;
    outFd_ = outPipe[0];
    detail::PrepareOutput(outFd_, options.outputPipe ? options.outputPipeBytes : 0);
    inFd_ = options.stdinPipe ? inPipe[1] : -1;
    // The result is ignored: a refused nice value does not make the start fail.
    if (options.nice) SetProcessNice(pid_, *options.nice);
    return true;
}

ReadResult ChildProcess::Read(std::size_t maxBytes, std::chrono::milliseconds timeout) {
    return detail::ReadProcessOutput(outFd_, pid_ > 0, maxBytes, timeout);
}

bool ChildProcess::AwaitEnd(std::chrono::milliseconds timeout) {
    if (outFd_ < 0) return true;
    if (pid_ > 0 && !status_) {
        // The process descriptor wakes once, when the child has ended; its
        // output's hang-up alone would wake before it can be reaped.
        if (const int pidFd = ProcessFd(); pidFd >= 0) {
            if (detail::PollFor(pidFd, POLLIN, timeout) <= 0) return false;
            TryWait();
            if (status_) return true;
            // Not ours to reap after all: the pipe's hang-up decides.
        }
    }
    // Ended already (something it started may still hold the output), or no
    // process descriptor: the output's hang-up ends the wait.
    return detail::AwaitHangup(outFd_, timeout);
}

EndWatch ChildProcess::EndWatched() {
    if (outFd_ < 0) return {};
    // Makes the same choice as AwaitEnd. The output needs no requested events, since poll reports
    // a hang-up unasked.
    if (pid_ > 0 && !status_)
        if (const int pidFd = ProcessFd(); pidFd >= 0) return {pidFd, POLLIN};
    return {outFd_, 0};
}

bool ChildProcess::WriteInput(std::string_view bytes) {
    if (inFd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = WriteNoSigpipe(inFd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            // A broken pipe stays broken, so closing it makes later calls fail at once. Bytes
            // accepted before a failure are not reported.
            if (n < 0 && errno == EPIPE) CloseFd(inFd_);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ChildProcess::CloseInput() { CloseFd(inFd_); }

bool ChildProcess::Terminate() {
    if (pid_ <= 0 || status_) return false;
    ::kill(-pid_, SIGTERM);
    // A child that is already gone (ESRCH) counts as success. It is signalled by pid as well as
    // through its group, and only this second call decides the result.
    return ::kill(pid_, SIGTERM) == 0 || errno == ESRCH;
}

bool ChildProcess::Kill() {
    if (pid_ <= 0 || status_) return false;
    ::kill(-pid_, SIGKILL);
    return ::kill(pid_, SIGKILL) == 0 || errno == ESRCH;
}

std::optional<ExitStatus> ChildProcess::TryWait() {
    // waitpid hands out a status once, so later calls answer from the stored one.
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    int st = 0;
    pid_t r;
    // With WNOHANG a running child gives 0, which leaves status_ empty.
    do {
        r = ::waitpid(pid_, &st, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        status_ = FromWaitStatus(st);
    } else if (r < 0) {
        // Reaped elsewhere (a SIGCHLD handler of a library): report it as ended.
        status_ = ExitStatus{};
        status_->exited = true;
        status_->code = -1;
    }
    return status_;
}

std::optional<ExitStatus> ChildProcess::Wait(std::optional<std::chrono::milliseconds> timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds(0));
    if (auto s = TryWait()) return s;
    if (pid_ <= 0) return std::nullopt;
    // A process descriptor wakes the wait when the child ends; where there is
    // none, the child is looked at every few milliseconds.
    ProcessFd();
    while (true) {
        if (auto s = TryWait()) return s;
        // Rounded up, so 0.4 ms left becomes 1 ms; cut down to 0 it would end the wait early.
        // Without a time-out the value is not used.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (timeout && left.count() <= 0) return std::nullopt;
        if (pidFd_ >= 0) {
            pollfd p{pidFd_, POLLIN, 0};
            // An interrupted poll just goes round again. After any other failure the descriptor is
            // closed, and the loop falls back to the 2 ms sleeps.
            if (::poll(&p, 1, timeout ? detail::PollMilliseconds(left) : -1) < 0 && errno != EINTR) CloseFd(pidFd_);
        } else {
            timespec ts{0, 2'000'000};
            ::nanosleep(&ts, nullptr);
        }
    }
}

int ChildProcess::ProcessFd() {
    // A failed open leaves -1, so the next call tries again.
    if (pidFd_ < 0 && pid_ > 0) pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    return pidFd_;
}

// Asking also reaps a child that has ended, and its status is then stored.
bool ChildProcess::Running() { return pid_ > 0 && !TryWait(); }

pid_t ChildProcess::Detach() {
    // A child already reaped gives -1, since there is nothing left for the caller to wait for.
    pid_t pid = status_ ? -1 : pid_;
    CloseAll();
    pid_ = -1;
    status_.reset();
    return pid;
}

}  // namespace vyx::platform::process
