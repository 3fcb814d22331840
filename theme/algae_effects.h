// Picture effects of the background generator, applied in place to the
// canvas after the background: 1 wave jitter, 2 smear, 3 noise, 4 soft blur,
// 6 sharpen, 7 edge lift, 11-14 / 15-18 horizontal / vertical lines, 19-22 /
// 23-26 diagonals, 27-30 a dot grid, 91 a warm tint; other codes do nothing.
// EffectFactor scales the channels the line and dot patterns mark. Every
// rewritten pixel is copied into Backup; the fourth byte is never changed.
#pragma once

#include <cstdint>

#include "theme/algae_records.h"

namespace modAlgae {

void ApplyBackgroundEffect(AlgaeCanvas& Canvas, std::int32_t Width, std::int32_t Height, std::int32_t Effect,
                           double EffectFactor);

}  // namespace modAlgae
