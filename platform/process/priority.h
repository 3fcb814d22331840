// Windows priority classes and the nice values that stand for them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include <sys/types.h>

namespace vyx::platform::process {

// The Windows class numbers, as the settings store them and callers compare them.
enum class PriorityClass : std::uint32_t {
    Idle = 0x40,
    BelowNormal = 0x4000,
    Normal = 0x20,
    AboveNormal = 0x8000,
    High = 0x80,
    RealTime = 0x100,
};

// idle 19, below normal 10, normal 0, above normal -5, high -10, real time -20.
int NiceForPriority(PriorityClass priority);
// The class whose nice value is nearest (an outside renice to 15 reads as idle).
PriorityClass PriorityForNice(int nice);
// A class from its Windows number; no value for other numbers.
std::optional<PriorityClass> PriorityFromNumber(std::uint32_t number);

// Sets the nice value of a process. A raise the system refuses (no privilege)
// is skipped: false, and the process keeps its value.
bool SetProcessNice(pid_t pid, int nice);
// Sets this process's priority class on every one of its threads. False
// when the system refuses a raise: then every thread keeps its value.
bool SetOwnPriorityClass(PriorityClass priority);
// The nice value of every thread of this process.
std::vector<int> OwnThreadNices();

// The current nice value of a process (0 = this process); none when it is gone.
std::optional<int> GetProcessNice(pid_t pid);

}  // namespace vyx::platform::process
