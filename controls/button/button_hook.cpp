// The button's own window notifications and the hooked messages of its
// window and its parent form: the visual state and the mouse, key and
// activation events.
#include <utility>

#include "controls/button/button_rows.h"
#include "controls/common/mouse_arguments.h"
#include "platform/ui/self_subclasser.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

// Messages of the control window, then of the parent form, in the order they are registered.
constexpr ui::MessageId kOwnMessages[] = {
    ui::WM_TIMER,         ui::WM_MOUSEMOVE,     ui::WM_MOUSELEAVE,    ui::WM_MOUSEWHEEL,
    ui::WM_MOUSEACTIVATE, ui::WM_KEYUP,         ui::WM_CHAR,          ui::WM_LBUTTONDOWN,
    ui::WM_LBUTTONUP,     ui::WM_LBUTTONDBLCLK, ui::WM_RBUTTONDOWN,   ui::WM_RBUTTONUP,
    ui::WM_RBUTTONDBLCLK, ui::WM_MBUTTONDOWN,   ui::WM_MBUTTONUP,     ui::WM_MBUTTONDBLCLK,
};
// HookProc sends WM_ACTIVATE from this table to OnActivate and the rest to OnParentMessage. A
// message must be listed here to be registered for the form's window.
constexpr ui::MessageId kFormMessages[] = {
    ui::WM_MOVE,          ui::WM_MOVING,   ui::WM_SIZING,     ui::WM_GETMINMAXINFO,
    ui::WM_EXITSIZEMOVE,  ui::WM_WINDOWPOSCHANGED, ui::WM_SYSCOMMAND, ui::WM_ACTIVATE,
};

}  // namespace

// ---- the control window's own processing, before any hook sees the message
ui::LResult ctlButton::WindowProc(Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return 0;
    // The destructor sets this shared flag to false. The local copy keeps it readable after a
    // handler has destroyed the control, so it can be tested before any member is touched.
    std::shared_ptr<bool> alive = alive_;
    switch (m) {
    case ui::WM_LBUTTONDOWN: case ui::WM_RBUTTONDOWN: case ui::WM_MBUTTONDOWN:
    case ui::WM_LBUTTONDBLCLK: case ui::WM_RBUTTONDBLCLK: case ui::WM_MBUTTONDBLCLK:
        lastButton_ = MouseButtonOf(m);
        lastShift_ = MouseShiftState(sys, w);
        pressedButton_ = lastButton_;
        // Down, up and double-click codes follow one another in threes for left, right and middle.
        // WM_RBUTTONDBLCLK lies 5 above WM_LBUTTONDOWN and 5 % 3 is 2; WM_RBUTTONDOWN lies 3 above
        // and gives 0.
        pressWasDouble_ = (m - ui::WM_LBUTTONDOWN) % 3 == 2;
        // Capture brings the release to this window even when the pointer has left it; otherwise
        // pressedButton_ could stay set.
        sys->SetCapture(h);
        break;
    case ui::WM_MOUSEMOVE:
        if (Enabled_) {
            // Left counts 1, right 2 and middle 4, so left and middle held together give 5.
            int buttons = 0;
            if (w & ui::MK_LBUTTON) buttons |= 1;
            if (w & ui::MK_RBUTTON) buttons |= 2;
            if (w & ui::MK_MBUTTON) buttons |= 4;
            if (!BarMouseMove(ui::LoSigned(static_cast<std::uintptr_t>(l)), ui::HiSigned(static_cast<std::uintptr_t>(l)),
                              buttons) || !*alive)
                return 0;
            // The hook sets Status_ to 1 only after this code has run, so the tooltip is requested
            // on the move that enters the button and not on later moves while Status_ stays 1.
            if (buttons == 0 && !Tooltip_.empty() && Status_ != 1) ShowButtonTooltip();
        }
        break;
    case ui::WM_LBUTTONUP: case ui::WM_RBUTTONUP: case ui::WM_MBUTTONUP: {
        const int b = MouseButtonOf(m);
        // Only the button pressed last can complete a click: after left down and then right down,
        // the left release goes straight to the base class.
        if (pressedButton_ != b) break;
        // A press and a release of the same button over the window is a click;
        // the release that ends a double-click is none.
        const ui::Point pt{ui::LoSigned(static_cast<std::uintptr_t>(l)), ui::HiSigned(static_cast<std::uintptr_t>(l))};
        const bool click = !pressWasDouble_ && sys->ClientRect(h).Contains(pt);
        pressedButton_ = 0;
        if (sys->GetCapture() == h) sys->ReleaseCapture();
        if (click && Enabled_) {
            // This runs ahead of the hook, so Click is raised before the MouseUp that HookProc
            // raises for the same release.
            MouseClick();
            if (!*alive) return 0;
        }
        break;
    }
    case ui::WM_SETFOCUS:
        SetHasFocus(true);
        break;
    case ui::WM_KILLFOCUS:
        SetHasFocus(false);
        break;
    default:
        break;
    }
    return UserControl::WindowProc(h, m, w, l);
}

