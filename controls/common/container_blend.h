// The container's own picture behind a control, laid over the control's
// drawing with a constant alpha (255: the container's picture alone). The
// list's see-through background, the player's and the slider's blends share
// it. The container's settings are read only, never changed.
#pragma once

#include <cstdint>

#include "platform/draw/device_context.h"
#include "platform/ui/user_control.h"

namespace vyx::controls {

// Blends the container's surface at the control's position (pixels) into
// `dst` at (0, 0), `width` × `height`; the part outside the container's
// surface is left as it was. Alpha 0 or no container picture: no change.
void BlendContainerPicture(platform::draw::DeviceContext& dst, platform::ui::UserControl& control, int width,
                           int height, std::uint8_t alpha);

}  // namespace vyx::controls
