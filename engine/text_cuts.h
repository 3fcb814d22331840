// The engine's two text cuts on tool output: the text between two tags, and
// the stream id of a stream line.
#pragma once

#include <string>
#include <string_view>

namespace vyx::engine {

// Trimmed text between the first `firstTag` (any case) and the next
// `secondTag` after it (with case); "" when the second does not follow.
// An empty second tag takes the rest; an empty first tag the text before the
// second (any case).
std::string GetString(std::string_view text, std::string_view firstTag, std::string_view secondTag);

// "Stream#0.1(eng):Audio:aac" gives "0.1"; "Stream#0.0:Video:mpeg4" gives "0.0".
std::string GetStreamNumber(std::string_view streamLine);

}  // namespace vyx::engine
