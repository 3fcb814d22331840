// Message pumps, timers, painting and presentation.
#include <algorithm>

#include "platform/draw/update_lock.h"
#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {
// Turns pending work into calls: DoEvents runs pump tasks, posted messages, input, paints and due
// timers, then presents once, and RunUntil repeats it, waiting in between for the next timer or
// the deadline. Handlers may pump again, post, or change timers and tasks in mid-walk, so the
// loops work from copies or look entries up again. Tick counts wrap at 2^32, so times are compared
// by signed difference: now 5 and due 0xFFFFFFFB differ by 10, so the time is reached. This holds
// for times less than 2^31 ms apart.
bool Reached(std::uint32_t now, std::uint32_t due) { return static_cast<std::int32_t>(now - due) >= 0; }
// Bounds a pump whose handlers post a new message in each pass, which could otherwise keep
// DoEvents from reaching Present.
constexpr int kMaxPasses = 32;
}  // namespace

std::uintptr_t WindowSystem::SetTimer(Hwnd h, std::uintptr_t id, std::uint32_t intervalMs, TimerProc proc) {
    Impl& I = *impl_;
    if (h != 0 && !IsWindow(h)) return 0;
    if (h == 0) {
        bool known = id != 0 && std::any_of(I.timers.begin(), I.timers.end(),
                                            [&](const TimerEntry& t) { return t.hwnd == 0 && t.id == id; });
        // A thread timer with an unknown id gets a fresh one, so the caller must keep the returned
        // id; a known id restarts its timer.
        if (!known) id = I.nextThreadTimer++;
    }
    std::uint32_t due = I.host.TickCount() + intervalMs;
    for (auto& t : I.timers)
        if (t.hwnd == h && t.id == id) {
            t.interval = intervalMs;
            t.due = due;
            t.proc = std::move(proc);
            return id ? id : 1;
        }
    I.timers.push_back({h, id, intervalMs, due, std::move(proc)});
    // Zero reports failure, so a window timer with id 0 returns 1, yet it is stored, and must be
    // killed, under 0.
    return id ? id : 1;
}

bool WindowSystem::KillTimer(Hwnd h, std::uintptr_t id) {
    auto& ts = impl_->timers;
    auto before = ts.size();
    std::erase_if(ts, [&](const TimerEntry& t) { return t.hwnd == h && t.id == id; });
    return ts.size() != before;
}

std::optional<std::uint32_t> WindowSystem::NextTimerDue() const {
    std::optional<std::uint32_t> best;
    std::uint32_t now = impl_->host.TickCount();
    for (auto& t : impl_->timers) {
        if (t.interval == 0) continue;
        // Distances from now are compared, not raw ticks. At now 0xFFFFFFF0, a due of 0xFFFFFFF8
        // is 8 away and 0x10 is 32 away, so the first wins although its number is larger.
        if (!best || static_cast<std::int32_t>((t.due - now) - (*best - now)) < 0) best = t.due;
    }
    return best;
}

bool WindowSystem::Impl::FireTimers() {
    std::uint32_t now = host.TickCount();
    std::vector<std::pair<Hwnd, std::uintptr_t>> due;
    for (auto& t : timers)
        if (t.interval > 0 && Reached(now, t.due)) due.emplace_back(t.hwnd, t.id);
    for (auto& [h, id] : due) {
        auto it = std::find_if(timers.begin(), timers.end(),
                               [&](const TimerEntry& t) { return t.hwnd == h && t.id == id; });
        // An earlier tick may have killed or restarted this timer. Missed ticks are not made up:
        // interval 100, due 1000 and now 1350 fire once, then at 1450.
        if (it == timers.end() || it->interval == 0 || !Reached(now, it->due)) continue;
        // Next tick one interval from now; a SetTimer inside the tick replaces this.
        it->due = now + it->interval;
        // Copied, because the procedure may kill its own timer and so erase the entry that holds
        // it.
        TimerProc proc = it->proc;
        if (proc) {
            try {
                ++callDepth;
                proc(h, WM_TIMER, id, now);
            } catch (...) {
            }
            // Reached after a throw too, so callDepth stays balanced.
            --callDepth;
        } else if (h) {
            self->SendMessage(h, WM_TIMER, id, 0);
        }
    }
    return !due.empty();
}

void WindowSystem::Impl::Dispatch(const PostedMessage& pm) {
    if (pm.hwnd == 0) return;  // thread messages have no procedure to go to
    self->SendMessage(pm.hwnd, pm.msg, pm.wParam, pm.lParam);
}

bool WindowSystem::Impl::DrainPosted() {
    // Only what is queued now: a handler that posts again waits for the next pass.
    std::size_t n = posted.size();
    bool did = false;
    // A handler that pumps may already have taken some of the n messages, hence the second
    // condition.
    for (std::size_t i = 0; i < n && !posted.empty(); ++i) {
        PostedMessage pm = posted.front();
        // Removed before dispatch, so a nested pump cannot deliver the same message again.
        posted.pop_front();
        Dispatch(pm);
        did = true;
    }
    return did;
}

