#include "platform/process/priority.h"

#include <cerrno>
#include <cstdlib>
#include <sys/resource.h>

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
}  // namespace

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
