/*
 * The text is checked character by character before strtod sees it, since strtod alone would also
 * take exponents, hex and leading blanks; the result is then rounded and range-checked.
 */
#include "controls/list/list_numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vyx::controls {

bool IsDecimalText(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == s.size();
}

std::optional<std::int32_t> DecimalTextToLong(std::string_view s) {
    if (!IsDecimalText(s)) return std::nullopt;
    const double v = std::nearbyint(std::strtod(std::string(s).c_str(), nullptr));
    // Tested after rounding: 2147483647.4 passes, while 2147483647.5 has become 2147483648 and is
    // refused.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace vyx::controls
