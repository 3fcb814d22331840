// The button from creation to termination, and its stored description.
#include "controls/button/button_rows.h"
#include "controls/common/self_subclasser.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace ui = platform::ui;

ctlButton::ctlButton() : UserControl("VyxButton") {
    // Every system this runs on counts as the NT family.
    isWinNT_ = true;
}

ctlButton::~ctlButton() {
    // Terminate needs the whole control, so it runs here rather than in the base.
    Release();
    *alive_ = false;
}

bool ctlButton::Create(Hwnd container, ui::Form* form, std::string name, float left, float top, float width,
                       float height, int index) {
    return UserControl::Create(container, form, std::move(name), left, top, width, height, index);
}

bool ctlButton::Hooked() const { return hook_ && hook_->AttachedCount() > 0; }

void ctlButton::InitProperties() {
    shellLibrary_ = true;
    for (int i = 0; i < static_cast<int>(ButtonProp::Count); ++i) {
        const auto p = static_cast<ButtonProp>(i);
        if (Row(p).type == RowType::Computed) continue;
        // Declaration order: each derived colour follows the colour it comes from.
        ButtonRows::Assign(*this, p, ButtonRows::Default(*this, p));
    }
}

void ctlButton::ReadProperties(ui::PropertyBag& bag) {
    for (ButtonProp p : ReadOrder()) {
        const ui::PropertyValue* v = bag.Find(Row(p).key);
        // A value of the wrong type or range ends the reading here.
        if (!ButtonRows::Assign(*this, p, v ? *v : ButtonRows::Default(*this, p))) return;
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

void ctlButton::Show() {
    if (!Ambient().UserMode) RefreshButton("UserControl_Show", 0, false, 1, true);
}

void ctlButton::Resize() {
    const int W = ScaleWidth(), H = ScaleHeight();
    gripRect_ = {W - 18, H - 19, W - 1, H - 2};
    RefreshButton("UserControl_Resize", Status_, false, 1, true);
}

void ctlButton::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    std::shared_ptr<bool> alive = alive_;
    if (Ambient().UserMode) DetachAllSubclasses();
    shellLibrary_ = false;
    Icon_ = nullptr;
    if (!RaiseStatus("Terminating Subclassing") || !*alive) return;
    ReleaseStateBitmaps();
}

void ctlButton::ParentUnloading() {
    if (Ambient().UserMode) DetachAllSubclasses();
}

void ctlButton::DetachAllSubclasses() {
    if (hook_) hook_->DetachAllSubclasses();
}

bool ctlButton::RaiseStatus(const std::string& text) { return Raise(StatusEvent, text); }

ctlButton::Hwnd ctlButton::ParentFormHwnd() const {
    if (ui::Form* f = ParentForm()) return f->hWnd();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys ? sys->RootWindow(hWnd()) : 0;
}

}  // namespace vyx::controls
