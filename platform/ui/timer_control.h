// The timer control that controls carry as a constituent: Enabled, Interval
// and the Timer event, over a window timer of its owner window (a thread
// timer when the owner is 0). Ticks come only while messages are pumped.
// Interval 0: enabled but never fires. Setting Interval or Enabled while
// enabled restarts the count, so a change inside a tick applies from the next
// one. A handler may destroy the control: the tick ends there.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/event.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class TimerControl {
public:
    TimerControl();
    ~TimerControl();
    TimerControl(const TimerControl&) = delete;
    TimerControl& operator=(const TimerControl&) = delete;

    // The window whose timer drives the ticks; a running timer moves to it.
    void SetOwner(Hwnd owner);
    Hwnd Owner() const { return owner_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms);

    Event<> Timer;

private:
    void Start();
    void Stop();

    Hwnd owner_ = 0;
    bool enabled_ = false;
    std::uint32_t interval_ = 0;
    std::uintptr_t id_ = 0;       // the window timer's id; 0 while none runs
    Hwnd runningOn_ = 0;
    std::uintptr_t windowId_ = 0;  // the id it uses on an owner window
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui
