#pragma once
// The player's subtitle reader: the lines of a subtitle or lyric file turned
// into entries by the format's line rules, then into sorted cue texts
// "start->end|text" with times as hh:mm:ss,mmm.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::controls::player::cues {

// Lines ending at CR LF, LF or CR.
std::vector<std::string> SplitLines(std::string_view text);

// The entries of the lines (slot 0 collects stray lines). pump is called
// before lines 0, 100, 200, ...; when it returns false the reading stops
// and nothing comes back.
std::optional<std::vector<std::string>> ReadEntries(const std::vector<std::string>& lines, std::int32_t formatCode,
                                                   const std::function<bool()>& pump = {});

// The cues of the entries: slot 0 empty, then one cue per entry with text,
// sorted by start time (and text), shifted by offsetSeconds; every cue but
// the last ends with CR LF.
std::vector<std::string> BuildCues(std::vector<std::string> entries, double offsetSeconds);

// The 112 file-name suffixes tried after a media file's base name, in order:
// the sixteen extensions alone, then after each language infix.
const std::vector<std::string>& SubtitleSearchList();

}  // namespace vyx::controls::player::cues
