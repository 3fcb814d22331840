// Real time for the tests on the GTK host: runs the window system's messages
// in slices of `sliceMs` until `ms` milliseconds of the steady clock have
// passed, measured by the steady clock rather than the host's tick count.
#pragma once

#include <chrono>

#include "platform/ui/window_system.h"

namespace vyx::testing {

inline void PumpFor(platform::ui::WindowSystem& sys, int ms, int sliceMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) sys.RunFor(sliceMs);
}

// Runs the messages until `done()` holds (what the test waits for: a drawn
// frame, the window manager's answer); the ceiling only ends a hang, so it is
// far above what a loaded machine takes. Returns done()'s last answer.
template <typename Done>
bool PumpUntil(platform::ui::WindowSystem& sys, Done done, int ceilingMs = 30000, int sliceMs = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ceilingMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return done();
        sys.RunFor(sliceMs);
    }
    return true;
}

}  // namespace vyx::testing
