// Walking a text line by line: lines end at LF, a CR before it is dropped,
// and a final LF starts no further (empty) line.
#pragma once

#include <string_view>

namespace vyx::platform::text {

// Cuts the next line off the front of `rest` into `line`; false when `rest`
// is used up.
bool NextLine(std::string_view& rest, std::string_view& line);

}  // namespace vyx::platform::text
