/*
 * Moves two views over the caller's text without copying, so that text must outlive them.
 */
#include "platform/text/text_lines.h"

namespace vyx::platform::text {

bool NextLine(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    std::size_t end = rest.find('\n');
    // An npos length takes everything left.
    line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
}

}  // namespace vyx::platform::text
