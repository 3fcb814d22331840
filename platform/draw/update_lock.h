#pragma once
// LockWindowUpdate with Windows' single global lock.
#include <cstdint>

namespace vyx::platform::draw {

using WindowId = std::uintptr_t;

// window != 0: locks it; fails while any window is locked.
// window == 0: frees whatever is locked; fails when nothing was.
bool LockWindowUpdate(WindowId window);
// The locked window, 0 when none.
WindowId LockedWindow();

}  // namespace vyx::platform::draw
