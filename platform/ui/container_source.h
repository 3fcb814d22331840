// The container's own surface under a control, as a drawing source for the
// control's painters: what lies beneath it, to copy, blend or sample.
#pragma once

#include <optional>

#include "platform/draw/device_context.h"

namespace vyx::platform::ui {

class UserControl;

// The control's top-left corner in its container, in pixels:
// round(Left / (Width / ScaleWidth)), round(Top / (Height / ScaleHeight)) from
// the extender, halves to even. No value while a size or a quotient is 0 or
// not finite.
std::optional<draw::Point> ControlPositionInContainer(const UserControl& control);

// A device context over a copy of the ScaleWidth × ScaleHeight container
// pixels at that position: its (0, 0) is the pixel under the control's
// top-left corner. Pixels beyond the container's surface read black. No value
// without a container surface, a position, or for an empty control.
std::optional<draw::DeviceContext> ContainerSourceUnder(UserControl& control);

}  // namespace vyx::platform::ui
