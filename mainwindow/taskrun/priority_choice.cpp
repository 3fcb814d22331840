/*
 * Turns the stored priority text into a menu index and maps indexes to Windows priority classes
 * and back through one table; whatever matches nothing falls to index 0, so "3" gives 0x8000 but
 * "2.5" gives 0x40.
 */
#include "mainwindow/taskrun/priority_choice.h"

#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {
// Index 0 idle, 1 below normal, 2 normal, 3 above normal, 4 high, 5 real time.
constexpr std::int32_t kClasses[] = {0x40, 0x4000, 0x20, 0x8000, 0x80, 0x100};
}  // namespace

int PriorityChoice(std::string_view stored) {
    const double n = vb::Val(stored);
    for (int k = 1; k <= 5; ++k)
        if (n == k) return k;
    return 0;
}

std::int32_t PriorityClassOfChoice(int choice) { return kClasses[choice >= 1 && choice <= 5 ? choice : 0]; }

int PriorityChoiceOfClass(std::int32_t priorityClass) {
    for (int k = 1; k <= 5; ++k)
        if (kClasses[k] == priorityClass) return k;
    return 0;
}

}  // namespace vyx::taskrun
