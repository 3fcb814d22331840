#include "platform/process/priority.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>

#include <string>
#include <thread>

namespace vyx::platform::process {

namespace {
struct Row {
    PriorityClass priority;
    int nice;
};
constexpr Row kRows[] = {
    {PriorityClass::Idle, 19},   {PriorityClass::BelowNormal, 10}, {PriorityClass::Normal, 0},
    {PriorityClass::AboveNormal, -5}, {PriorityClass::High, -10},  {PriorityClass::RealTime, -20},
};
// The threads of this process with their nice values.
std::vector<std::pair<pid_t, int>> OwnThreads() {
    std::vector<std::pair<pid_t, int>> r;
    DIR* d = opendir("/proc/self/task");
    if (!d) return r;
    while (dirent* e = readdir(d)) {
        char* end = nullptr;
        const long tid = std::strtol(e->d_name, &end, 10);
        if (!end || *end != '\0' || tid <= 0) continue;
        errno = 0;
        const int v = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
        if (v == -1 && errno != 0) continue;
        r.emplace_back(static_cast<pid_t>(tid), v);
    }
    closedir(d);
    return r;
}
}  // namespace

bool SetOwnPriorityClass(PriorityClass priority) {
    const int nice = NiceForPriority(priority);
    std::vector<std::pair<pid_t, int>> done;
    // A thread started during a pass takes the value of the thread that started
    // it, which the pass may not have set yet: passes go on until one finds
    // every thread at the value (a bounded number, for a process that keeps
    // starting threads from a thread the system will not change).
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<std::pair<pid_t, int>> threads = OwnThreads();
        if (threads.empty()) return pass > 0 || SetProcessNice(0, nice);
        // Raises first: a refused one is undone by lowering, which is always allowed.
        std::stable_partition(threads.begin(), threads.end(), [&](const auto& t) { return t.second > nice; });
        bool changed = false;
        for (const auto& [tid, old] : threads) {
            if (old == nice) continue;
            if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) != 0) {
                if (errno == ESRCH) continue;  // the thread ended meanwhile
                for (const auto& [t, was] : done) setpriority(PRIO_PROCESS, static_cast<id_t>(t), was);
                return false;
            }
            changed = true;
            done.emplace_back(tid, old);
        }
        if (!changed) break;
        // A thread being started while its starter was changed copied the old
        // value at the start of its creation but is listed only at its end:
        // the next look comes a moment later, after such a start.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<int> OwnThreadNices() {
    std::vector<int> r;
    for (const auto& t : OwnThreads()) r.push_back(t.second);
    return r;
}

int NiceForPriority(PriorityClass priority) {
    for (const Row& r : kRows)
        if (r.priority == priority) return r.nice;
    return 0;
}

PriorityClass PriorityForNice(int nice) {
    const Row* best = &kRows[2];
    int bestDistance = 1000;
    for (const Row& r : kRows) {
        int d = std::abs(r.nice - nice);
        if (d < bestDistance) {
            bestDistance = d;
            best = &r;
        }
    }
    return best->priority;
}

std::optional<PriorityClass> PriorityFromNumber(std::uint32_t number) {
    for (const Row& r : kRows)
        if (static_cast<std::uint32_t>(r.priority) == number) return r.priority;
    return std::nullopt;
}

bool SetProcessNice(pid_t pid, int nice) {
    if (nice < -20) nice = -20;
    if (nice > 19) nice = 19;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) == 0;
}

std::optional<int> GetProcessNice(pid_t pid) {
    errno = 0;
    int v = getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
    if (v == -1 && errno != 0) return std::nullopt;
    return v;
}

}  // namespace vyx::platform::process
