/*
 * Holds the descriptor, polling, status and environment helpers for running child processes.
 * Reading goes from ReadProcessOutput to ReadOutput, which tries ReadInto first and turns to
 * PollFor only when the pipe is empty. That order relies on PrepareOutput having made the
 * descriptor non-blocking; a blocking one would hold the first read past the timeout.
 */
#include "platform/process/spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vyx::platform::process::detail {

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

long ReadInto(int fd, std::size_t maxBytes, std::string& out) {
    // A read of zero bytes returns 0, which ReadOutput would take for the end of the output.
    if (maxBytes == 0) maxBytes = 1;
    char small[16384];
    const bool onStack = maxBytes <= sizeof small;
    if (!onStack) out.resize(maxBytes);
    ssize_t n;
    do {
        n = ::read(fd, onStack ? small : out.data(), maxBytes);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) out.clear();
    else if (onStack) out.assign(small, static_cast<std::size_t>(n));
    else out.resize(static_cast<std::size_t>(n));
    return static_cast<long>(n);
}

ReadResult ReadProcessOutput(int& fd, bool started, std::size_t maxBytes, std::chrono::milliseconds timeout) {
    if (fd >= 0) return ReadOutput(fd, maxBytes, timeout);
    ReadResult r;
    r.state = started ? ReadState::EndOfOutput : ReadState::Error;
    return r;
}

ReadResult ReadOutput(int& fd, std::size_t maxBytes, std::chrono::milliseconds timeout) {
    ReadResult r;
    if (maxBytes == 0) maxBytes = 1;
    // One system call when output is waiting; a wait only for an empty pipe.
    long n = ReadInto(fd, maxBytes, r.bytes);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && timeout.count() > 0) {
        // A hang-up also ends this wait with a positive result; the read after it then returns 0
        // and reports the end.
        const int rc = PollFor(fd, POLLIN, timeout);
        if (rc <= 0) {
            r.bytes.clear();
            r.state = rc == 0 ? ReadState::Timeout : ReadState::Error;
            return r;
        }
        n = ReadInto(fd, maxBytes, r.bytes);
    }
    if (n > 0) {
        r.state = ReadState::Data;
        return r;
    }
    r.bytes.clear();
    if (n == 0) {
        // This sets the caller's own variable to -1, so ReadProcessOutput answers later calls
        // without touching a number the system may have handed out again.
        CloseFd(fd);
        r.state = ReadState::EndOfOutput;
    } else {
        r.state = errno == EAGAIN || errno == EWOULDBLOCK ? ReadState::Timeout : ReadState::Error;
    }
    return r;
}

int PollMilliseconds(std::chrono::milliseconds timeout) {
    // A negative count would make poll() wait without limit, so it becomes 0. A count of
    // 3,000,000,000 does not fit an int and becomes 1,073,741,824.
    return timeout.count() < 0 ? 0 : static_cast<int>(std::min<long long>(timeout.count(), 1 << 30));
}

int PollFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd p{fd, events, 0};
    const int ms = timeout == kNoTimeLimit ? -1 : PollMilliseconds(timeout);
    int rc;
    do {
        rc = ::poll(&p, 1, ms);
    } while (rc < 0 && errno == EINTR);
    return rc;
}

bool AwaitHangup(int fd, std::chrono::milliseconds timeout) {
    // No events asked: a write does not wake the poll, the last close does.
    return fd < 0 || PollFor(fd, 0, timeout) > 0;
}

void PrepareOutput(int fd, std::size_t bytes) {
    if (fd < 0) return;
    // A fresh pipe's end has no other status flag to keep.
    (void)::fcntl(fd, F_SETFL, O_NONBLOCK);
    if (bytes > 0) (void)::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(std::min<std::size_t>(bytes, 1 << 30)));
}

ExitStatus FromWaitStatus(int status) {
    ExitStatus s;
    if (WIFEXITED(status)) {
        s.exited = true;
        s.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        s.signaled = true;
        s.signal = WTERMSIG(status);
    }
    return s;
}

int NullDevice() {
    static const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    return fd;
}

std::vector<std::string> Environment(const SpawnOptions& options) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    for (const auto& [name, value] : options.environment) {
        // A name holding '=' would change another variable: "A=B" with the value "c" would read as
        // A set to "B=c".
        if (name.empty() || name.find('=') != std::string::npos) continue;
        const std::string prefix = name + "=";
        // The '=' in the prefix keeps longer names: setting PATH leaves PATHEXT alone.
        std::erase_if(env, [&](const std::string& v) { return v.compare(0, prefix.size(), prefix) == 0; });
        env.push_back(prefix + value);
    }
    return env;
}

}  // namespace vyx::platform::process::detail
