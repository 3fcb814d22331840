// Delimited lists, number ranges and text between markers. Positions count
// characters; comparisons are exact.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modMain {

// 0-based index of `item` among the parts of `list` cut at `delimiter`;
// -1 when the list holds no delimiter; 0 when no part equals the item.
std::int32_t IndexInList(std::string_view list, std::string_view item, std::string_view delimiter);

// "first<sep>first+1<sep>...last"; empty when last < first.
std::string JoinNumberRange(std::int32_t first, std::int32_t last, std::string_view separator);

// Text between the occurrence-th start marker and the next end marker after
// it; no value when a marker is missing or the end marker is not found.
std::optional<std::string> GetTextBetween(std::string_view text, std::string_view startMarker,
                                          std::string_view endMarker, std::int32_t occurrence);

// Text after the occurrence-th marker; no value when the marker is missing.
std::optional<std::string> GetTextAfter(std::string_view text, std::string_view marker,
                                        std::int32_t occurrence);

}  // namespace modMain
