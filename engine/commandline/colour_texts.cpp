/*
 * Turns a colour value into RRGGBB text: ColorToHexRGB splits it into channels, RGBToHex joins
 * them and HexPad holds each to two digits.
 */
#include "engine/commandline/colour_texts.h"

#include "app/colour_routines.h"
#include "platform/runtime/vb.h"

namespace vyx::engine {

std::string HexPad(std::int64_t value, std::int32_t digits) {
    if (digits < 1) return {};
    // The last `digits` characters of digits-1 zeros and the hex digits.
    const std::string hex = vb::Hex(value);
    const auto n = static_cast<std::size_t>(digits);
    // A number that is too long loses its high digits: 0x1FF cut to 2 digits gives "FF", while 10
    // is filled up to "0A".
    if (hex.size() >= n) return hex.substr(hex.size() - n);
    return std::string(n - hex.size(), '0') + hex;
}

std::string RGBToHex(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return HexPad(red, 2) + HexPad(green, 2) + HexPad(blue, 2);
}

std::string ColorToHexRGB(std::int32_t color, std::string_view prefix) {
    const modMain::RgbChannels c = modMain::SplitRGB(color);
    return std::string(prefix) + RGBToHex(c.red, c.green, c.blue);
}

}  // namespace vyx::engine
