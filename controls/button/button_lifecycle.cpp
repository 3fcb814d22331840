// The button from creation to termination, and its stored description.
#include <algorithm>

#include "controls/button/button_rows.h"
#include "platform/ui/self_subclasser.h"
#include "platform/draw/device_context.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/form.h"
#include "platform/ui/timer_control.h"
#include "platform/ui/tooltip_window.h"

namespace vyx::controls {

namespace ui = platform::ui;

// The timers and editors are not made here but in Create, because they need this control's window
// as owner or parent.
ctlButton::ctlButton() : UserControl("VyxButton") {
    // Every system this runs on counts as the NT family.
    isWinNT_ = true;
}

// The flag turns false only after Release, so tokens copied by running calls still read true
// during the teardown and false once it is over.
ctlButton::~ctlButton() {
    // Terminate needs the whole control, so it runs here rather than in the base.
    Release();
    *alive_ = false;
}

bool ctlButton::Create(Hwnd container, ui::Form* form, std::string name, float left, float top, float width,
                       float height, int index) {
    if (!UserControl::Create(container, form, std::move(name), left, top, width, height, index)) return false;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const Hwnd own = hWnd();
    // A control of zero width or height still gives its editors a size of at least 1 by 1.
    const int w = std::max(1, ScaleWidth()), h = std::max(1, ScaleHeight());
    tmrTimer_ = std::make_unique<ui::TimerControl>();
    tmrTimer_->SetOwner(own);
    tmrTimerHover_ = std::make_unique<ui::TimerControl>();
    tmrTimerHover_->SetOwner(own);
    tmrTimer_->Timer.Connect([this] { FadeStep(); });
    // Works as a one-shot: the timer is switched off before the status returns to 0, so it does
    // not fire again until it is enabled anew.
    tmrTimerHover_->Timer.Connect([this] {
        tmrTimerHover_->SetEnabled(false);
        SetStatus(0);
    });
    cmbCombo_ = std::make_unique<ui::ComboBox>();
    if (cmbCombo_->Create(own, 0, 0, w, h, false)) sys->ShowWindow(cmbCombo_->hWnd(), ui::SW_HIDE);
    txtText_ = std::make_unique<ui::EditBox>();
    if (txtText_->Create(own, 0, 0, w, h)) sys->ShowWindow(txtText_->hWnd(), ui::SW_HIDE);
    WireEditors();
    return true;
}

void ctlButton::GiveConstituentsFont() {
    if (cmbCombo_) cmbCombo_->SetFont(Font_);
    if (txtText_) txtText_->SetFont(Font_);
}

// The hook object outlives a detach, so its existence alone does not tell whether any window is
// attached.
bool ctlButton::Hooked() const { return hook_ && hook_->AttachedCount() > 0; }

void ctlButton::InitProperties() {
    shellLibrary_ = true;
    for (ui::TimerControl* t : {tmrTimer_.get(), tmrTimerHover_.get()}) {
        // The timers exist only after Create, so either pointer may still be null.
        if (!t) continue;
        t->SetEnabled(false);
        t->SetInterval(1);
    }
    for (int i = 0; i < static_cast<int>(ButtonProp::Count); ++i) {
        const auto p = static_cast<ButtonProp>(i);
        if (Row(p).type == RowType::Computed) continue;
        // Declaration order: each derived colour follows the colour it comes from.
        ButtonRows::Assign(*this, p, ButtonRows::Default(*this, p));
    }
    GiveConstituentsFont();
}

// Each key missing from the bag takes its default. In user mode the hooks are attached only after
// all values are in place, and the first drawing comes last.
void ctlButton::ReadProperties(ui::PropertyBag& bag) {
    for (ButtonProp p : ReadOrder()) {
        const ui::PropertyValue* v = bag.Find(Row(p).key);
        // A value of the wrong type or range ends the reading here.
        if (!ButtonRows::Assign(*this, p, v ? *v : ButtonRows::Default(*this, p))) return;
        // Passed on as soon as it is read, so the editors have the font even if a later value ends
        // the reading.
        if (p == ButtonProp::Font) GiveConstituentsFont();
    }
    std::shared_ptr<bool> alive = alive_;
    if (Ambient().UserMode && !StartHooking()) return;
    if (!*alive) return;
    RefreshButton("UserControl_ReadProperties", Status_, false, 1, true);
}

void ctlButton::WriteProperties(ui::PropertyBag& bag) {
    for (ButtonProp p : WriteOrder())
        bag.WriteProperty(Row(p).key, ButtonRows::Current(*this, p), ButtonRows::Default(*this, p));
    ClearChanged();
}

// Draws only at design time; in user mode the drawing at the end of ReadProperties serves instead.
void ctlButton::Show() {
    if (!Ambient().UserMode) RefreshButton("UserControl_Show", 0, false, 1, true);
}

void ctlButton::Resize() {
    const int W = ScaleWidth(), H = ScaleHeight();
    // The grip is a 17 by 17 box near the lower right corner: a control of 100 by 40 gives {82,
    // 21, 99, 38}.
    gripRect_ = {W - 18, H - 19, W - 1, H - 2};
    RefreshButton("UserControl_Resize", Status_, false, 1, true);
}

// terminated_ makes a second call do nothing. Hooks are detached and timers stopped before the
// objects they use are destroyed, so no late message or tick finds them half gone.
void ctlButton::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    std::shared_ptr<bool> alive = alive_;
    EnableButtonTimer(false);
    if (!*alive) return;
    if (Ambient().UserMode) DetachAllSubclasses();
    shellLibrary_ = false;
    Icon_ = nullptr;
    for (ui::TimerControl* t : {tmrTimer_.get(), tmrTimerHover_.get()})
        if (t) t->SetEnabled(false);
    // The status handler may destroy the control, so the members below are touched only if it is
    // still alive.
    if (!RaiseStatus("Terminating Subclassing") || !*alive) return;
    ReleaseStateBitmaps();
    tmrTimer_.reset();
    tmrTimerHover_.reset();
    cmbCombo_.reset();
    txtText_.reset();
    tooltip_.reset();
}

void ctlButton::ParentUnloading() {
    if (Ambient().UserMode) DetachAllSubclasses();
}

void ctlButton::DetachAllSubclasses() {
    if (hook_) hook_->DetachAllSubclasses();
    // Cleared so that HookParentForm can attach the form again.
    formHooked_ = false;
}

bool ctlButton::RaiseStatus(const std::string& text) { return Raise(StatusEvent, text); }

ctlButton::Hwnd ctlButton::ParentFormHwnd() const {
    // Without a parent form the topmost window above the control stands in, or 0 when there is no
    // window system.
    if (ui::Form* f = ParentForm()) return f->hWnd();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys ? sys->RootWindow(hWnd()) : 0;
}

}  // namespace vyx::controls
