/*
 * Splits a colour number into channels and joins channels into a number; brightness is changed by
 * splitting, shifting each channel and joining again.
 */
#include "app/colour_routines.h"

#include "platform/runtime/vb.h"

#include <algorithm>

namespace modMain {

RgbChannels SplitRGB(std::int32_t colour) {
    RgbChannels c;
    c.red = colour & 255;
    c.green = (colour / 256) & 255;
    c.blue = (colour / 65536) & 255;
    return c;
}

std::optional<std::int32_t> MakeRGB(std::int32_t red, std::int32_t green, std::int32_t blue) {
    // Summed in 64 bits, so a large channel reaches the range test instead of overflowing.
    const std::int64_t v = static_cast<std::int64_t>(red) + static_cast<std::int64_t>(green) * 256 +
                           static_cast<std::int64_t>(blue) * 65536;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::int32_t AdjustBrightness(std::int32_t colour, float factor) {
    const RgbChannels c = SplitRGB(colour);
    // The float factor widened to double, as the runtime computes a Single.
    const double add = static_cast<double>(factor) * 255.0;
    auto shade = [&](std::int32_t ch) {
        std::int32_t v = vyx::vb::CLng(ch + add);
        // Only the side the shift moves towards needs a limit: at 0.5 channel 200 gives 327.5,
        // rounds to 328 and becomes 255.
        return factor > 0 ? std::min(v, 255) : std::max(v, 0);
    };
    // Channels stay within 0..255, so joining cannot overflow.
    return MakeRGB(shade(c.red), shade(c.green), shade(c.blue)).value_or(0);
}

}  // namespace modMain
