// The count-down timer, the tooltip and the process priority of the button.
#include <algorithm>

#include "controls/button/button_rows.h"
#include "platform/process/priority.h"
#include "platform/runtime/vb.h"
#include "platform/ui/tooltip_window.h"

namespace vyx::controls {

namespace ui = platform::ui;

// EnableButtonTimer raises events whose handlers may destroy this button. The local copy of alive_
// outlives it, so the flag can still be read before Mark touches a member.
void ctlButton::SetTimerEnabled(bool v) {
    TimerEnabled_ = v;
    std::shared_ptr<bool> alive = alive_;
    EnableButtonTimer(v);
    if (*alive) Mark(ButtonProp::TimerEnabled);
}

// A running timer is stopped and started again, so the new type counts from 0 and the host sees
// TimerTerminated, then TimerInitailized. Stopping clears TimerEnabled_, which is why the restart
// goes through SetTimerEnabled. Setting the same type only marks the property.
void ctlButton::SetTimerType(std::int32_t v) {
    std::shared_ptr<bool> alive = alive_;
    if (v != TimerType_) {
        TimerType_ = v;
        if (timerRunning_) {
            EnableButtonTimer(false);
            if (!*alive) return;
            SetTimerEnabled(true);
            if (!*alive) return;
        }
    }
    Mark(ButtonProp::TimerType);
}

// Starting a running timer does nothing, while stopping raises TimerTerminated even when none was
// running. timerRunning_ changes only after the event, so a handler still sees the old state. A
// negative interval is raised to 0, as the unsigned cast would turn -1 into a wait of weeks.
void ctlButton::EnableButtonTimer(bool Start) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (Start) {
        if (timerRunning_) return;
        // The ticks come as WM_TIMER through the hook; without it none comes.
        if (sys && Hooked())
            sys->SetTimer(hWnd(), static_cast<std::uintptr_t>(TimerId_),
                          static_cast<std::uint32_t>(std::max(0, TimerInterval_)));
        std::shared_ptr<bool> alive = alive_;
        if (!Raise(TimerInitailized)) return;
        timerRunning_ = true;
        return;
    }
    // Cleared here as well as in the setter, so a count that runs out by itself also leaves the
    // property False.
    TimerEnabled_ = false;
    if (sys && hWnd()) sys->KillTimer(hWnd(), static_cast<std::uintptr_t>(TimerId_));
    timerCount_ = 0;
    if (!Raise(TimerTerminated)) return;
    timerRunning_ = false;
}

// The count grows by 1.6 times the interval at each tick, and the end is noticed one tick late.
// With an interval of 100 and a duration of 1000 it goes 160, 320 and so on to 960; the seventh
// tick makes 1120 and reports nothing, and the eighth stops the timer.
void ctlButton::OnTimerTick() {
    if (!TimerEnabled_) return;
    if (timerCount_ >= TimerDuration_) {
        EnableButtonTimer(false);
        return;
    }
    if (TimerType_ != 0 && TimerType_ != 1) return;
    timerCount_ = vb::CLng(static_cast<double>(timerCount_) + 16.0 / 10.0 * TimerInterval_);
    if (timerCount_ > TimerDuration_) return;
    if (TimerType_ == 0) {
        // The handler gets a reference to this local, not to the member, so its write stays valid
        // even if it destroys the button. The value is taken over only when the button lives, and
        // lets the host lengthen or shorten the run.
        std::int32_t nTime = timerCount_;
        std::shared_ptr<bool> alive = alive_;
        if (!Raise(TimerElapsed, nTime)) return;
        // The handler's nTime is the count.
        timerCount_ = nTime;
        RaiseStatus("Timer: " + std::to_string(timerCount_));
    } else {
        // A copy: the handler cannot change the count.
        if (!Raise(TimerRemaining, TimerDuration_ - timerCount_)) return;
        RaiseStatus("Timer: " + std::to_string(TimerDuration_ - timerCount_));
    }
}

void ctlButton::ShowButtonTooltip() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !Enabled_ || Status_ == 2) return;
    // The old tooltip goes first, so a failed Create leaves none rather than one with outdated
    // text.
    tooltip_.reset();
    ui::TooltipParams p;
    p.tool = hWnd();
    p.toolRect = sys->ClientRect(hWnd());
    p.style = ui::TTS_ALWAYSTIP | ui::TTS_NOPREFIX | (TooltipType_ == 1 ? ui::TTS_BALLOON : 0);
    p.exStyle = TooltipRightToLeft_ ? ui::WS_EX_LAYOUTRTL : 0;
    p.toolFlags = ui::TTF_IDISHWND | ui::TTF_SUBCLASS | (TooltipCentered_ ? ui::TTF_CENTERTIP : 0);
    p.text = Tooltip_;
    auto tip = std::make_unique<ui::TooltipWindow>();
    if (!tip->Create(std::move(p))) return;
    if (!TooltipTitle_.empty() || ToolTipIcon_ != 0) tip->SetTitle(ToolTipIcon_, TooltipTitle_);
    tip->SetMaxTipWidth(240);
    tooltip_ = std::move(tip);
}

const ui::TooltipWindow* ctlButton::TooltipWindow() const { return tooltip_.get(); }

void ctlButton::SetThreadPriority(std::int32_t v) {
    // The priority class belongs to the whole process, so the last button to set it decides for
    // all threads.
    ThreadPriority_ = v;
    // A number that names no class is kept and changes nothing.
    if (auto c = platform::process::PriorityFromNumber(static_cast<std::uint32_t>(v)))
        platform::process::SetOwnPriorityClass(*c);
    Mark(ButtonProp::ThreadPriority);
}

}  // namespace vyx::controls
