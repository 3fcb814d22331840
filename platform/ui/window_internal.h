// Internal state of the window system, shared by its implementation files.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

struct HookEntry {
    HookId id = 0;
    WindowHook fn;
    bool alive = true;
};

struct Window {
    Hwnd handle = 0;
    std::string className;
    std::uint32_t classStyle = 0;
    Pixel background = 0xFFF0F0F0u;
    WindowProc proc;
    std::vector<std::shared_ptr<HookEntry>> hooks;  // install order; last runs outermost
    int dispatchDepth = 0;
    Hwnd parent = 0;
    Hwnd owner = 0;
    std::vector<Hwnd> children;  // bottom of the z-order first
    Rect rect;                   // parent client, or screen for top-levels
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string text;
    std::vector<std::pair<std::string, std::intptr_t>> props;
    std::uint8_t alpha = 255;
    std::uint32_t colorKey = 0;
    std::uint32_t layeredFlags = 0;
    bool perPixelAlpha = false;
    std::optional<Region> region;
    WindowState state = WindowState::Normal;
    bool restoreToMaximized = false;
    Rect normalRect;
    Point minPos{-1, -1};
    Point maxPos{-1, -1};
    Surface surface;
    bool dirty = false;
    // Top-level windows: the parts (window pixels) changed since the host
    // last got them, whether anything (pixels or attributes) is due, and the
    // size the host last got (another size sends the whole window).
    std::vector<Rect> toPresent;
    bool presentDue = false;
    Size presentedSize{-1, -1};
    // Top-level windows: whether the frame is to be worked out again, and
    // what the host was last told of it.
    bool frameDue = true;
    std::optional<DesktopFrame> toldFrame;
    bool acceptFiles = false;
    bool destroying = false;
    KeyPreview keyPreview;  // top-level windows: sees key messages before the focus
    MenuAccessKeys menuKeys;  // top-level windows: Alt+letter for the menu bar
};

struct TimerEntry {
    Hwnd hwnd = 0;
    std::uintptr_t id = 0;
    std::uint32_t interval = 0;
    std::uint32_t due = 0;
    TimerProc proc;
};

// A descriptor the pumps look at (WatchDescriptor).
struct DescriptorWatch {
    std::uint32_t id = 0;
    int fd = -1;
    short events = 0;
    std::shared_ptr<std::function<void()>> ready;
};

struct PostedMessage {
    Hwnd hwnd;
    MessageId msg;
    WParam wParam;
    LParam lParam;
};

struct DropData {
    std::vector<std::string> files;
    Point pt;  // client coordinates of the target
};

struct WindowSystem::Impl {
    Impl(WindowSystem* s, Host& h) : self(s), host(h) {}
    WindowSystem* self;
    Host& host;
    WindowSystem* previousCurrent = nullptr;

    std::map<Hwnd, std::shared_ptr<Window>> windows;
    // The windows waiting for WM_PAINT: a pump looks at these, not at all.
    std::set<Hwnd> dirtyWindows;
    // Dirty windows a pump found hidden: they wait here, not looked at again
    // on every pump, until a window is shown or moved to another parent.
    std::set<Hwnd> parkedDirty;
    void SetDirty(Window& w, bool on) {
        w.dirty = on;
        parkedDirty.erase(w.handle);
        if (on) dirtyWindows.insert(w.handle);
        else dirtyWindows.erase(w.handle);
    }
    void UnparkDirty() {
        if (!parkedDirty.empty()) dirtyWindows.merge(parkedDirty);
    }
    Hwnd nextHandle = 0x10010;
    std::vector<Hwnd> topLevels;  // bottom of the z-order first
    std::map<std::string, WindowClass> classes;       // lower-case names
    std::map<std::string, MessageId> registered;      // lower-case names
    MessageId nextRegistered = kFirstRegisteredMessage;
    HookId nextHook = 1;

    std::deque<PostedMessage> posted;
    bool quit = false;
    int exitCode = 0;

    std::vector<TimerEntry> timers;
    std::uintptr_t nextThreadTimer = 0x7FF0;

