// The window bars (Mode 5 and 8): dragging moves the parent form, the grip
// at the right end sizes it; every button reports the form's moving, sizing,
// minimising and maximising, and one with WindowSizeLimit gives its limits.
#include <cstring>

#include "controls/button/button_rows.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace ui = platform::ui;

// Points on the edge count as outside: in a bar 200 wide, X from 1 to 199 is inside. A move
// outside, or in another Mode, only updates the last position.
bool ctlButton::BarMouseMove(int X, int Y, int Button) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return false;
    std::shared_ptr<bool> alive = alive_;
    const int W = ScaleWidth(), H = ScaleHeight();
    if (X > 0 && X < W && Y > 0 && Y < H && (Mode_ == ucModeStatusBar || Mode_ == ucModeStatusBarButton)) {
        const Hwnd form = ParentFormHwnd();
        if (!sys->IsWindow(form)) return false;
        // Only a form in its normal state can be sized; on a maximised one the grip acts like the
        // rest of the bar. With the grip's left edge at 180, X 181 sizes and X 180 moves.
        const bool grip =
            StatusBarResize_ && X > gripRect_.left && sys->State(form) == ui::WindowState::Normal;
        if (Button == 1) {
            // The press gave this button the mouse capture; it must be given up before the form
            // can follow the mouse in its own move or size loop.
            sys->ReleaseCapture();
            if (grip) {
                // The form is told that its bottom right corner was pressed. The call can last for
                // the whole drag, and handlers run meanwhile may close the form, so the alive flag
                // is read before any member.
                sys->SendMessage(form, ui::WM_NCLBUTTONDOWN, static_cast<ui::WParam>(ui::HTBOTTOMRIGHT), 0);
                if (!*alive) return false;
                if (!Raise(ExitSized)) return false;
            } else {
                sys->SendMessage(form, ui::WM_NCLBUTTONDOWN, static_cast<ui::WParam>(ui::HTCAPTION), 0);
                if (!*alive) return false;
            }
        } else {
            sys->SetCursor(grip ? ui::IDC_SIZENWSE : ui::IDC_ARROW);
        }
    }
    lastX_ = static_cast<float>(X);
    lastY_ = static_cast<float>(Y);
    return true;
}

void ctlButton::FillSizeLimits() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const ui::Size screen = sys ? sys->ScreenSize() : ui::Size{};
    sizeLimits_.reserved = {0, 0};
    // The maximised size and place come from the screen; only the tracking sizes come from the
    // properties.
    sizeLimits_.maxSize = {screen.cx, screen.cy};
    sizeLimits_.maxPosition = {0, 0};
    sizeLimits_.minTrackSize = {WindowSizeMinWidth_, WindowSizeMinHeight_};
    sizeLimits_.maxTrackSize = {WindowSizeMaxWidth_, WindowSizeMaxHeight_};
}

// The desktop asks the form for its sizes again: its window manager keeps
// them in advance, where Windows asks at each sizing.
void ctlButton::SizeLimitsChanged() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const Hwnd form = ParentFormHwnd();
    // The zeros for place and size are ignored because of the flags; the frame change alone makes
    // the form ask again.
    if (sys && form)
        sys->SetWindowPos(form, 0, 0, 0, 0, 0,
                          ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE |
                              ui::SWP_FRAMECHANGED);
}

// The hook must be in place before the sizes are asked for, or OnParentMessage would not get the
// query. Switching the limit off asks too, and the query is then left unanswered, so the form's
// own limits apply.
void ctlButton::SetWindowSizeLimit(bool v) {
    WindowSizeLimit_ = v;
    Mark(ButtonProp::WindowSizeLimit);
    // A control placed by the program (not read from a stored form) has no
    // hook yet: the form's size query reaches it from now on.
    if (v && Ambient().UserMode) HookParentForm();
    SizeLimitsChanged();
}

// Each setter writes the property and its copy in sizeLimits_, since the size query is answered
// from that structure alone. While the limit is off the new number just waits there.
#define BUTTON_SIZE_SETTER(name, field)              \
    void ctlButton::Set##name(std::int32_t v) {      \
        name##_ = v;                                 \
        sizeLimits_.field = v;                       \
        Mark(ButtonProp::name);                      \
        if (WindowSizeLimit_) SizeLimitsChanged();   \
    }
BUTTON_SIZE_SETTER(WindowSizeMaxWidth, maxTrackSize.x)
BUTTON_SIZE_SETTER(WindowSizeMaxHeight, maxTrackSize.y)
BUTTON_SIZE_SETTER(WindowSizeMinWidth, minTrackSize.x)
BUTTON_SIZE_SETTER(WindowSizeMinHeight, minTrackSize.y)
#undef BUTTON_SIZE_SETTER

void ctlButton::OnParentMessage(ui::MessageId uMsg, ui::WParam wParam, ui::LParam lParam) {
    switch (uMsg) {
    case ui::WM_MOVE:
        RaiseStatus("Form is move...");
        return;
    case ui::WM_MOVING:
        parentMoving_ = true;
        RaiseStatus("Form is moving...");
        return;
    case ui::WM_SIZING:
        parentMoving_ = false;
        if (Raise(ResizeEvent)) RaiseStatus("Form is sizing...");
        return;
    // This message does not tell a move from a sizing, so the last WM_MOVING or WM_SIZING decides
    // through parentMoving_. The flag is copied before the status event, whose handler could
    // change it.
    case ui::WM_EXITSIZEMOVE: {
        if (!Raise(ExitSizeMove)) return;
        const bool moving = parentMoving_;
        if (!RaiseStatus(std::string("Finished ") + (moving ? "moving." : "sizing."))) return;
        if (!moving) Raise(ExitSized);
        return;
    }
    case ui::WM_WINDOWPOSCHANGED:
        if (Raise(WindowPosChanged)) RaiseStatus("Window Position Changed");
        return;
    case ui::WM_SYSCOMMAND:
        if (wParam == ui::SC_MINIMIZE) {
            if (Raise(WindowMINIMIZE)) RaiseStatus("Window MINIMIZE");
        } else if (wParam == ui::SC_MAXIMIZE) {
            // Maximising changes the size without a drag, so ExitSized is raised here as the end
            // of a sizing. The chain stops as soon as a handler has destroyed the button.
            if (Raise(WindowMAXIMIZE) && RaiseStatus("Window MAXIMIZE")) Raise(ExitSized);
        }
        return;
    case ui::WM_GETMINMAXINFO:
        // lParam is the address of the form's own structure, which is overwritten whole, so the
        // layout of sizeLimits_ must match it byte for byte.
        if (WindowSizeLimit_ && lParam) std::memcpy(reinterpret_cast<void*>(lParam), &sizeLimits_, sizeof sizeLimits_);
        return;
    default:
        return;
    }
}

}  // namespace vyx::controls