// The window under the drawing lock (LockWindowUpdate) and its children
// keep their paints and their presentation until the lock is freed; the
// paints they collected meanwhile then run once.
bool WindowSystem::Impl::HeldByUpdateLock(Hwnd h) const {
    const auto locked = static_cast<Hwnd>(draw::LockedWindow());
    if (locked == 0) return false;
    for (Hwnd at = h; at != 0;) {
        if (at == locked) return true;
        const Window* w = Get(at);
        if (!w) return false;
        at = w->parent;
    }
    return false;
}

bool WindowSystem::Impl::PaintPending() {
    std::vector<Hwnd> dirty;
    for (auto it = dirtyWindows.begin(); it != dirtyWindows.end();) {
        const Hwnd h = *it;
        if (!self->IsVisible(h)) {
            parkedDirty.insert(h);
            it = dirtyWindows.erase(it);
            continue;
        }
        // Locked windows stay in the set but do not count as work, so DoEvents can stop its passes
        // while the lock lasts.
        if (!HeldByUpdateLock(h)) dirty.push_back(h);
        ++it;
    }
    for (Hwnd h : dirty) self->UpdateWindow(h);
    return !dirty.empty();
}

// Whether the locked window lies inside top-level window `top`.
bool WindowSystem::Impl::HeldByUpdateLockInside(Hwnd top, Hwnd locked) const {
    for (Hwnd at = locked; at != 0;) {
        if (at == top) return true;
        const Window* w = Get(at);
        if (!w) return false;
        at = w->parent;
    }
    return false;
}

std::uint32_t WindowSystem::AddPumpTask(std::function<void()> task) {
    std::uint32_t id = impl_->nextPumpTask++;
    // Shared ownership keeps a task's function alive in RunPumpTasks' copy while the task removes
    // itself.
    impl_->pumpTasks.emplace_back(id, std::make_shared<std::function<void()>>(std::move(task)));
    return id;
}

bool WindowSystem::PumpTasksRegistered() const { return !impl_->pumpTasks.empty(); }

void WindowSystem::RemovePumpTask(std::uint32_t id) {
    for (auto& [tid, fn] : impl_->pumpTasks)
        if (tid == id) fn.reset();
    std::erase_if(impl_->pumpTasks, [](auto& t) { return !t.second; });
}

void WindowSystem::Impl::RunPumpTasks() {
    // A copy of the list: tasks may add or remove tasks while they run.
    auto tasks = pumpTasks;
    for (auto& [id, fn] : tasks) {
        // An earlier task may have removed this one; tasks added meanwhile wait for the next pump.
        bool live = std::any_of(pumpTasks.begin(), pumpTasks.end(), [&](auto& t) { return t.first == id; });
        if (!live || !fn) continue;
        try {
            (*fn)();
        } catch (...) {
        }
    }
}

void WindowSystem::DoEvents() {
    Impl& I = *impl_;
    ++I.pumpDepth;
    try {
        I.host.OnPump();
        I.RunPumpTasks();
        // The host's own look at the descriptors, a moment ago, may do.
        if (!std::all_of(I.watches.begin(), I.watches.end(),
                         [&](const DescriptorWatch& w) { return I.host.WatchedSeenIdle(w.fd, w.events); }))
            I.PollDescriptors();
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            bool did = I.DrainPosted();
            while (auto e = I.host.NextInput()) {
                I.ProcessInput(*e);
                I.DrainPosted();
                did = true;
            }
            if (I.PaintPending()) did = true;
            // Timers fire in the first pass only, so a short interval cannot keep the pump busy.
            if (pass == 0 && I.FireTimers()) did = true;
            if (!did) break;
        }
        I.Present();
    } catch (...) {
    }
    // Stands outside the try, so the depth is restored after an exception, before deferred work is
    // considered.
    --I.pumpDepth;
    I.FlushDeferredIfIdle();
}

int WindowSystem::PumpDepth() const { return impl_->pumpDepth; }

void WindowSystem::RunFor(std::uint32_t ms) {
    std::uint32_t end = impl_->host.TickCount() + ms;
    RunUntil([] { return false; }, ms);
    // RunUntil returns early once quit is posted; the rest of the time is then waited out here.
    if (!Reached(impl_->host.TickCount(), end)) impl_->host.WaitUntil(end);
}

bool WindowSystem::RunUntil(const std::function<bool()>& done, std::uint32_t maxMs) {
    Host& host = impl_->host;
    std::uint32_t end = host.TickCount() + maxMs;
    for (;;) {
        DoEvents();
        if (done()) return true;
        if (impl_->quit) return false;
        std::uint32_t now = host.TickCount();
        if (Reached(now, end)) return false;
        std::optional<std::uint32_t> next = NextTimerDue();
        std::uint32_t until = end;
        // Wakes for a timer due before the end, and an overdue one means no wait: due 900 at now
        // 1000 gives 1000.
        if (next && static_cast<std::int32_t>(*next - end) < 0) until = Reached(now, *next) ? now : *next;
        host.WaitUntil(until);
    }
}

}  // namespace vyx::platform::ui
