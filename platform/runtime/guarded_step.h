// One step of a sequence that goes on whatever the step does: an exception
// it throws is dropped and the next step runs with the values as they are.
#pragma once

namespace vyx {

template <typename F>
void GuardedStep(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace vyx
