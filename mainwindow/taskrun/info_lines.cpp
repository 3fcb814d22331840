// The info list's lines: one routine adds them, keeps the list at 1001 lines
// at most, stamps the time and shows the newest.
#include <cstdio>

#include "mainwindow/taskrun/task_run.h"
#include "platform/ui/window_system.h"

namespace vyx::taskrun {

namespace {
// The list is cleared when it holds more than this many lines before an add.
constexpr std::int32_t kInfoLineLimit = 1000;
}  // namespace

std::tm TaskRun::LocalTimeNow() const {
    if (LocalTime) return LocalTime();
    std::tm now{};
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
    return now;
}

std::string TaskRun::TimeOfDayText() const {
    const std::tm now = LocalTimeNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    return text;
}

void TaskRun::Pump() {
    if (PumpMessages) {
        PumpMessages();
    } else if (auto* sys = platform::ui::WindowSystem::Current()) {
        sys->DoEvents();
    }
}

void TaskRun::AddInfo(const std::string& StatusText, const std::string& SubText, std::int32_t ForeColor,
                      const std::string& ListKey, bool ShowInStatusBar) {
    try {
        if (ShowInStatusBar) window_.StatusBar().SetCaption("  " + StatusText);
    } catch (...) {
    }
    try {
        info_.SetRefresh(false);
        if (info_.ListCount() > kInfoLineLimit) info_.Clear();
        controls::AddItemArgs line;
        line.ListKey = ListKey;
        line.Text = StatusText;
        line.TextComment = SubText.empty() ? TimeOfDayText() : SubText;
        line.ShowTextComment = true;
        line.ForeColor = ForeColor;
        info_.AddItem(line);
        info_.SetListIndex(info_.ListCount() - 1);
    } catch (...) {
    }
    try {
        info_.SetRefresh(true);
        Pump();
    } catch (...) {
    }
}

}  // namespace vyx::taskrun
