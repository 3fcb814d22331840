// The progress timer: while a tool runs, reports elapsed, remaining and total
// time and the current and estimated output size. It is a timer on the
// engine's window, whose ticks reach the engine through its hook on that
// window; an engine without a window checks a clock wherever it lets window
// messages run. Either way the reports come on the job's thread.
#include <algorithm>

#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"
#include "engine/progress_timer.h"
#include "engine/size_texts.h"
#include "engine/subtitles/time_text.h"
#include "platform/process/child_process.h"
#include "platform/ui/window_system.h"

namespace vyx::engine {

namespace ui = platform::ui;

// Elapsed milliseconds between two clock times of one day, across midnight.
double ElapsedMsOfDay(double startMs, double nowMs) {
    return nowMs >= startMs ? nowMs - startMs : 86400000.0 - startMs + nowMs;
}

// The remaining/total text and, when the output exists, its size and the estimate.
std::string RemainderText(double elapsedMs, double value, double max, const std::string& output) {
    const double total = elapsedMs / value * max;
    const double remaining = elapsedMs / value * max - elapsedMs;
    std::string text = subtitles::MSecsToTime(remaining, subtitles::TimeTextStyle::Clock) + "/" +
                       subtitles::MSecsToTime(total, subtitles::TimeTextStyle::Clock);
    if (const auto bytes = output.empty() ? std::nullopt : engine::ExistingFileSize(output)) {
        const double size = static_cast<double>(*bytes);
        text += ", " + FormatByteSize(size, true) + "/" + FormatByteSize(max * (size / value), true);
    }
    return text;
}

void FFmpegX::EnableProgressTimer(bool on) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (sys && WindowHooked() && sys->IsWindow(timerWindow_)) {
        timerOn_ = false;
        if (on) {
            // An interval of 0 or less never fires.
            const auto period = static_cast<std::uint32_t>(std::max<std::int32_t>(s_.StatusRefreshInterval, 0));
            sys->SetTimer(timerWindow_, timerId_, period);
        } else {
            sys->KillTimer(timerWindow_, timerId_);
        }
        return;
    }
    timerOn_ = on;
    if (on) timerDue_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_.StatusRefreshInterval);
}

void FFmpegX::PollProgressTimer() {
    // An interval of 0 or less never fires.
    if (!timerOn_ || inTick_ || s_.StatusRefreshInterval <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < timerDue_) return;
    timerDue_ = now + std::chrono::milliseconds(s_.StatusRefreshInterval);
    inTick_ = true;
    try {
        ProgressTimerTick();
    } catch (...) {
    }
    inTick_ = false;
}

std::chrono::milliseconds FFmpegX::GatherWait() const {
    // Windows (or a host's pump) to keep alive: a look every few moments.
    constexpr std::chrono::milliseconds kWindowWait{50};
    if (ui::WindowSystem::Current() || pump_) return kWindowWait;
    return ReportWait();
}

std::chrono::milliseconds FFmpegX::ReportWait() const {
    // Without them the output gathers in the pipe, and the tool's end cuts
    // the wait short: each wake-up costs the job more than all it does with
    // the text. With no one to hear the reports or the console text, the job
    // looks only as often as the pipe's room asks (a chatty tool's couple of
    // seconds); the statuses of the lines come when it does.
    constexpr std::chrono::milliseconds kUnheardWait{2000};
    if (ProgressChange.HandlerCount() == 0 && PipeChange.HandlerCount() == 0) return kUnheardWait;
    // Otherwise the output is wanted by the next progress report and no sooner.
    constexpr std::chrono::milliseconds kQuietWait{500};
    if (!timerOn_ || s_.StatusRefreshInterval <= 0) return kQuietWait;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(timerDue_ - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(1));
}

// ---- the window-message hook

std::int32_t FFmpegX::AttachSubclass(ui::Hwnd h) { return subclass_.AttachSubclass(h); }

void FFmpegX::AddSubclassMessage(ui::Hwnd h, ui::MessageId m, std::int32_t when) {
    subclass_.AddSubclassMessage(h, m, when);
}

void FFmpegX::DetachAllSubclasses() {
    subclass_.DetachAllSubclasses();
    timerWindow_ = 0;
}

void FFmpegX::zSubclass_Proc(bool bBefore, bool&, ui::LResult&, ui::Hwnd, ui::MessageId uMsg, ui::WParam,
                             ui::LParam) {
    if (bBefore || uMsg != ui::WM_TIMER || inTick_) return;
    inTick_ = true;
    try {
        ProgressTimerTick();
    } catch (...) {
    }
    inTick_ = false;
}

void FFmpegX::ProgressTimerTick() {
    // A chunk in hand (the parser's pump) or one parsed since the last
    // report: the figures are the latest the parser set.
    const bool figures = !consoleChunk_.empty() || figuresSinceTick_;
    if (figures && (s_.Value > 0 || fpsSpeed_ > 0)) {
        figuresSinceTick_ = false;
        const double start = subtitles::TimeToMSecs(s_.StartTime + ",000", ",");
        const double elapsed = ElapsedMsOfDay(start, modMain::MillisecondsOfDay());
        // With no position yet no estimate can be made: the text stays.
        if (s_.Max > 0 && s_.Value > 0)
            s_.RemainderInfo = RemainderText(elapsed, s_.Value, s_.Max, s_.OutputFileName);
        ProgressChange(vb::CLng(s_.Value), vb::CLng(s_.Max), fpsSpeed_, s_.RemainderInfo, s_.OutputInfo,
                       !pipeOk_);
    }
    DoEvents();
}

}  // namespace vyx::engine
