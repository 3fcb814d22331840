// The window system: a tree of windows with integer handles, their messages,
// timers, input, focus and capture, nested message pumps, and a backing
// surface per window composed for display and capture. One instance runs on
// a host; the latest one constructed is `WindowSystem::Current()`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/region.h"
#include "platform/ui/host.h"
#include "platform/ui/messages.h"
#include "platform/ui/surface.h"
#include "platform/ui/types.h"
#include "platform/ui/window_hooks.h"

namespace vyx::platform::ui {

// Window regions are the drawing layer's regions, in window coordinates.
using Region = draw::Region;
// A key message (WM_KEYDOWN or WM_KEYUP), its virtual-key code and the
// modifier bits held (1 Shift, 2 Ctrl, 4 Alt).
using KeyPreview = std::function<void(MessageId message, int vk, int shift)>;
// Alt with a letter or digit (the lower-case character): true when the
// window's menu took it as an access key.
using MenuAccessKeys = std::function<bool(int ch)>;

struct WindowClass {
    std::string name;
    std::uint32_t style = 0;    // CS_DBLCLKS, ...
    WindowProc proc;            // empty: DefWindowProc
    Pixel background = 0xFFF0F0F0u;  // fill of new surface pixels
};

struct CreateParams {
    std::string className;      // registered or built-in ("STATIC" and others answer DefWindowProc)
    std::string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;  // parent client or screen pixels
    Hwnd parent = 0;            // child windows (WS_CHILD)
    Hwnd owner = 0;             // top-level windows
    WindowProc proc;            // overrides the class procedure
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

struct WindowPlacement {
    int showCmd = SW_SHOWNORMAL;   // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED
    Point minPosition{-1, -1};
    Point maxPosition{-1, -1};
    Rect normalPosition;           // screen pixels
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

using TimerProc = std::function<void(Hwnd, MessageId, std::uintptr_t id, std::uint32_t tick)>;

struct PaintContext {
    Surface* surface = nullptr;  // the window's persistent surface
    Rect paint;                  // the area to repaint, client pixels
};

class WindowSystem {
public:
    explicit WindowSystem(Host& host);
    ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    static WindowSystem* Current();
    Host& GetHost() const;

    // ---- classes and creation
    bool RegisterClass(WindowClass cls);
    bool ClassHasStyle(Hwnd h, std::uint32_t classStyle) const;
    Hwnd CreateWindow(const CreateParams& p);
    // Sends WM_DESTROY (the window, then its descendants) and WM_NCDESTROY;
    // the handle is dead at once, its memory goes when no call uses it.
    bool DestroyWindow(Hwnd h);
    bool IsWindow(Hwnd h) const;

    // ---- tree
    std::string ClassName(Hwnd h) const;
    Hwnd GetParent(Hwnd h) const;
    Hwnd GetOwner(Hwnd h) const;
    Hwnd SetParent(Hwnd child, Hwnd parent);
    Hwnd RootWindow(Hwnd h) const;  // top-level ancestor (itself for a top-level)
    bool IsChild(Hwnd parent, Hwnd h) const;
    std::vector<Hwnd> Children(Hwnd h) const;          // top of the z-order first
    std::vector<Hwnd> TopLevelWindows() const;         // top of the z-order first

    // ---- geometry (pixels)
    Rect WindowRect(Hwnd h) const;     // screen coordinates
    Rect ClientRect(Hwnd h) const;     // (0, 0, width, height)
    Rect RectInParent(Hwnd h) const;   // parent client (screen for top-levels)
    Point ClientToScreen(Hwnd h, Point p) const;
    Point ScreenToClient(Hwnd h, Point p) const;
    bool MoveWindow(Hwnd h, int x, int y, int width, int height, bool repaint = true);
    bool SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
    bool BringWindowToTop(Hwnd h);

