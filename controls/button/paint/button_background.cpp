// What lies beneath: the transparency levels, the opaque copy of the
// container under the control, and the blend of it at a level.
#include "controls/button/ctl_button.h"
#include "controls/common/parent_blend.h"
#include "platform/draw/device_context.h"

namespace vyx::controls {

namespace draw = platform::draw;

void ctlButton::ApplyTransparency(draw::DeviceContext& dc, std::int32_t State) {
    if (!Enabled_ && TransparentDisable_ > 0) BlendParentBackground(dc, TransparentDisable_);
    else if (Transparent_ > 0 && (State == 0 || State == 3)) BlendParentBackground(dc, Transparent_);
    else if (TransparentHover_ > 0 && State == 1) BlendParentBackground(dc, TransparentHover_);
    else if (TransparentPressed_ > 0 && State == 2) BlendParentBackground(dc, TransparentPressed_);
}

void ctlButton::CopyParentBackground(draw::DeviceContext& dc, std::int32_t, std::int32_t) {
    // The container's settings come back as they were, so the copy leaves them unchanged.
    controls::BlendParentBackground(*this, dc, 255);
}

void ctlButton::BlendParentBackground(draw::DeviceContext& hDC, std::uint8_t Level) {
    controls::BlendParentBackground(*this, hDC, Level);
}

}  // namespace vyx::controls
