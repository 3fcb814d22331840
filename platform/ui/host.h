// What the window layer needs of the desktop it runs on: a clock, the screen,
// a source of input, a way to wait, and somewhere to show top-level windows.
// HeadlessHost implements it for tests; a GTK host implements it for the
// real desktop. Dialogs, menus and the clipboard are further host services
// added next to these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/surface.h"
#include "platform/ui/types.h"

namespace vyx::platform::ui {

enum class MouseButton { Left, Right, Middle };

// One piece of user input, in screen pixels.
struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char, DropFiles };
    Kind kind = Kind::MouseMove;
    Point pt;                          // mouse events and drops: screen position
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0;                // signed, multiples of WHEEL_DELTA forward
    int key = 0;                       // virtual key (KeyDown/KeyUp) or character code (Char)
    std::vector<std::string> files{};  // DropFiles
};

// A changed part of a top-level window: where it lies (window pixels) and
// its composed pixels, `area`'s size.
struct PresentedPart {
    Rect area;
    Surface pixels;
};

// What the desktop is told of a top-level window's frame: the sizes the
// window takes and the title-bar commands it offers.
struct DesktopFrame {
    Size minSize;
    Size maxSize;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    friend bool operator==(const DesktopFrame&, const DesktopFrame&) = default;
};

// The frame of a window of `style` and `size` whose size query answered
// `limits`. A captioned window without a sizing border keeps its size and
// offers no maximise; without a minimise box or a system menu it offers no
// minimise or close.
DesktopFrame FrameFor(const MinMaxInfo& limits, std::uint32_t style, Size size);

struct Monitor {
    Rect bounds;
    Rect workArea;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

class Host {
public:
    virtual ~Host() = default;

    // Milliseconds since some start, wrapping like the platform's tick count.
    virtual std::uint32_t TickCount() = 0;
    // The time between two pictures the screen shows (a 60 Hz display's):
    // an animation that steps faster draws only the steps that reach it.
    virtual std::uint32_t FrameIntervalMs() { return 16; }

    virtual Size ScreenSize() = 0;
    // The screen less task bars and panels, in screen pixels.
    virtual Rect WorkArea() = 0;
    // Every monitor: its bounds and its work area, in screen pixels. One
    // screen unless the host knows better.
    virtual std::vector<Monitor> Monitors() {
        const Size s = ScreenSize();
        return {Monitor{Rect::FromSize(0, 0, s.cx, s.cy), WorkArea()}};
    }
    virtual float TwipsPerPixelX() = 0;
    virtual float TwipsPerPixelY() = 0;

    // The next piece of input, if one is waiting.
    virtual std::optional<InputEvent> NextInput() = 0;
    // Wait until input arrives or the clock reaches `tick`. A host that
    // cannot wait (headless) moves its clock to `tick` and returns.
    virtual void WaitUntil(std::uint32_t tick) = 0;
    // Pause the thread until the clock reaches `tick` without taking input
    // (the platform's Sleep): what arrives meanwhile waits for the next
    // pump. Waiting for input would cost a look at the desktop's queue for
    // each pause of an animation.
    virtual void SleepUntil(std::uint32_t tick) { WaitUntil(tick); }
    // Wait up to `timeoutMs` for input inside a modal loop; false when none
    // came (a headless host never waits).
    virtual bool WaitForInput(std::uint32_t /*timeoutMs*/) { return false; }
    // The desktop's own move or size drag of a shown top-level window (its
    // window manager's, whose configure events reach the window as the move
    // and size messages), started while the left button is held; it ends
    // with WM_EXITSIZEMOVE once the button is up. False: the host has none
    // and the layer reads the pointer itself. DesktopDragRunning: not ended.
    virtual bool BeginDesktopDrag(Hwnd h, bool sizing) = 0;
    virtual bool DesktopDragRunning(Hwnd h) = 0;
    // As WaitUntil, and also back once descriptor `fd` reports one of the
    // poll() `events` (0: its hang-up). False when this host cannot wait on a
    // descriptor: it has not waited, and the caller waits its own way.
    virtual bool WaitUntilOrReady(int /*fd*/, short /*events*/, std::uint32_t /*tick*/) { return false; }
    // From now on a wait of this host also ends once `fd` reports one of the
    // poll() `events` or its hang-up; after it did, only until the pump that
    // follows, which calls this again to watch on. A headless host never
    // waits: its pumps look at the descriptors each time.
    virtual void WatchDescriptor(int fd, short events) = 0;
    virtual void UnwatchDescriptor(int fd) = 0;
    // Called once at the start of every message pump.
    virtual void OnPump() {}
    // Whether this pump's OnPump saw descriptor `fd` not reporting any of
    // the poll() `events` a moment ago, so the pump need not look again.
    virtual bool WatchedSeenIdle(int /*fd*/, short /*events*/) { return false; }
    // Thread-safe: another thread (a media library's callbacks) asks that a
    // waiting pump return soon, so that pump tasks run. A headless host never
    // waits, so it has nothing to do.
    virtual void Wake() {}

    // Top-level windows: shown, hidden, destroyed, and their composed pixels.
    // A present hands over only the parts that changed since the last one
    // (the whole window when it is new or has a new size); no parts: only
    // its text, place or alpha changed.
    virtual bool WantsPresentation() { return false; }
    virtual void Present(Hwnd, const std::vector<PresentedPart>& /*parts*/, const Rect& /*screenRect*/,
                         std::uint8_t /*alpha*/) {}
    // A visible top-level window's frame, whenever it may have changed (shown,
    // sized, a new style, SWP_FRAMECHANGED) and differs from the last one told.
    virtual void FrameChanged(Hwnd, const DesktopFrame&) = 0;
    virtual void WindowHidden(Hwnd) {}
    virtual void WindowDestroyed(Hwnd) {}
    virtual void CursorChanged(int /*cursorId*/) {}
};

}  // namespace vyx::platform::ui
