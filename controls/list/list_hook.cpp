// The list control's window hook: its set-up after the stored description is
// read, and the handler that turns the messages of its own window and of its
// parent form into events and status texts.
#include "controls/list/ctl_listbox.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {
// Each message listed here is hooked on the control's own window. It needs its own case in
// zSubclass_Proc or a row in kOwnRows, because the default branch drops a message it can't find
// without a trace.
constexpr ui::MessageId kOwnMessages[] = {
    ui::WM_MOUSEMOVE,     ui::WM_MOUSELEAVE,   ui::WM_MOUSEWHEEL,     ui::WM_MOUSEACTIVATE,
    ui::WM_KEYDOWN,       ui::WM_KEYUP,        ui::WM_CHAR,           ui::WM_LBUTTONDOWN,
    ui::WM_LBUTTONUP,     ui::WM_LBUTTONDBLCLK, ui::WM_RBUTTONDOWN,   ui::WM_RBUTTONUP,
    ui::WM_RBUTTONDBLCLK, ui::WM_MBUTTONDOWN,  ui::WM_MBUTTONUP,      ui::WM_MBUTTONDBLCLK,
};
constexpr ui::MessageId kFormMessages[] = {
    ui::WM_MOVE, ui::WM_MOVING, ui::WM_SIZING, ui::WM_EXITSIZEMOVE, ui::WM_WINDOWPOSCHANGED, ui::WM_SYSCOMMAND,
    ui::WM_ACTIVATE,
};
constexpr ui::WParam kScMinimize = 61472, kScMaximize = 61488;

// Status texts of the control's own messages, and whether the pointer must be inside.
struct OwnRow {
    ui::MessageId msg;
    const char* status;
    // When true, the text is held back until WM_MOUSEMOVE has set hookState_.inside. With false it
    // is reported wherever the pointer is.
    bool needsInside;
};
constexpr OwnRow kOwnRows[] = {
    {ui::WM_KEYDOWN, "Key Down", false},          {ui::WM_KEYUP, "Key Up", false},
    {ui::WM_CHAR, "Char", false},                 {ui::WM_LBUTTONDOWN, "LButton Down", true},
    {ui::WM_LBUTTONUP, "LButton Up", true},       {ui::WM_LBUTTONDBLCLK, "DblClick", true},
    {ui::WM_RBUTTONDOWN, "RButton Down", true},   {ui::WM_RBUTTONUP, "RButton Up", false},
    {ui::WM_RBUTTONDBLCLK, "RButton DblClick", false}, {ui::WM_MBUTTONDOWN, "MButton Down", false},
    {ui::WM_MBUTTONUP, "MButton Up", false},      {ui::WM_MBUTTONDBLCLK, "MButton DblClick", false},
};
}  // namespace

// Without a Form object the topmost window above the control stands in for it. The result is 0
// when there is no window system either, and StartHooks then hooks no form.
ctlListbox::Hwnd ctlListbox::ParentFormHwnd() const {
    if (ui::Form* f = ParentForm()) return f->hWnd();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys ? sys->RootWindow(UserControl::hWnd()) : 0;
}

void ctlListbox::StartHooks() {
    if (!Ambient().UserMode) return;
    mouseTracking_ = true;
    // User32 is asked first, then Comctl32. If neither offers leave tracking, no window is hooked
    // at all, not even the form, so zSubclass_Proc gets nothing from this set-up.
    trackByUser32_ = SelfSubclasser::IsApiAvailable("TrackMouseEvent", "User32");
    if (!trackByUser32_ && !SelfSubclasser::IsApiAvailable("_TrackMouseEvent", "Comctl32")) {
        mouseTracking_ = false;
        return;
    }
    const Hwnd own = UserControl::hWnd();
    try {
        if (subclass_.AttachSubclass(own) >= 0)
            for (ui::MessageId m : kOwnMessages) subclass_.AddSubclassMessage(own, m, MSG_AFTER);
    } catch (...) {
    }
    // This is a separate try block, so a failure on the control's own window does not keep the
    // form from being hooked. The test against own matters because zSubclass_Proc tells the two
    // sources apart by window handle alone.
    try {
        const Hwnd form = ParentFormHwnd();
        if (form && form != own && subclass_.AttachSubclass(form) >= 0)
            for (ui::MessageId m : kFormMessages) subclass_.AddSubclassMessage(form, m, MSG_AFTER);
    } catch (...) {
    }
    // The form's unload notice reaches ParentUnloading through the control host.
    std::weak_ptr<bool> alive = alive_;
    try {
        Status(std::string("Initailizing Subclassing"));
    } catch (...) {
    }
}