    // ---- visibility, state, placement
    bool ShowWindow(Hwnd h, int cmd);   // returns whether it was visible before
    bool IsVisible(Hwnd h) const;       // itself and every ancestor
    bool HasVisibleStyle(Hwnd h) const; // its own WS_VISIBLE
    bool EnableWindow(Hwnd h, bool enable);  // returns whether it was disabled before
    bool IsEnabled(Hwnd h) const;
    WindowState State(Hwnd h) const;
    bool IsIconic(Hwnd h) const { return State(h) == WindowState::Minimized; }
    bool IsZoomed(Hwnd h) const { return State(h) == WindowState::Maximized; }
    std::optional<WindowPlacement> GetPlacement(Hwnd h) const;
    bool SetPlacement(Hwnd h, const WindowPlacement& p);

    // ---- text, properties, styles
    std::string GetWindowText(Hwnd h) const;
    bool SetWindowText(Hwnd h, std::string_view text);  // through WM_SETTEXT
    bool SetProp(Hwnd h, std::string_view name, std::intptr_t value);
    std::intptr_t GetProp(Hwnd h, std::string_view name) const;  // 0 when absent
    std::intptr_t RemoveProp(Hwnd h, std::string_view name);
    std::uint32_t GetWindowLong(Hwnd h, int index) const;  // GWL_STYLE, GWL_EXSTYLE
    std::uint32_t SetWindowLong(Hwnd h, int index, std::uint32_t value);  // returns the old value
    bool SetLayeredAttributes(Hwnd h, std::uint32_t colorKey, std::uint8_t alpha, std::uint32_t flags);
    // False for a dead handle or a window without the layered style.
    bool GetLayeredAttributes(Hwnd h, std::uint32_t* colorKey, std::uint8_t* alpha, std::uint32_t* flags) const;
    // Per-pixel alpha: the surface's fourth byte is premultiplied alpha.
    bool SetPerPixelAlpha(Hwnd h, bool on);
    // Region in window coordinates; nullopt removes it.
    bool SetWindowRegion(Hwnd h, std::optional<Region> region, bool redraw = true);
    const Region* WindowRegion(Hwnd h) const;

    // ---- messages
    LResult SendMessage(Hwnd h, MessageId m, WParam w = 0, LParam l = 0);
    bool PostMessage(Hwnd h, MessageId m, WParam w = 0, LParam l = 0);
    void PostQuitMessage(int exitCode);
    bool QuitPosted() const;
    // Messages (or the quit message) posted and not dispatched yet: a wait of
    // the host ends for them, also when a source of its loop posted them.
    bool MessagesPosted() const;
    MessageId RegisterWindowMessage(std::string_view name);  // same name, same number (case-insensitive)
    LResult DefWindowProc(Hwnd h, MessageId m, WParam w, LParam l);
    // Replaces the procedure at the bottom of the chain.
    bool SetWindowProc(Hwnd h, WindowProc proc);
    HookId AddHook(Hwnd h, WindowHook hook);
    bool RemoveHook(Hwnd h, HookId id);
    std::size_t HookCount(Hwnd h) const;
    // Passes a message to the chain below hook `id` (the procedure that hook
    // was put in front of), outside or inside a dispatch; 0 without that hook.
    LResult CallBelowHook(Hwnd h, HookId id, MessageId m, WParam w, LParam l);

    // ---- timers (fire only while messages are pumped)
    // Interval 0: enabled, never fires. Setting an existing id restarts it.
    std::uintptr_t SetTimer(Hwnd h, std::uintptr_t id, std::uint32_t intervalMs, TimerProc proc = {});
    bool KillTimer(Hwnd h, std::uintptr_t id);
    std::optional<std::uint32_t> NextTimerDue() const;

