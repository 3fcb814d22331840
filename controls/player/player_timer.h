#pragma once
// A timer of the control's window with the Enabled and Interval of a timer
// control: an interval set inside a tick applies from the next tick on, and
// interval 0 keeps it enabled without firing.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/window_system.h"

namespace vyx::controls::player {

class PlayerTimer {
public:
    PlayerTimer(std::uintptr_t id, std::function<void()> tick) : id_(id), tick_(std::move(tick)) {}
    ~PlayerTimer() {
        *alive_ = false;
        Kill();
    }
    PlayerTimer(const PlayerTimer&) = delete;
    PlayerTimer& operator=(const PlayerTimer&) = delete;

    void SetWindow(platform::ui::Hwnd h) {
        if (h == hwnd_) return;
        Kill();
        hwnd_ = h;
        Arm();
    }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        if (on == enabled_) return;
        enabled_ = on;
        if (on) Arm();
        else Kill();
    }
    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t ms) {
        if (ms == interval_) return;
        interval_ = ms;
        if (enabled_ && !inTick_) Arm();
        else if (inTick_) rearm_ = true;
    }

private:
    void Arm() {
        auto* sys = platform::ui::WindowSystem::Current();
        if (!enabled_ || !sys || !sys->IsWindow(hwnd_)) return;
        armed_ = true;
        sys->SetTimer(hwnd_, id_, interval_, [this](platform::ui::Hwnd, platform::ui::MessageId, std::uintptr_t,
                                                    std::uint32_t) { Fire(); });
    }
    void Kill() {
        auto* sys = platform::ui::WindowSystem::Current();
        if (armed_ && sys) sys->KillTimer(hwnd_, id_);
        armed_ = false;
    }
    void Fire() {
        auto alive = alive_;  // a tick may destroy the timer's owner
        inTick_ = true;
        rearm_ = false;
        if (tick_) tick_();
        if (!*alive) return;
        inTick_ = false;
        if (enabled_ && rearm_) Arm();
    }

    std::uintptr_t id_;
    std::function<void()> tick_;
    platform::ui::Hwnd hwnd_ = 0;
    bool enabled_ = false;
    bool armed_ = false;
    bool inTick_ = false;
    bool rearm_ = false;
    std::uint32_t interval_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::controls::player
