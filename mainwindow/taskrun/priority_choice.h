// The stored priority choice (`ThreadPriority`): one reading for the menu's
// check mark and for the class the jobs run at, and the class reported back.
#pragma once

#include <cstdint>
#include <string_view>

namespace vyx::taskrun {

// The menu index 0 to 5 a stored text stands for: the number at its start
// (vb::Val), 1 to 5 as itself, every other number (0, fractions, above 5) 0.
int PriorityChoice(std::string_view stored);

// Windows priority class of a menu index (idle outside 1 to 5), and back.
std::int32_t PriorityClassOfChoice(int choice);
int PriorityChoiceOfClass(std::int32_t priorityClass);

}  // namespace vyx::taskrun
