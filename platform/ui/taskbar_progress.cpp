#include "platform/ui/taskbar_progress.h"

#include <algorithm>
#include <map>

#include "platform/ui/desktop_services.h"

namespace vyx::platform::ui {

namespace {

struct Progress {
    std::int32_t state = 0;
    double value = 0;
};

std::map<Hwnd, Progress>& Windows() {
    static std::map<Hwnd, Progress> windows;
    return windows;
}

}  // namespace

void SetTaskbarProgressState(Hwnd h, std::int32_t state) {
    Progress& p = Windows()[h];
    p.state = state;
    Desktop().SetTaskbarProgress(h, p.value, state != 0);
}

void SetTaskbarProgressValue(Hwnd h, std::uint64_t completed, std::uint64_t total) {
    Progress& p = Windows()[h];
    p.value = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(completed) / static_cast<double>(total));
    if (p.state == 0) p.state = 2;
    Desktop().SetTaskbarProgress(h, p.value, true);
}

}  // namespace vyx::platform::ui