    // ---- pumps
    // Handles what is pending now: posted messages, input, paints, due timers.
    void DoEvents();
    int PumpDepth() const;
    // Pumps while moving the host clock on timer by timer for `ms`.
    void RunFor(std::uint32_t ms);
    // Pumps until `done` is true, the quit message is posted, or `maxMs` passed.
    bool RunUntil(const std::function<bool()>& done, std::uint32_t maxMs);
    // Runs `fn` once no pump and no message call is on the stack any more.
    void DeleteLater(std::function<void()> fn);
    // Work that every pump does before it handles messages (a media player
    // taking its library's events and frames on the window thread). A task
    // may add or remove tasks, itself included; removed ones never run again.
    std::uint32_t AddPumpTask(std::function<void()> task);
    bool PumpTasksRegistered() const;
    void RemovePumpTask(std::uint32_t id);
    // A pump calls `ready` whenever descriptor `fd` reports one of the poll()
    // `events` (or its hang-up), and the host's waits end when it does: a
    // socket served by the message loop with no timer. `ready` takes what
    // waits, or it is called again at the next pump.
    std::uint32_t WatchDescriptor(int fd, short events, std::function<void()> ready);
    void UnwatchDescriptor(std::uint32_t id);

    // ---- input
    Hwnd SetCapture(Hwnd h);
    bool ReleaseCapture();
    Hwnd GetCapture() const;
    // One WM_MOUSELEAVE when the pointer leaves `h` (at once when it is not inside).
    bool TrackMouseLeave(Hwnd h);
    Hwnd SetFocus(Hwnd h);  // returns the previous focus
    Hwnd GetFocus() const;
    Hwnd SetActiveWindow(Hwnd h);
    Hwnd GetActiveWindow() const;
    bool SetForegroundWindow(Hwnd h) { return SetActiveWindow(h) != -1; }
    std::int16_t GetKeyState(int vk) const;   // 0x8000 down, 1 toggled
    Point CursorPos() const;
    void SetCursorPos(Point screen);          // moves the pointer as the user would
    Hwnd WindowFromPoint(Point screen) const;
    Hwnd ChildWindowFromPoint(Hwnd parent, Point client) const;
    void SetCursor(int cursorId);
    int Cursor() const;
    std::uint32_t DoubleClickTime() const;
    void SetDoubleClickTime(std::uint32_t ms);

    // ---- key preview: the top-level window's handler sees every WM_KEYDOWN
    // and WM_KEYUP of input before the focused window does (empty: none).
    void SetKeyPreview(Hwnd topLevel, KeyPreview handler);
    // ---- the menu keys: Alt held (without Ctrl) with a letter or digit goes
    // to the top-level window's menu first; a key it takes reaches neither the
    // preview nor the focused window (empty: none).
    void SetMenuAccessKeys(Hwnd topLevel, MenuAccessKeys handler);

    // ---- dropped files (WM_DROPFILES wParam is a drop handle)
    void DragAcceptFiles(Hwnd h, bool accept);
    std::uint32_t DragQueryFileCount(WParam drop) const;
    std::string DragQueryFile(WParam drop, std::uint32_t index) const;
    Point DragQueryPoint(WParam drop) const;
    void DragFinish(WParam drop);

    // ---- surfaces and painting
    // The window's persistent surface, client-sized; nullptr for a dead handle.
    Surface* WindowSurface(Hwnd h);
    void InvalidateRect(Hwnd h, const Rect* r = nullptr);
    void ValidateRect(Hwnd h);
    bool NeedsPaint(Hwnd h) const;
    bool UpdateWindow(Hwnd h);  // sends WM_PAINT now when needed
    PaintContext BeginPaint(Hwnd h);
    void EndPaint(Hwnd h);
    // The window with its visible children, clipped to parents and regions.
    Surface Compose(Hwnd h) const;
    // Every visible top-level window on the screen, layered alpha applied.
    Surface ComposeScreen(Pixel desktop = 0xFF000000u) const;

    // ---- screen
    Size ScreenSize() const;
    Rect WorkArea() const;
    std::vector<Monitor> Monitors() const;
    // The monitor holding the centre of the window (else the nearest one).
    Monitor MonitorOf(Hwnd h) const;
    float TwipsPerPixelX() const;
    float TwipsPerPixelY() const;

    struct Impl;

private:
    friend class NextProc;
    std::unique_ptr<Impl> impl_;
};

// The window system of the running program (nullptr before one exists).
inline WindowSystem* CurrentSystem() { return WindowSystem::Current(); }

}  // namespace vyx::platform::ui
