// Colour texts of command lines and scripts. A colour value is a Windows
// colour reference: red in the lowest byte, then green, then blue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::engine {

// `prefix` and RRGGBB.
std::string ColorToHexRGB(std::int32_t color, std::string_view prefix);
// The three values as two hex digits each, in this order.
std::string RGBToHex(std::int32_t red, std::int32_t green, std::int32_t blue);
// Upper-case hex digits of `value`, filled with "0" on the left and cut to
// the last `digits` characters.
std::string HexPad(std::int64_t value, std::int32_t digits);

}  // namespace vyx::engine
