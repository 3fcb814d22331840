// File-name patterns as the Windows find functions match them.
#pragma once

#include <string_view>

namespace vyx::platform::files {

// "*" matches any run of characters, "?" one character; letters compare
// without regard to ASCII case. As on Windows, "*.*" matches every name, a
// pattern ending in ".*" also matches the name without that extension part
// ("abc" matches "abc.*"), and a pattern ending in "." matches only names
// without a dot ("*." matches "README"). Characters are UTF-8 characters.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// True when the text holds "*" or "?".
bool HasWildcard(std::string_view text);

}  // namespace vyx::platform::files
