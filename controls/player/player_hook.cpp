// The player's window hook: the messages of its own window and of its host
// form, turned into the control's events and diagnostic texts. Every message
// is an after-message: the handler never stops one and never changes what the
// previous procedure answered.
#include <cmath>

#include "controls/player/ctl_ds_player.h"
#include "platform/ui/form.h"

namespace vyx::controls::player {

namespace ui = platform::ui;

namespace {

// StartWindowHooks registers these for the control's own window. A new case or text row for that
// window needs its message here as well, or the handler is not called for it.
constexpr ui::MessageId kOwnMessages[] = {
    ui::WM_TIMER,         ui::WM_MOUSEMOVE,     ui::WM_MOUSELEAVE,    ui::WM_MOUSEWHEEL,
    ui::WM_MOUSEACTIVATE, ui::WM_KEYDOWN,       ui::WM_KEYUP,         ui::WM_CHAR,
    ui::WM_LBUTTONDOWN,   ui::WM_LBUTTONUP,     ui::WM_LBUTTONDBLCLK, ui::WM_RBUTTONDOWN,
    ui::WM_RBUTTONUP,     ui::WM_RBUTTONDBLCLK, ui::WM_MBUTTONDOWN,   ui::WM_MBUTTONUP,
    ui::WM_MBUTTONDBLCLK,
};
// Registered for the host form's window, separately from the control's own; WM_ACTIVATE is added
// in StartWindowHooks.
constexpr ui::MessageId kHostMessages[] = {
    ui::WM_MOVE,     ui::WM_MOVING,          ui::WM_SIZING,        ui::WM_GETMINMAXINFO, ui::WM_EXITSIZEMOVE,
    ui::WM_PAINT,    ui::WM_SYSCOLORCHANGE,  ui::WM_SETTINGCHANGE, ui::WM_WINDOWPOSCHANGED,
    ui::WM_SYSCOMMAND,
};

// Messages of the control's window that only report a text: whether the
// pointer must be inside, and the text.
struct TextRow {
    ui::MessageId msg;
    bool needsInside;
    const char* text;
};
// A left click outside reports nothing, while a key is reported wherever the pointer is. The rows
// are reached only while the control is enabled and for messages without a case of their own in
// zSubclass_Proc.
constexpr TextRow kTextRows[] = {
    {ui::WM_KEYDOWN, false, "Key Down"},          {ui::WM_KEYUP, false, "Key Up"},
    {ui::WM_CHAR, false, "Char"},                 {ui::WM_LBUTTONDOWN, true, "LButton Down"},
    {ui::WM_LBUTTONUP, true, "LButton Up"},       {ui::WM_LBUTTONDBLCLK, true, "DblClick"},
    {ui::WM_RBUTTONDOWN, true, "RButton Down"},   {ui::WM_RBUTTONUP, false, "RButton Up"},
    {ui::WM_RBUTTONDBLCLK, false, "RButton DblClick"}, {ui::WM_MBUTTONDOWN, false, "MButton Down"},
    {ui::WM_MBUTTONUP, false, "MButton Up"},      {ui::WM_MBUTTONDBLCLK, false, "MButton DblClick"},
};

}  // namespace

// Passes on the result of Raise. Callers raise nothing further once it is false, so the result
// must not be dropped in the middle of a chain of events.
bool ctlDSPlayer::Say(const char* text) { return Raise(StatusEvent, std::string(text)); }

bool ctlDSPlayer::ProbeExport(const std::string& procName, const std::string& moduleName) {
    return SelfSubclasser::IsApiAvailable(procName, moduleName);
}

// The notice is one-shot, so HookMouseEnter has to ask for it again at each entry; without it no
// WM_MOUSELEAVE would follow.
void ctlDSPlayer::RequestLeaveNotice(Hwnd h) {
    if (!s_.MouseTrackAvailable) return;
    // Both entry points ask the window layer for the same one-shot notice.
    SelfSubclasser::TrackMouseLeave(h);
}

// Falls back to the root window above the control when there is no parent form, and to 0 without a
// window system. The root can be the control's own window, which StartWindowHooks checks for.
Hwnd ctlDSPlayer::HostFormHwnd() const {
    if (ui::Form* f = ParentForm()) return f->hWnd();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys ? sys->RootWindow(UserControl::hWnd()) : 0;
}

// Looks for the mouse tracking function in User32, then in Comctl32. With neither, no window is
// hooked and no text is reported.
void ctlDSPlayer::StartWindowHooks() {
    s_.MouseTrackAvailable = true;
    s_.TrackMouseInUser32 = ProbeExport("TrackMouseEvent", "User32");
    if (!s_.TrackMouseInUser32) s_.MouseTrackAvailable = ProbeExport("_TrackMouseEvent", "Comctl32");
    if (!s_.MouseTrackAvailable) return;
    const Hwnd own = UserControl::hWnd();
    // The two windows are hooked in separate try blocks, so a failure on the control's window does
    // not keep the host from being hooked.
    try {
        if (hook_.AttachSubclass(own) >= 0)
            for (ui::MessageId m : kOwnMessages) hook_.AddSubclassMessage(own, m, MSG_AFTER);
    } catch (...) {
    }
    try {
        const Hwnd host = HostFormHwnd();
        // When the host is the control's own window it is already attached above and must not be
        // attached again.
        if (host && host != own && hook_.AttachSubclass(host) >= 0) {
            for (ui::MessageId m : kHostMessages) hook_.AddSubclassMessage(host, m, MSG_AFTER);
            // No host form here is an MDI child; the unload notice comes through the control host.
            hook_.AddSubclassMessage(host, ui::WM_ACTIVATE, MSG_AFTER);
        }
    } catch (...) {
    }
    Say("Initailizing Subclassing");
}

void ctlDSPlayer::DetachAllSubclasses() {
    try {
        hook_.DetachAllSubclasses();
    } catch (...) {
    }
}

// Messages about the host form are handled even while the control is disabled; mouse and key
// messages need it enabled. State in s_ is written before an event is raised, because the event's
// handler may end the control.
void ctlDSPlayer::zSubclass_Proc(bool bBefore, bool&, ui::LResult&, Hwnd& lng_hWnd, ui::MessageId& uMsg,
                                 ui::WParam& wParam, ui::LParam&) {
    if (bBefore) return;
    const bool enabled = s_.Enabled;
    try {
        switch (uMsg) {
        case ui::WM_MOVE:
            Say("Form is move...");
            return;
        case ui::WM_ACTIVATE:
        case ui::WM_NCACTIVATE:
            s_.HostActive = wParam != 0;
            // Forgetting the pointer here lets the first move after reactivation count as a new
            // entry.
            if (wParam == 0) s_.MouseInside = false;
            Raise(WindowActivated, s_.HostActive);
            return;
        case ui::WM_MOUSEACTIVATE:
            if (enabled && Raise(MouseActivate)) Say("Mouse Activate");
            return;
        case ui::WM_WINDOWPOSCHANGED:
            if (Raise(WindowPosChanged)) Say("Window Position Changed");
            return;
        case ui::WM_SYSCOMMAND:
            // Exact values: a maximise with low bits set (a caption double-click) is none.
            if (wParam == ui::SC_MINIMIZE) {
                if (Raise(WindowMINIMIZE)) Say("Window MINIMIZE");
            } else if (wParam == ui::SC_MAXIMIZE) {
                // Maximising by command does not go through the sizing loop that ends in
                // WM_EXITSIZEMOVE, so ExitSized is raised here.
                if (Raise(WindowMAXIMIZE) && Say("Window MAXIMIZE")) Raise(ExitSized);
            }
            return;
        case ui::WM_MOUSEMOVE:
            // Only the first move after an entry gets through; MouseInside holds back the rest
            // until it is cleared.
            if (enabled && s_.HostActive && !s_.MouseInside) HookMouseEnter(lng_hWnd);
            return;
        case ui::WM_MOUSELEAVE:
            if (enabled && s_.HostActive) HookMouseLeave();
            return;
        case ui::WM_MOUSEWHEEL:
            if (enabled) HookWheel(wParam);
            return;
        case ui::WM_SIZING:
            // WM_SIZING and WM_MOVING leave their mark in HostMoving, and WM_EXITSIZEMOVE reads it
            // to tell which of the two has ended.
            s_.HostMoving = false;
            if (Raise(ResizeEvent)) Say("Form is sizing...");
            return;
        case ui::WM_MOVING:
            s_.HostMoving = true;
            Say("Form is moving...");
            return;
        case ui::WM_EXITSIZEMOVE: {
            // Copied first, since s_ may be gone after an event. A finished sizing goes on to
            // ExitSized; a finished move stops at its text.
            const bool moving = s_.HostMoving;
            if (!Raise(ExitSizeMove)) return;
            if (!Say(moving ? "Finished moving." : "Finished sizing.")) return;
            if (!moving) Raise(ExitSized);
            return;
        }
        default:
            break;
        }
        if (!enabled) return;
        for (const TextRow& r : kTextRows)
            if (r.msg == uMsg) {
                if (!r.needsInside || s_.MouseInside) Say(r.text);
                return;
            }
    } catch (...) {
    }
}

// Takes the focus if the control lacks it, marks the pointer as inside and then raises EnterFocus
// and MouseEnter in that order.
void ctlDSPlayer::HookMouseEnter(Hwnd h) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // This copy of the flag outlives the control. Setting the focus can run handlers that end it,
    // so the flag is tested before any member is touched again.
    auto alive = alive_;
    try {
        if (!s_.HasFocus && sys) sys->SetFocus(UserControl::hWnd());
    } catch (...) {
    }
    if (!*alive) return;
    // Set before the events, so a move handled during them does not enter a second time.
    s_.MouseInside = true;
    RequestLeaveNotice(h);
    if (Raise(EnterFocus) && Raise(MouseEnter)) Say("Mouse Enter");
}