void ctlListbox::zSubclass_Proc(bool bBefore, bool&, ui::LResult&, Hwnd& lng_hWnd, ui::MessageId& uMsg,
                                ui::WParam& wParam, ui::LParam&) {
    // The messages are registered with MSG_AFTER, so the work belongs to the call that follows the
    // window's own processing.
    if (bBefore) return;
    std::weak_ptr<bool> alive = alive_;
    // The control counts as gone when the shared flag has been destroyed or has been set to false.
    // Any event below may bring that about, so members may be touched after an event only once
    // this has been asked again.
    auto gone = [&] { return alive.expired() || !*alive.lock(); };
    auto status = [&](const char* text) {
        if (!gone()) Status(std::string(text));
    };
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    try {
        if (lng_hWnd == UserControl::hWnd()) {
            // Being disabled silences only the control's own messages. The form's messages are
            // still followed below, so the active flag is right when the control is enabled again.
            if (!mEnabled) return;
            switch (uMsg) {
            case ui::WM_MOUSEMOVE:
                // Only the first move after an entry gets past this line. Later ones find inside
                // set and return, which keeps MouseEnter from being raised for each pixel.
                if (!hookState_.active || hookState_.inside) return;
                // The focus is taken only while the text box, the combo box and the scroll bar are
                // all hidden; otherwise moving the pointer in would pull the focus away from them.
                if (sys && !sys->IsVisible(txtText.hWnd()) && !sys->IsVisible(cmbCombo.hWnd()) &&
                    !sys->IsVisible(ctlScrollbar1.hWnd()) && !hasFocus_)
                    sys->SetFocus(UserControl::hWnd());
                if (gone()) return;
                hookState_.inside = true;
                // A leave request is used up by one WM_MOUSELEAVE, so it is made anew at each
                // entry.
                SelfSubclasser::TrackMouseLeave(UserControl::hWnd());
                EnterFocus();
                if (gone()) return;
                MouseEnter();
                status("Mouse Enter");
                return;
            case ui::WM_MOUSELEAVE:
                if (!hookState_.active) return;
                hookState_.inside = false;
                ExitFocus();
                if (gone()) return;
                MouseLeave();
                status("Mouse Leave");
                // Zone -1 means outside, so there is nothing to redraw. Otherwise the hover index
                // is reset as well, so that coming back to the same row counts as a change in
                // UserControl_MouseMove.
                if (gone() || mHoverZone == -1) return;
                mHoverZone = -1;
                mHoverIndex = -1;
                RedrawList(0, -1, "WM_MOUSELEAVE", true);
                return;
            case ui::WM_MOUSEWHEEL: {
                // A turn down has a negative distance in the high half.
                const bool down = ui::AsInt32(wParam) < 1;
                WheelStep(down);
                if (gone()) return;
                std::int16_t wheel = down ? 1 : 0;
                MouseWheel(wheel);
                status(down ? "MouseWheel - Down" : "MouseWheel - Up");
                return;
            }
            case ui::WM_MOUSEACTIVATE:
                MouseActivate();
                status("Mouse Activate");
                return;
            default:
                for (const OwnRow& r : kOwnRows)
                    if (r.msg == uMsg) {
                        if (!r.needsInside || hookState_.inside) status(r.status);
                        return;
                    }
                return;
            }
        }
        // The parent form's messages.
        switch (uMsg) {
        case ui::WM_MOVE:
            status("Form is move...");
            return;
        case ui::WM_ACTIVATE:
        case ui::WM_NCACTIVATE:
            if (wParam != 0) {
                hookState_.active = true;
            } else {
                hookState_.active = false;
                // Deactivation also ends the pointer's stay, so the first move after reactivation
                // is a fresh entry.
                hookState_.inside = false;
            }
            WindowActivated(hookState_.active);
            return;
        case ui::WM_WINDOWPOSCHANGED:
            WindowPosChanged();
            status("Window Position Changed");
            return;
        case ui::WM_SYSCOMMAND:
            if (wParam == kScMinimize) {
                WindowMINIMIZE();
                status("Window MINIMIZE");
            } else if (wParam == kScMaximize) {
                WindowMAXIMIZE();
                status("Window MAXIMIZE");
                if (!gone()) ExitSized();
            }
            return;
        case ui::WM_SIZING:
            // WM_SIZING clears this flag and WM_MOVING sets it; WM_EXITSIZEMOVE, which does not
            // say which of the two has ended, reads it.
            hookState_.moved = false;
            Resize();
            status("Form is sizing...");
            return;
        case ui::WM_MOVING:
            hookState_.moved = true;
            status("Form is moving...");
            return;
        case ui::WM_EXITSIZEMOVE: {
            // Copied before the event, since its handler may destroy the control and the status
            // text is still chosen from it afterwards.
            const bool moved = hookState_.moved;
            ExitSizeMove();
            status(moved ? "Finished moving." : "Finished sizing.");
            if (!moved && !gone()) ExitSized();
            return;
        }
        default:
            return;
        }
    } catch (...) {
    }
}

}  // namespace vyx::controls
