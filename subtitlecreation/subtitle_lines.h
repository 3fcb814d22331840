// One line of the subtitle being edited, as the editor keeps it: the time
// range text "start->end" and the line's text, and the rules that read and
// write the line format handed to and from the subtitle converter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitleedit {

inline constexpr std::string_view kLineKey = "SubtitleString";
inline constexpr std::string_view kZeroTime = "00:00:00,000";
inline constexpr std::string_view kUnsetRange = "00:00:00,000->00:00:00,000";

struct SubtitleLine {
    std::string TitleText;  // start time text, "->", end time text
    std::string Text;
    bool operator==(const SubtitleLine&) const = default;
};

// The start and end pieces of a range text, split at the first "->"; the end
// is empty when there is none.
std::string StartPiece(std::string_view range);
std::string EndPiece(std::string_view range);
std::string JoinRange(std::string_view start, std::string_view end);

// One line of converter output: CR and LF removed; taken only when it holds
// "->" and "|"; the range is what stands before the first "|", the text all
// that follows it (a bar in a cue's text is kept). The format's break words
// in the text become line breaks ("\n"): a cue keeps its lines in the editor.
std::optional<SubtitleLine> ParseLineFormatLine(std::string_view line);
// All lines of a whole converter output, in file order.
std::vector<SubtitleLine> ParseLineFormatText(std::string_view text);

// The hand-over line of one subtitle line: the range, "|" and the text,
// whose line breaks travel as the format's break words. The converter takes
// everything after the first "|" as the text, so a bar in it stays a bar.
std::string LineFormatLine(const SubtitleLine& line);

}  // namespace vyx::subtitleedit
