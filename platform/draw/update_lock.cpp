/*
 * Keeps one process-wide window lock: a second lock fails, even for the same window, until a zero
 * call frees it.
 */
#include "platform/draw/update_lock.h"

namespace vyx::platform::draw {
namespace {
WindowId g_locked = 0;
}

bool LockWindowUpdate(WindowId window) {
    if (window == 0) {
        if (g_locked == 0) return false;
        g_locked = 0;
        return true;
    }
    if (g_locked != 0) return false;
    g_locked = window;
    return true;
}

WindowId LockedWindow() { return g_locked; }

}  // namespace vyx::platform::draw
