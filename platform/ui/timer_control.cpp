/*
 * Runs a window-system timer while enabled and raises Timer on its ticks. Changes of owner,
 * interval or enabling go through Stop() and Start(), so a control has one timer at a time, and
 * `id_` with `runningOn_` says which one to kill.
 */
#include "platform/ui/timer_control.h"

namespace vyx::platform::ui {

namespace {
// Ids of their own, far from the ids controls give their window timers.
std::uintptr_t g_nextId = 0x7E000000u;
}  // namespace

TimerControl::TimerControl() : windowId_(g_nextId++) {}

TimerControl::~TimerControl() {
    *alive_ = false;
    Stop();
}

void TimerControl::SetOwner(Hwnd owner) {
    if (owner == owner_) return;
    Stop();
    owner_ = owner;
    if (enabled_) Start();
}

void TimerControl::SetEnabled(bool v) {
    enabled_ = v;
    if (v) Start();
    else Stop();
}

void TimerControl::SetInterval(std::uint32_t ms) {
    interval_ = ms;
    if (enabled_) Start();
}

void TimerControl::Start() {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return;
    Stop();
    // A tick can arrive after the control has gone, so it tests this flag before touching `this`.
    // Nothing after Timer() uses a member, because a handler may have destroyed the control.
    std::weak_ptr<bool> alive = alive_;
    const std::uintptr_t want = owner_ ? windowId_ : 0;
    id_ = sys->SetTimer(owner_, want, interval_, [this, alive](Hwnd, MessageId, std::uintptr_t, std::uint32_t) {
        auto a = alive.lock();
        if (!a || !*a || !enabled_) return;
        try {
            Timer();
        } catch (...) {
        }
    });
    runningOn_ = owner_;
    // A refused timer leaves `enabled_` set, so the next SetInterval() tries again.
    if (id_ == 0) runningOn_ = 0;
}

void TimerControl::Stop() {
    if (id_ == 0) return;
    if (WindowSystem* sys = WindowSystem::Current()) sys->KillTimer(runningOn_, id_);
    id_ = 0;
    runningOn_ = 0;
}

}  // namespace vyx::platform::ui
