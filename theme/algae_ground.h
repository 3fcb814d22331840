// The ground of a generated background: the tone table, the shading around
// a centre and the four background modes, written straight into the canvas
// in storage order (bottom row first), alpha 255, each pixel into Backup.
#pragma once

#include <array>
#include <cstdint>

#include "theme/algae_params.h"
#include "theme/algae_records.h"

namespace modAlgae {

using ToneTable = std::array<std::int32_t, 256>;

// Entry i is round(scale × i / 128), at most 255: 128 is the identity.
ToneTable BuildToneTable(std::uint8_t scale);

// The fall-off curve b applied to a linear factor f: 179-255 f⁴, 129-178 f²,
// 1-127 √f (a negative f left as it is), 0 and 128 f itself.
double ShapeShadeFactor(double f, std::uint8_t b);

// The shading factor of column x of storage row y: 1 at the centre (column
// CenterX, storage row Height - CenterY), falling with the distance over the
// larger side; 1 everywhere when a centre coordinate is -1.
double ShadeFactorAt(std::int64_t x, std::int64_t y, const AlgaeBackgroundParams& p);

// The wave pattern's brightness base: round(BackTone / 255 × 170 + 30),
// 30 to 200; the brightness swings from it to 50 more (over 255).
std::int32_t WaveBrightnessBase(std::uint8_t backTone);

// Paints the ground chosen by p.BackgroundMode (already 3 when hasSource).
// Unknown modes paint nothing.
void PaintGround(AlgaeCanvas& canvas, const AlgaeBackgroundParams& p, bool hasSource, const ToneTable& tones);

}  // namespace modAlgae
