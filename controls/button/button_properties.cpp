// The setters of the button's properties and the redraw request they end in.
#include <algorithm>

#include "controls/button/button_rows.h"
#include "platform/runtime/vb.h"
#include "platform/ui/timer_control.h"
#include "platform/ui/window_system.h"
#include "controls/common/kept_records.h"

namespace vyx::controls {

namespace ui = platform::ui;

template <typename T>
void ctlButton::SetByRow(ButtonProp p, T& field, T v) {
    const PropertyRow& r = Row(p);
    if ((r.setter == SetterKind::Guard || r.setter == SetterKind::Colour) && field == v) return;
    // The waiting state pictures show the look of the last re-render: a look
    // change that renders nothing, or a running fade frozen by Refresh, keeps it.
    if (staleStates_ && ((!r.rerender && r.setter != SetterKind::Keep && p != ButtonProp::Status) ||
                         (p == ButtonProp::Refresh && tmrTimer_ && tmrTimer_->Enabled())))
        KeepStaleLook();
    field = std::move(v);
    Mark(p);
    if (r.setter == SetterKind::Keep) return;
    // Refresh is no part of the look: what changed while it was off counted itself.
    trackedStep_ = p == ButtonProp::Refresh;
    Redraw(r.name, r.fadeIn, r.rerender);
}

void ctlButton::Mark(ButtonProp p, bool lookChanged) {
    // The value and the caption are recorded with each picture, the status
    // picks the picture, and Refresh draws nothing.
    const bool apart = p == ButtonProp::Value || p == ButtonProp::Status || p == ButtonProp::Caption ||
                       p == ButtonProp::Refresh;
    if (lookChanged && !apart) ++lookChanges_;
    PropertyChanged(Row(p).key);
    KeepRecord(marks_, Row(p).key);
}

void ctlButton::Redraw(std::string reason, bool fadeIn, bool rerender) {
    RefreshButton(std::move(reason), Status_, fadeIn, 1, rerender);
}

// ---- the setters the table describes
#define BUTTON_SETTER_DEF(type, name) \
    void ctlButton::Set##name(button_types::type v) { SetByRow(ButtonProp::name, name##_, std::move(v)); }
#define BUTTON_DEF_Std BUTTON_SETTER_DEF
#define BUTTON_DEF_Guard BUTTON_SETTER_DEF
#define BUTTON_DEF_Colour BUTTON_SETTER_DEF
#define BUTTON_DEF_Keep BUTTON_SETTER_DEF
#define BUTTON_DEF_Own(type, name)
#define BUTTON_DEF_None(type, name)
#define BUTTON_DEF_Hidden(type, name)
#define BUTTON_PROP(type, name, key, def, base, factor, setter, ...) BUTTON_DEF_##setter(type, name)
#include "controls/button/button_properties.inc"
#undef BUTTON_PROP

// ---- setters with steps of their own
void ctlButton::SetEnabled(bool v) {
    const bool same = v == Enabled_ && Status_ == 0;
    Enabled_ = v;
    Mark(ButtonProp::Enabled);
    // The look it has already: a list that reports every added row sets the
    // same state again and again, and each redraw would render four pictures.
    if (same) return;
    Status_ = 0;
    Redraw("Enabled", false, true);
}

void ctlButton::SetCaption(std::string v) {
    if (TextFormat_ == 1 && !vb::Like(v, "##:##:##,###")) return;
    Caption_ = std::move(v);
    if (!Raise(ValueChange)) return;
    if (!Raise(CaptionChange)) return;
    Mark(ButtonProp::Caption);
    Status_ = 0;
    trackedStep_ = true;
    Redraw("Caption", false, true);
}

void ctlButton::SetTransparent(std::uint8_t v) {
    if (v == Transparent_) return;
    Transparent_ = TransparentHover_ = TransparentPressed_ = TransparentDisable_ = v;
    for (ButtonProp p : {ButtonProp::Transparent, ButtonProp::TransparentHover, ButtonProp::TransparentPressed,
                         ButtonProp::TransparentDisable})
        Mark(p);
    Redraw("Transparent", true, true);
}

void ctlButton::SetMode(std::int32_t v) {
    std::shared_ptr<bool> alive = alive_;
    Mode_ = v;
    Mark(ButtonProp::Mode);
    if (v == ucModeCommandButton) {
        UncheckOptionGroup(false);
        if (!*alive) return;
    } else if (v == ucModeStatusBar || v == ucModeStatusBarButton) {
        ShowCorner_ = false;
        Mark(ButtonProp::ShowCorner);
    }
    Redraw("Mode", true, true);
}

void ctlButton::SetFont(button_types::Font v) {
    // The open editor and drop-down list keep the font they were given at loading.
    Font_ = std::move(v);
    Mark(ButtonProp::Font);
    Redraw("Font", true, true);
}

// ---- computed members
std::intptr_t ctlButton::hdc() {
    // The control's drawing surface stands for its device context.
    return reinterpret_cast<std::intptr_t>(Canvas());
}

}  // namespace vyx::controls
