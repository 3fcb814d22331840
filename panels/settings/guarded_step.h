// The settings pages run a change's follow-up steps one by one: a step that
// throws is skipped and the next one still runs.
#pragma once

namespace modCore {

template <typename F>
void Guarded(F&& step) {
    try {
        step();
    } catch (...) {
        // A failing step is skipped; the next one runs.
    }
}

}  // namespace modCore
