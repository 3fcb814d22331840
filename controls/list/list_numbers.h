// Whole numbers in the texts the list reads (its list file, number ranges of
// drop-down rows): decimal digits with an optional sign and fraction and
// nothing else, rounded halves to even.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vyx::controls {

// "12", "-3", "+2.5", "7." and ".5" are decimal texts; "", "+", ".", "1e3",
// "1.2.3" and " 1" are not.
bool IsDecimalText(std::string_view s);
// The number rounded halves to even; none for another text or a value
// outside 32 bits.
std::optional<std::int32_t> DecimalTextToLong(std::string_view s);

}  // namespace vyx::controls
