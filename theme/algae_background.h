// The decorative background generator of the splash window and the
// information panel.
#pragma once

#include <cstdint>

#include "platform/draw/picture.h"

namespace modAlgae {

// Paints a new Width × Height picture into Picture: a ground in BackColor
// (-1: a random colour) with a pattern in StrandColor. This version paints
// the ground as a soft gradient only; the strand parameters are accepted
// for the full generator.
void DrawAlgaeBackground(vyx::platform::draw::PicturePtr& Picture, std::int32_t Width, std::int32_t Height,
                         std::int32_t StrandColor, std::int32_t BackColor, std::int32_t StrandCount,
                         std::int32_t StrandMode, float StrandSize, std::int32_t StrandParam1,
                         std::int32_t StrandParam2, std::int32_t Iterations, std::int32_t RepeatFlag,
                         std::int32_t BackgroundMode, std::uint8_t Intensity, std::uint8_t ToneScale,
                         bool StrandFlag, std::int32_t CenterX, std::int32_t CenterY, std::uint8_t Shading,
                         std::int32_t PostEffect, double PostStrength, float Corner1, float Corner2, float Corner3,
                         float Corner4);

}  // namespace modAlgae
