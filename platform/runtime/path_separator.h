// The one path separator of the program. Routines that split or join paths use
// these instead of a literal, so the rule lives in one place.
#pragma once

#include <string_view>

namespace vyx::platform {

inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparatorText = "/";

}  // namespace vyx::platform
