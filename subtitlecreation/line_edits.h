// The editor's time edits as plain functions over range texts and line
// lists: marks from the player's position, shifts of one edge, one line or
// every line, and the steps from line to line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "subtitlecreation/subtitle_lines.h"

namespace vyx::subtitleedit {

// Which edges a whole-list shift moves, from the offset-kind word.
enum class OffsetKind { WholeLine, StartOnly, EndOnly, None };
OffsetKind OffsetKindFromWord(std::string_view word);

// The slider's step in milliseconds: value × 100, negative for "earlier".
double OffsetStepMSecs(std::int32_t sliderValue, bool earlier);
// The stored slider value: the leading number of the text, clamped to 1..100.
std::int32_t OffsetSliderValue(std::string_view stored);

// The time text of a player position in seconds (rounded half-even to the
// millisecond).
std::string MarkTimeText(double positionSeconds);
// t moved by d milliseconds; a result below zero is "00:00:00,000".
std::string ShiftTimeText(std::string_view t, double d);
// Seconds of a time piece as the player takes them.
double PieceSeconds(std::string_view piece);

// The range with its start, its end or both moved by d; each edge is clamped
// at zero on its own.
std::string ShiftRange(std::string_view range, double d, OffsetKind kind);
std::string WithStart(std::string_view range, std::string_view start);
std::string WithEnd(std::string_view range, std::string_view end);

// Every line shifted by the kind; OffsetKind::None leaves them.
void ShiftAllLines(std::vector<SubtitleLine>& lines, double d, OffsetKind kind);

// The selection after "previous" and "next" (wrapping; -1 selects the last or
// the first); -1 for an empty list.
std::int32_t PreviousLineIndex(std::int32_t listIndex, std::int32_t count);
std::int32_t NextLineIndex(std::int32_t listIndex, std::int32_t count);

// The delete question: "删除字幕", plus ": " and the text when the trimmed
// text is not empty.
std::string DeleteQuestion(std::string_view question, std::string_view lineText);

}  // namespace vyx::subtitleedit
