// The taskbar button's progress as the shell keeps it per window: a state
// (0 none, 1 indeterminate, 2 normal, 4 error, 8 paused) and a completed and
// total value, shown through the desktop's launcher-entry progress. Linux
// docks have no indeterminate display: state 1 shows the last value. A value
// set while no progress shows turns the display on, as the shell does.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace vyx::platform::ui {

void SetTaskbarProgressState(Hwnd h, std::int32_t state);
void SetTaskbarProgressValue(Hwnd h, std::uint64_t completed, std::uint64_t total);

}  // namespace vyx::platform::ui
