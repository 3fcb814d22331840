/*
 * Gives tests control of time, input and screen. Injected events wait in a queue that NextInput
 * empties in order, a wait moves the clock instead of sleeping, and OnPump counts pumps and runs
 * the functions booked for that count. Present keeps a record of the call and paints the changed
 * parts into a stored picture of the window.
 */
#include "platform/ui/headless_host.h"

namespace vyx::platform::ui {

HeadlessHost::HeadlessHost() = default;

void HeadlessHost::MoveMouse(int x, int y) {
    // The position changes at once, before the event is delivered; later Press, Release and Wheel
    // calls use it.
    lastMouse_ = {x, y};
    Inject({.kind = InputEvent::Kind::MouseMove, .pt = lastMouse_});
}

void HeadlessHost::Press(MouseButton b) {
    Inject({.kind = InputEvent::Kind::ButtonDown, .pt = lastMouse_, .button = b});
}

void HeadlessHost::Release(MouseButton b) {
    Inject({.kind = InputEvent::Kind::ButtonUp, .pt = lastMouse_, .button = b});
}

void HeadlessHost::Click(int x, int y, MouseButton b) {
    MoveMouse(x, y);
    Press(b);
    Release(b);
}

void HeadlessHost::Wheel(int delta) {
    Inject({.kind = InputEvent::Kind::Wheel, .pt = lastMouse_, .wheelDelta = delta});
}

void HeadlessHost::KeyDown(int vk) { Inject({.kind = InputEvent::Kind::KeyDown, .pt = {}, .key = vk}); }

void HeadlessHost::KeyUp(int vk) { Inject({.kind = InputEvent::Kind::KeyUp, .pt = {}, .key = vk}); }

void HeadlessHost::Char(int code) { Inject({.kind = InputEvent::Kind::Char, .pt = {}, .key = code}); }

void HeadlessHost::DropFiles(std::vector<std::string> files, int x, int y) {
    // The drop carries its own point and leaves lastMouse_ alone.
    Inject({.kind = InputEvent::Kind::DropFiles, .pt = {x, y}, .files = std::move(files)});
}

std::optional<InputEvent> HeadlessHost::NextInput() {
    if (input_.empty()) return std::nullopt;
    InputEvent e = std::move(input_.front());
    input_.pop_front();
    return e;
}

void HeadlessHost::WaitUntil(std::uint32_t tick) {
    ++waits_;
    // The clock never goes back: at 1000, a wait until 900 leaves it at 1000 but still counts.
    MoveClockTo(tick);
}

void HeadlessHost::OnPump() {
    ++pumps_;
    auto range = atPump_.equal_range(pumps_);
    // The functions are moved out before the first one runs, so they can call AtPump or pump again
    // while atPump_ is not being walked.
    std::vector<std::function<void()>> run;
    for (auto it = range.first; it != range.second; ++it) run.push_back(std::move(it->second));
    atPump_.erase(range.first, range.second);
    for (auto& fn : run) fn();
}

void HeadlessHost::Present(Hwnd h, const std::vector<PresentedPart>& parts, const Rect& screenRect, std::uint8_t) {
    PresentRecord rec{h, {}, screenRect};
    // A new or resized window starts from a blank picture; otherwise the parts go over what was
    // there.
    Surface& shown = shown_[h];
    if (shown.Width() != screenRect.Width() || shown.Height() != screenRect.Height())
        shown = Surface(screenRect.Width(), screenRect.Height(), 0);
    for (const PresentedPart& p : parts) {
        rec.parts.push_back(p.area);
        shown.Blit(p.pixels, p.area.left, p.area.top);
    }
    presented_.push_back(std::move(rec));
}

const Surface& HeadlessHost::Shown(Hwnd h) const {
    // A shared empty surface gives the reference something to bind to without adding a map entry.
    static const Surface none;
    auto it = shown_.find(h);
    return it == shown_.end() ? none : it->second;
}

void HeadlessHost::AtPump(int n, std::function<void()> fn) {
    if (n < 1 || !fn) return;
    // After 5 pumps, n = 1 books pump 6; an n below 1 would name a pump already past.
    atPump_.emplace(pumps_ + n, std::move(fn));
}

}  // namespace vyx::platform::ui
