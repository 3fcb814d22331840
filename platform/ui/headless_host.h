// The host that tests drive: a virtual clock, a virtual screen and work area,
// an injectable twips-per-pixel factor, queued input, and code run at the
// N-th message pump.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/host.h"

namespace vyx::platform::ui {

class HeadlessHost : public Host {
public:
    HeadlessHost();

    // ---- clock
    std::uint32_t TickCount() override { return clock_; }
    void SetTick(std::uint32_t tick) { clock_ = tick; }
    // Only moves the clock; pump (WindowSystem::DoEvents or RunFor) to deliver timers.
    void Advance(std::uint32_t ms) { clock_ += ms; }
    std::uint32_t FrameIntervalMs() override { return frameMs_; }
    void SetFrameInterval(std::uint32_t ms) { frameMs_ = ms; }

    // ---- desktop
    // No window manager: the layer reads the pointer for a move or size drag.
    bool BeginDesktopDrag(Hwnd, bool) override { return false; }
    bool DesktopDragRunning(Hwnd) override { return false; }
    // A headless host never waits: each pump looks at the watched descriptors.
    void WatchDescriptor(int, short) override {}
    void UnwatchDescriptor(int) override {}

    // ---- screen
    Size ScreenSize() override { return screen_; }
    Rect WorkArea() override { return workArea_; }
    float TwipsPerPixelX() override { return tppX_; }
    float TwipsPerPixelY() override { return tppY_; }
    void SetScreen(Size s) { screen_ = s; }
    void SetWorkArea(Rect r) { workArea_ = r; }
    // Injected monitors; none set: the one screen and its work area.
    std::vector<Monitor> Monitors() override { return monitors_.empty() ? Host::Monitors() : monitors_; }
    void SetMonitors(std::vector<Monitor> m) { monitors_ = std::move(m); }
    void SetTwipsPerPixel(float x, float y) { tppX_ = x; tppY_ = y; }

    // ---- injected input (screen pixels); delivered at the next pump
    void MoveMouse(int x, int y);
    void Press(MouseButton b = MouseButton::Left);
    void Release(MouseButton b = MouseButton::Left);
    void Click(int x, int y, MouseButton b = MouseButton::Left);  // move, press, release
    void Wheel(int delta);
    void KeyDown(int vk);
    void KeyUp(int vk);
    void Char(int code);
    void DropFiles(std::vector<std::string> files, int x, int y);
    void Inject(InputEvent e) { input_.push_back(std::move(e)); }
    bool InputPending() const { return !input_.empty(); }

    std::optional<InputEvent> NextInput() override;
    void WaitUntil(std::uint32_t tick) override;
    // A pause moves the clock as a wait does, but is no look for input.
    void SleepUntil(std::uint32_t tick) override { MoveClockTo(tick); }
    // How many waits for input there were (WaitUntil calls).
    int WaitCount() const { return waits_; }

    // ---- pumps
    void OnPump() override;
    int PumpCount() const { return pumps_; }
    // Run `fn` at the start of the n-th pump from now on (1 = the next pump).
    void AtPump(int n, std::function<void()> fn);

    // ---- presentation: off unless a test records it. Each present is kept
    // (the window, its changed parts in window pixels), and the host's own
    // picture of each window is updated from the parts as a screen would be.
    struct PresentRecord {
        Hwnd window = 0;
        std::vector<Rect> parts;
        Rect screenRect;
    };
    void RecordPresentation(bool on) { recording_ = on; }
    bool WantsPresentation() override { return recording_; }
    void Present(Hwnd h, const std::vector<PresentedPart>& parts, const Rect& screenRect,
                 std::uint8_t alpha) override;
    const std::vector<PresentRecord>& Presented() const { return presented_; }
    void ClearPresented() { presented_.clear(); }
    // What the screen shows of a top-level window (empty before its first present).
    const Surface& Shown(Hwnd h) const;

    // ---- what the layer told the host
    void WindowDestroyed(Hwnd h) override {
        destroyed_.push_back(h);
        shown_.erase(h);
        frames_.erase(h);
    }
    void CursorChanged(int id) override { cursor_ = id; }
    // What a window manager would have been told of a window's frame last
    // (nullptr before its first show).
    void FrameChanged(Hwnd h, const DesktopFrame& f) override { frames_[h] = f; }
    const DesktopFrame* Frame(Hwnd h) const {
        auto it = frames_.find(h);
        return it == frames_.end() ? nullptr : &it->second;
    }
    const std::vector<Hwnd>& DestroyedWindows() const { return destroyed_; }
    int Cursor() const { return cursor_; }

private:
    void MoveClockTo(std::uint32_t tick) {
        if (static_cast<std::int32_t>(tick - clock_) > 0) clock_ = tick;
    }

    std::uint32_t clock_ = 1000;
    int waits_ = 0;
    std::uint32_t frameMs_ = Host::FrameIntervalMs();
    Size screen_{1920, 1080};
    Rect workArea_{0, 0, 1920, 1040};
    std::vector<Monitor> monitors_;
    float tppX_ = 15.0f;
    float tppY_ = 15.0f;
    std::deque<InputEvent> input_;
    Point lastMouse_;
    int pumps_ = 0;
    std::multimap<int, std::function<void()>> atPump_;
    std::vector<Hwnd> destroyed_;
    int cursor_ = 0;
    bool recording_ = false;
    std::vector<PresentRecord> presented_;
    std::map<Hwnd, Surface> shown_;
    std::map<Hwnd, DesktopFrame> frames_;
};

}  // namespace vyx::platform::ui
