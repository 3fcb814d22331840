// What lies beneath: the transparency levels, the opaque copy of the
// container under the control, and the blend of it at a level.
#include <optional>

#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "platform/ui/container_source.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

void ctlButton::ApplyTransparency(draw::DeviceContext& dc, std::int32_t State) {
    if (!Enabled_ && TransparentDisable_ > 0) BlendParentBackground(dc, TransparentDisable_);
    else if (Transparent_ > 0 && (State == 0 || State == 3)) BlendParentBackground(dc, Transparent_);
    else if (TransparentHover_ > 0 && State == 1) BlendParentBackground(dc, TransparentHover_);
    else if (TransparentPressed_ > 0 && State == 2) BlendParentBackground(dc, TransparentPressed_);
}

void ctlButton::CopyParentBackground(draw::DeviceContext& dc, std::int32_t W, std::int32_t H) {
    std::optional<draw::DeviceContext> under = ui::ContainerSourceUnder(*this);
    if (!under) return;
    dc.AlphaBlend(0, 0, W, H, *under, 0, 0, W, H, draw::BlendFunction{0, 0, 255, 0});
}

void ctlButton::BlendParentBackground(draw::DeviceContext& hDC, std::uint8_t Level) {
    // The layer keeps every window's surface, so only the scale needs pixels.
    ui::Form* form = ParentForm();
    const bool formContainer = form && form->hWnd() == ContainerHwnd();
    const ui::ScaleMode oldMode = formContainer ? form->GetScaleMode() : ui::ScaleMode::Pixels;
    const bool changed = formContainer && oldMode != ui::ScaleMode::Pixels;
    if (changed) form->SetScaleMode(ui::ScaleMode::Pixels);
    const std::int32_t W = ScaleWidth(), H = ScaleHeight();
    if (std::optional<draw::DeviceContext> under = ui::ContainerSourceUnder(*this))
        hDC.AlphaBlend(0, 0, W, H, *under, 0, 0, W, H, draw::BlendFunction{0, 0, Level, 0});
    if (changed) form->SetScaleMode(oldMode);
}

}  // namespace vyx::controls
