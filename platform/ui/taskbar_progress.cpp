/*
 * Merges separate state and value calls into one record per window and passes the desktop a
 * fraction and an on/off flag, leaving out repeats.
 */
#include "platform/ui/taskbar_progress.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "platform/ui/desktop_services.h"

namespace vyx::platform::ui {

namespace {

struct Progress {
    std::int32_t state = 0;
    double value = 0;
    std::optional<std::pair<double, bool>> told;  // what the desktop shows
};

// A run reports its state with every step: the desktop hears only changes.
void Tell(Hwnd h, Progress& p) {
    // States 1, 2, 4 and 8 all become true, so a move between them at the same value tells the
    // desktop nothing.
    const std::pair<double, bool> now{p.value, p.state != 0};
    if (p.told == now) return;
    p.told = now;
    Desktop().SetTaskbarProgress(h, now.first, now.second);
}

std::map<Hwnd, Progress>& Windows() {
    static std::map<Hwnd, Progress> windows;
    return windows;
}

}  // namespace

void SetTaskbarProgressState(Hwnd h, std::int32_t state) {
    Progress& p = Windows()[h];
    p.state = state;
    Tell(h, p);
}

void SetTaskbarProgressValue(Hwnd h, std::uint64_t completed, std::uint64_t total) {
    Progress& p = Windows()[h];
    // 3 of 4 gives 0.75, 5 of 4 is held at 1.0, and a total of 0 gives 0.0 without dividing.
    p.value = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(completed) / static_cast<double>(total));
    if (p.state == 0) p.state = 2;
    Tell(h, p);
}

}  // namespace vyx::platform::ui
