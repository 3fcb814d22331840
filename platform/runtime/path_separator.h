// The one path separator of the program. Routines that split or join paths use
// these instead of a literal, so the rule lives in one place.
#pragma once

#include <cstddef>
#include <string_view>

namespace vyx::platform {

inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparatorText = "/";

// Position of the "." that starts the extension: the last one in the last
// path component, npos when that component has none ("/a.b/plain" has no
// extension; a dot in a folder name never starts one).
inline std::size_t ExtensionDot(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return dot;
    const std::size_t slash = path.rfind(kPathSeparator);
    return slash != std::string_view::npos && slash > dot ? std::string_view::npos : dot;
}

}  // namespace vyx::platform
