// The container's picture under a control laid over the control's drawing:
// the see-through background of the owner-drawn controls and their
// transparency overlay.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/draw/device_context.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

// Blends the container's own surface under `control` over `dc` (a context
// on the control's client-sized surface) with constant alpha `alpha`
// (255 copies it). The container's AutoRedraw is switched on and its
// ScaleMode to pixels for the copy, and both are written back afterwards.
// The source origin is the control's position converted to pixels through
// its outer size (left / (width / surface width)). Returns false, drawing
// nothing, when the container has no surface or the position cannot be
// converted (a control or surface of no size); the part of the control
// that lies beyond the container's surface keeps its drawing.
// The control's top-left corner in its container's surface for a drawing of
// w × h pixels: round(Left / (Width / w)), round(Top / (Height / h)); nothing
// when a size is 0 or the quotient is not finite.
std::optional<platform::draw::Point> PositionInContainer(const platform::ui::UserControl& control, int w, int h);

bool BlendParentBackground(platform::ui::UserControl& control, platform::draw::DeviceContext& dc,
                           std::uint8_t alpha);

}  // namespace vyx::controls
