/*
 * Splits, builds and searches strings without shared state. Both marker routines find their
 * starting point through FindOccurrence and report failure as an empty optional, so an empty
 * string is a real result.
 */
#include "app/text_routines.h"

#include "platform/runtime/vb.h"

#include <vector>

namespace modMain {

namespace vb = vyx::vb;

std::int32_t IndexInList(std::string_view list, std::string_view item, std::string_view delimiter) {
    // A list without a delimiter gives -1 even if it equals the item. Since 0 also stands for no
    // match, it does not prove the item is present: in "a;b;c" both "a" and "x" give 0, and "b"
    // gives 1.
    if (delimiter.empty() || list.find(delimiter) == std::string_view::npos) return -1;
    const std::vector<std::string> parts = vb::Split(list, delimiter);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i] == item) return static_cast<std::int32_t>(i);
    return 0;
}

std::string JoinNumberRange(std::int32_t first, std::int32_t last, std::string_view separator) {
    std::string out;
    // The 64-bit counter lets the loop end when last is the largest 32-bit value.
    for (std::int64_t i = first; i <= last; ++i) {
        if (i != first) out += separator;
        out += std::to_string(i);
    }
    return out;
}

namespace {

// Byte index of the occurrence-th marker, each searched from one character
// after the previous one. No value for an occurrence below 1 or beyond the
// markers in the text (the search would wrap to a meaningless position).
std::optional<std::size_t> FindOccurrence(std::string_view text, std::string_view marker, std::int32_t occurrence) {
    if (occurrence < 1 || marker.empty()) return std::nullopt;
    std::size_t from = 0;
    std::size_t pos = std::string_view::npos;
    for (std::int32_t k = 0; k < occurrence; ++k) {
        pos = text.find(marker, from);
        if (pos == std::string_view::npos) return std::nullopt;
        // Moving on by one character lets occurrences overlap: "aa" is found in "aaa" at 0 and at
        // 1.
        from = pos + 1;
    }
    return pos;
}

}  // namespace

std::optional<std::string> GetTextBetween(std::string_view text, std::string_view startMarker,
                                          std::string_view endMarker, std::int32_t occurrence) {
    if (startMarker.empty() || endMarker.empty()) return std::nullopt;
    if (text.find(startMarker) == std::string_view::npos || text.find(endMarker) == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::size_t> start = FindOccurrence(text, startMarker, occurrence);
    if (!start) return std::nullopt;
    const std::size_t end = text.find(endMarker, *start + 1);
    const std::size_t from = *start + startMarker.size();
    // The search for the end marker starts inside a longer start marker, so a hit there is
    // refused. Adjacent markers, as in "[]", give an empty string.
    if (end == std::string_view::npos || end < from) return std::nullopt;
    return std::string(text.substr(from, end - from));
}

std::optional<std::string> GetTextAfter(std::string_view text, std::string_view marker, std::int32_t occurrence) {
    const std::optional<std::size_t> pos = FindOccurrence(text, marker, occurrence);
    if (!pos) return std::nullopt;
    // A marker at the very end gives an empty string, not a missing value.
    return std::string(text.substr(*pos + marker.size()));
}

}  // namespace modMain