// ---- the hook
bool ctlButton::StartHooking() {
    // Attaches the control's own window first, then the parent form. A false result makes
    // ReadProperties stop before its drawing, while a lack of tracking counts as success, so the
    // control is still drawn.
    trackingAvailable_ = true;
    useUser32Tracking_ = SelfSubclasser::IsApiAvailable("TrackMouseEvent", "User32");
    if (!useUser32Tracking_ && !SelfSubclasser::IsApiAvailable("_TrackMouseEvent", "Comctl32")) {
        trackingAvailable_ = false;
        return true;
    }
    MakeHook();
    const Hwnd own = hWnd();
    TimerId_ = hook_->AttachSubclass(own);
    if (TimerId_ < 0) return false;
    for (ui::MessageId m : kOwnMessages) hook_->AddSubclassMessage(own, m, MSG_AFTER);
    if (!HookParentForm()) return false;
    // The parent form's unload reaches ParentUnloading.
    return RaiseStatus("Initailizing Subclassing");
}

// One hook object serves both windows, and a second call keeps the first. The lambda holds a plain
// this pointer, so the windows have to be detached before the control is gone.
void ctlButton::MakeHook() {
    if (hook_) return;
    hook_ = std::make_unique<SelfSubclasser>(
        [this](bool bBefore, bool& bHandled, ui::LResult& lReturn, Hwnd& hWnd, ui::MessageId& uMsg,
               ui::WParam& wParam, ui::LParam& lParam) { HookProc(bBefore, bHandled, lReturn, hWnd, uMsg, wParam, lParam); });
}

// Later calls succeed at once until DetachAllSubclasses clears formHooked_. The flag is set last,
// so a failed attachment can be tried again.
bool ctlButton::HookParentForm() {
    if (formHooked_) return true;
    // Without the platform's tracking function the control hooks nothing.
    if (!SelfSubclasser::IsApiAvailable("TrackMouseEvent", "User32") &&
        !SelfSubclasser::IsApiAvailable("_TrackMouseEvent", "Comctl32"))
        return true;
    MakeHook();
    const Hwnd form = ParentFormHwnd();
    FillSizeLimits();
    if (hook_->AttachSubclass(form) < 0) return false;
    for (ui::MessageId m : kFormMessages) hook_->AddSubclassMessage(form, m, MSG_AFTER);
    formHooked_ = true;
    return true;
}

void ctlButton::TrackMouseLeave(Hwnd h) {
    if (trackingAvailable_) SelfSubclasser::TrackMouseLeave(h);
}

