#include "platform/process/end_with_program.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vyx::platform::process {

namespace {

constexpr int kSlots = 16;
constexpr int kFree = 0, kBusy = 1, kLive = 2;

// Filled before it is marked live, so the handler reads only whole entries;
// fixed storage, as the handler may not allocate.
struct Slot {
    std::atomic<int> state{kFree};
    pid_t group = 0;
    std::time_t since = 0;
    char path[PATH_MAX] = {};
};
Slot g_slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void Pause(long nanoseconds) {
    timespec ts{0, nanoseconds};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void EndGroupsAndFiles(int sig) {
    const int savedErrno = errno;
    pid_t groups[kSlots];
    int n = 0;
    for (Slot& s : g_slots) {
        if (s.state.load(std::memory_order_acquire) != kLive || s.group <= 0) continue;
        groups[n++] = s.group;
        ::kill(-s.group, SIGTERM);
    }
    // Up to two seconds for the tools (our children in the groups) to finish
    // their own way; they are reaped as they end. What they started and left
    // behind goes with the SIGKILL to the group.
    for (int tries = 0; tries < 100 && n > 0; ++tries) {
        bool running = false;
        for (int i = 0; i < n; ++i) {
            pid_t r;
            while ((r = ::waitpid(-groups[i], nullptr, WNOHANG)) > 0) {
            }
            running = running || r == 0;  // -1: no child of ours left in it
        }
        if (!running) break;
        Pause(20'000'000);
    }
    for (int i = 0; i < n; ++i) ::kill(-groups[i], SIGKILL);
    for (Slot& s : g_slots) {
        if (s.state.load(std::memory_order_acquire) != kLive || s.path[0] == '\0') continue;
        struct stat st {};
        // Only a file this run wrote: one left as it was is someone's.
        if (::stat(s.path, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime >= s.since - 1) ::unlink(s.path);
    }
    // The signal's own action now ends the program, once this handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    errno = savedErrno;
}

}  // namespace

void EndWithProgramOnSignals() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    struct sigaction sa {};
    sa.sa_handler = EndGroupsAndFiles;
    ::sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) ::sigaddset(&sa.sa_mask, sig);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals) {
        struct sigaction old {};
        // A signal the program was started with ignored (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(sig, &sa, nullptr);
    }
}

EndsWithProgram::EndsWithProgram(pid_t group, const std::string& partialFile) {
    if (group <= 0) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kBusy, std::memory_order_acquire)) continue;
        Slot& s = g_slots[i];
        s.group = group;
        s.since = std::time(nullptr);
        s.path[0] = '\0';
        if (!partialFile.empty() && partialFile.size() < sizeof s.path)
            std::memcpy(s.path, partialFile.c_str(), partialFile.size() + 1);
        s.state.store(kLive, std::memory_order_release);
        slot_ = i;
        return;
    }
}

EndsWithProgram::~EndsWithProgram() {
    if (slot_ >= 0) g_slots[slot_].state.store(kFree, std::memory_order_release);
}

HoldStopSignals::HoldStopSignals() {
    sigset_t stops;
    ::sigemptyset(&stops);
    for (int sig : kSignals) ::sigaddset(&stops, sig);
    ::pthread_sigmask(SIG_BLOCK, &stops, &old_);
}

HoldStopSignals::~HoldStopSignals() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

}  // namespace vyx::platform::process
