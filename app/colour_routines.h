// Colour references (red in the lowest byte, then green, then blue) as plain
// numbers; system-colour codes are not resolved here.
#pragma once

#include <cstdint>
#include <optional>

namespace modMain {

struct RgbChannels {
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

RgbChannels SplitRGB(std::int32_t colour);
// red + green*256 + blue*65536 without masking; no value when the sum leaves
// the 32-bit signed range.
std::optional<std::int32_t> MakeRGB(std::int32_t red, std::int32_t green, std::int32_t blue);
// Each channel + factor*255 (computed in double from the float), rounded
// half-even; clamped at 255 for factor > 0, else at 0.
std::int32_t AdjustBrightness(std::int32_t colour, float factor);

}  // namespace modMain