void ctlButton::HookProc(bool bBefore, bool&, ui::LResult&, Hwnd hWnd_, ui::MessageId& uMsg, ui::WParam& wParam,
                         ui::LParam& lParam) {
    // The messages are registered with MSG_AFTER, so the work belongs to the pass that follows the
    // window's own processing.
    if (bBefore) return;
    // Any window other than the control's own is taken to be the parent form.
    if (hWnd_ != hWnd()) {
        if (uMsg == ui::WM_ACTIVATE) OnActivate(wParam);
        else OnParentMessage(uMsg, wParam, lParam);
        return;
    }
    std::shared_ptr<bool> alive = alive_;
    auto redraw = [this] { RefreshButton("zSubclass_Proc", Status_, true, 1, false); };
    auto mouse = [this](Event<std::int16_t, std::int16_t, float, float>& e, int button) {
        return Raise(e, static_cast<std::int16_t>(button), lastShift_, lastX_, lastY_);
    };
    switch (uMsg) {
    case ui::WM_MOUSEMOVE:
        if (!Raise(MouseMove, std::int16_t{0}, lastShift_, lastX_, lastY_)) return;
        // mouseInside_ limits MouseEnter to one per visit. Leave tracking ends once it has
        // reported, so it is requested again at each entry; without it no WM_MOUSELEAVE would
        // follow.
        if (Enabled_ && parentActive_ && !mouseInside_) {
            mouseInside_ = true;
            TrackMouseLeave(hWnd());
            if (!Raise(MouseEnter) || !RaiseStatus("Mouse Enter")) return;
            if (Status_ != 1) {
                Status_ = 1;
                redraw();
            }
        }
        return;
    case ui::WM_MOUSELEAVE:
        if (!Enabled_ || !parentActive_) return;
        mouseInside_ = false;
        if (!Raise(MouseLeave) || !RaiseStatus("Mouse Leave")) return;
        Status_ = 0;
        redraw();
        return;
    case ui::WM_LBUTTONDOWN:
        if (!Enabled_ || !mouseInside_) return;
        if (!mouse(MouseDown, 1) || !RaiseStatus("LButton Down")) return;
        // The reset also reaches this button when it is among the form's controls, so Status_ must
        // become 2 afterwards or the pressed state would be lost.
        ResetFormButtons();
        if (!*alive) return;
        Status_ = 2;
        redraw();
        if (!*alive) return;
        SetHasFocus(true);
        leftPressed_ = true;
        return;
    case ui::WM_LBUTTONUP:
        if (!Enabled_ || !mouseInside_) return;
        if (Mode_ == ucModeCheckBox || Mode_ == ucModeOptionButton) {
            // The check state changes before MouseUp is raised, so a handler already reads the new
            // value. MouseClick has no case for these two modes.
            ReleaseCheck();
            if (!*alive) return;
        }
        if (leftPressed_) Status_ = 3;
        if (!mouse(MouseUp, 1) || !RaiseStatus("LButton Up")) return;
        leftPressed_ = false;
        return;
    case ui::WM_LBUTTONDBLCLK:
        if (Enabled_ && mouseInside_ && Raise(DblClick)) RaiseStatus("DblClick");
        return;
    case ui::WM_RBUTTONDOWN:
        if (Enabled_ && mouseInside_ && mouse(MouseDown, 2)) RaiseStatus("RButton Down");
        return;
    case ui::WM_RBUTTONUP:
        if (Enabled_ && mouse(MouseUp, 2)) RaiseStatus("RButton Up");
        return;
    case ui::WM_RBUTTONDBLCLK:
        if (Enabled_) RaiseStatus("RButton DblClick");
        return;
    case ui::WM_MBUTTONDOWN:
        if (Enabled_ && mouse(MouseDown, 4)) RaiseStatus("MButton Down");
        return;
    case ui::WM_MBUTTONUP:
        if (Enabled_ && mouse(MouseUp, 4)) RaiseStatus("MButton Up");
        return;
    case ui::WM_MBUTTONDBLCLK:
        if (Enabled_) RaiseStatus("MButton DblClick");
        return;
    case ui::WM_MOUSEWHEEL: {
        if (!Enabled_) return;
        // The high word of wParam is the signed wheel turn: 120 raises MouseWheel with 0, and -120
        // raises it with 1 and passes true to WheelTimeCode.
        const bool forward = ui::HiSigned(wParam) > 0;
        WheelTimeCode(!forward);
        if (!*alive) return;
        if (Raise(MouseWheel, static_cast<std::int16_t>(forward ? 0 : 1)))
            RaiseStatus(forward ? "MouseWheel - Up" : "MouseWheel - Down");
        return;
    }
    case ui::WM_MOUSEACTIVATE:
        if (Enabled_ && Raise(MouseActivate)) RaiseStatus("Mouse Activate");
        return;
    case ui::WM_KEYUP: {
        if (!Enabled_) return;
        // A code the 16-bit argument cannot carry skips the event, not the text.
        const std::uint32_t code = static_cast<std::uint32_t>(wParam);
        if (code <= 32767 && !Raise(KeyUp, static_cast<std::int16_t>(code), lastShift_)) return;
        RaiseStatus("Key Up");
        return;
    }
    case ui::WM_CHAR: {
        if (!Enabled_) return;
        const std::uint32_t code = static_cast<std::uint32_t>(wParam);
        if (code <= 32767 && !Raise(KeyPress, static_cast<std::int16_t>(code))) return;
        RaiseStatus("Char");
        return;
    }
    case ui::WM_ACTIVATE:
        OnActivate(wParam);
        return;
    case ui::WM_TIMER:
        OnTimerTick();
        return;
    default:
        return;
    }
}

// Deactivation drops the hover and focus state here, because HookProc ignores WM_MOUSELEAVE while
// parentActive_ is false. WindowActivated is raised last, so handlers see the finished state.
void ctlButton::OnActivate(ui::WParam w) {
    std::shared_ptr<bool> alive = alive_;
    if (ui::AsInt32(w) != 0) {
        parentActive_ = true;
    } else {
        parentActive_ = false;
        mouseInside_ = false;
        SetHasFocus(false);
        if (Status_ != 0) {
            Status_ = 0;
            RefreshButton("zSubclass_Proc", Status_, true, 1, false);
            if (!*alive) return;
        }
    }
    Raise(WindowActivated, parentActive_);
}

// Walks a list copied beforehand, since act may run handlers that destroy buttons or change the
// form's controls. Buttons whose flag is gone or false are skipped, and the loop ends if the
// calling button itself is destroyed.
void ctlButton::ForEachFormButton(const std::function<void(ctlButton&)>& act) {
    ui::Form* form = ParentForm();
    if (!form) return;
    std::vector<std::pair<ctlButton*, std::weak_ptr<bool>>> buttons;
    for (ui::UserControl* c : form->Controls())
        if (auto* b = dynamic_cast<ctlButton*>(c)) buttons.emplace_back(b, b->alive_);
    std::shared_ptr<bool> alive = alive_;
    for (auto& [b, token] : buttons) {
        auto t = token.lock();
        if (!t || !*t) continue;
        act(*b);
        if (!*alive) return;
    }
}

void ctlButton::ResetFormButtons() {
    // Holds formReset_ true during the loop and restores the earlier value on leaving, so a nested
    // reset does not clear it too soon. The flag is static, so restoring it works even if this
    // button was destroyed meanwhile.
    struct Resetting {
        bool was = std::exchange(formReset_, true);
        ~Resetting() { formReset_ = was; }
    } resetting;
    ForEachFormButton([](ctlButton& b) { b.SetStatus(0); });
}

}  // namespace vyx::controls
