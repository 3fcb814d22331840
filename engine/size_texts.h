// Short size texts of the progress information, the probe summary and the
// thumbnail sheets: 512B, 1.50KB, 700.25MB, 4.37GB.
#pragma once

#include <string>
#include <string_view>

namespace vyx::engine {

// Below 1024 the count itself and "B"; then KB, MB (below 1000 MiB) and GB,
// with two decimals ("0.00") or as a whole number ("#"), halves upward.
std::string FormatByteSize(double bytes, bool twoDecimals);
// The size text of the file at `path`; a missing file gives "0B".
std::string FormatFileSize(std::string_view path, bool twoDecimals);

}  // namespace vyx::engine