// While a video is shown and playing or paused, the leave is silent: no redraw and no events.
// Otherwise the overlay is redrawn before ExitFocus and MouseLeave are raised.
void ctlDSPlayer::HookMouseLeave() {
    const VideoRectangle v = s_.VideoRect;
    const bool videoShown = v.width > 0 && v.height > 0;
    if (videoShown && (s_.Status == StatusPlaying || s_.Status == StatusPaused)) {
        // The pointer went onto the video window: the next move enters again.
        s_.MouseInside = false;
        return;
    }
    s_.MouseInside = false;
    // Reset before the overlay is drawn, so the drawing already sees the new value.
    s_.StatusBarHotSpot = -1;
    auto alive = alive_;
    try {
        DrawPlaybackOverlay(false);
    } catch (...) {
    }
    if (!*alive) return;
    if (Raise(ExitFocus) && Raise(MouseLeave)) Say("Mouse Leave");
}

void ctlDSPlayer::HookWheel(ui::WParam wParam) {
    // One step per message whatever the delta; up is a positive delta.
    const bool up = ui::AsInt32(wParam) > 0;
    auto alive = alive_;
    // The wheel seeks while a medium plays or is paused, and otherwise zooms a shown picture. With
    // neither, the method returns without raising MouseWheel.
    if (s_.Status == StatusPlaying || s_.Status == StatusPaused) {
        try {
            const double step = s_.TimeJumpValue;
            // Up goes back and down goes forward: with a jump of 5 at position 60, up asks for 55
            // and down for 65.
            SetPosition(up ? Position() - step : Position() + step);
        } catch (...) {
        }
    } else if (PictureShown()) {
        try {
            // The step grows with the control's height: at 400 it is 0.2, so a zoom of 1.0 becomes
            // 1.2 or 0.8.
            const double step = ScaleHeight() * 0.0005;
            const double zoom = s_.DefaultImageZoom;
            SetDefaultImageZoom(static_cast<float>(up ? zoom + step : zoom - step));
        } catch (...) {
        }
    } else {
        return;
    }
    // Seeking or zooming may have ended the control. If it merely threw, the event below is still
    // raised, with 0 for up and 1 for down.
    if (!*alive) return;
    if (Raise(MouseWheel, static_cast<std::int16_t>(up ? 0 : 1))) Say(up ? "MouseWheel - Up" : "MouseWheel - Down");
}

}  // namespace vyx::controls::player