    int pumpDepth = 0;
    int callDepth = 0;
    std::vector<std::function<void()>> deferred;
    std::vector<std::pair<std::uint32_t, std::shared_ptr<std::function<void()>>>> pumpTasks;
    std::uint32_t nextPumpTask = 1;
    void RunPumpTasks();
    std::vector<DescriptorWatch> watches;
    std::uint32_t nextWatch = 1;
    // Runs the handlers of the watched descriptors that are ready now.
    bool PollDescriptors();
    bool screenDirty = true;

    Hwnd capture = 0;
    Hwnd focus = 0;
    Hwnd active = 0;
    Point cursor{-1, -1};
    std::set<Hwnd> leaveTracked;
    bool keyDown[256] = {};
    bool keyToggled[256] = {};
    int cursorShape = IDC_ARROW;  // the shape asked for
    int hostCursor = IDC_ARROW;   // the shape the host shows
    void ShowCursorShape();

    // Double-click pairing.
    Hwnd lastDownWindow = 0;
    MouseButton lastDownButton = MouseButton::Left;
    std::uint32_t lastDownTime = 0;
    Point lastDownPt;
    bool lastDownValid = false;
    std::uint32_t doubleClickTime = 500;
    int doubleClickCx = 4;
    int doubleClickCy = 4;

    std::map<WParam, DropData> drops;
    WParam nextDrop = 0x5000;

    // ---- helpers shared by the implementation files
    Window* Get(Hwnd h) const {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<Window> Hold(Hwnd h) const {
        auto it = windows.find(h);
        return it == windows.end() ? nullptr : it->second;
    }
    bool IsTopLevel(const Window& w) const { return w.parent == 0; }
    std::vector<Hwnd>& Siblings(const Window& w);
    Point ScreenOrigin(const Window& w) const;
    Hwnd RootWindow_(Hwnd h) const;

    LResult Call(const std::shared_ptr<Window>& w, MessageId m, WParam wp, LParam lp);
    LResult CallChain(Window* w, std::size_t below, Hwnd h, MessageId m, WParam wp, LParam lp);
    void FlushDeferredIfIdle();

    void Activate(Hwnd top, std::uint32_t how);
    void ActivateAnotherThan(Hwnd h);
    void ApplyRect(Window& w, const Rect& r, std::uint32_t swpFlags);
    MinMaxInfo QueryMinMax(Hwnd h);
    // The frame of `w` is to be told again (when it differs).
    void MarkFrame(Window& w) {
        w.frameDue = true;
        framesDue = true;
    }
    // Tells the host the frames of the visible top-level windows marked.
    void TellFrames();
    bool framesDue = false;
    void SizeMoveLoop(Hwnd h, WParam cmd);

    bool DrainPosted();
    void Dispatch(const PostedMessage& pm);
    void ProcessInput(const InputEvent& e);
    Hwnd InputTarget(Point screen) const;
    void CheckLeave();
    WParam MouseKeyFlags() const;
    bool FireTimers();
    bool PaintPending();
    bool HeldByUpdateLock(Hwnd h) const;
    bool HeldByUpdateLockInside(Hwnd top, Hwnd locked) const;
    // `r` (client pixels of h; nullptr: its whole client area) shows changed
    // pixels: the part of it inside its ancestors joins the parts its
    // top-level window presents next.
    void MarkChanged(Hwnd h, const Rect* r = nullptr);
    // The window's own rectangle within its parent changed on the screen.
    void MarkRect(const Window& w);
    // Only the top-level window's attributes (text, place, alpha) changed.
    void MarkAttributes(Hwnd h);
    void Present();
    // `area` (client pixels of top-level `w`) composed, clipped to its region;
    // into the memory of `reuse` (TakeKeptPicture) when it has some.
    Surface ComposePart(const Window& w, const Rect& area, Surface reuse = {}) const;
    void DestroyTree(Hwnd h);
    void SendDestroy(Hwnd h);
    void SendNcDestroy(Hwnd h);
};

std::string LowerAscii(std::string_view s);

// Pictures whose memory the next compose writes into, on this thread: fresh
// zeroed memory for each part of each present is a good share of a present.
// Take one (empty when none is kept) and keep it again once it is shown.
Surface TakeKeptPicture();
void KeepPicture(Surface s);

}  // namespace vyx::platform::ui
