/*
 * Turns slider values into signed millisecond steps and applies them to the edges of range texts.
 * Each range function splits the text into its two pieces, rewrites the pieces concerned and joins
 * them again, so an edge that is not moved is passed on as text and not parsed. Nothing is kept
 * between calls, and ShiftAllLines alone changes its argument in place.
 */
#include "subtitlecreation/line_edits.h"

#include <cmath>

#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitleedit {

namespace st = vyx::subtitles;

// The match is exact, so any other spelling gives None, which ShiftRange and ShiftAllLines treat
// as no shift.
OffsetKind OffsetKindFromWord(std::string_view word) {
    if (word == "时间块整体偏移") return OffsetKind::WholeLine;
    if (word == "开始点偏移") return OffsetKind::StartOnly;
    if (word == "结束点偏移") return OffsetKind::EndOnly;
    return OffsetKind::None;
}

double OffsetStepMSecs(std::int32_t sliderValue, bool earlier) {
    const double step = static_cast<double>(sliderValue) * 100.0;
    return earlier ? -step : step;
}

std::int32_t OffsetSliderValue(std::string_view stored) {
    const double v = vyx::vb::Val(stored);
    // Text without a leading number reads as 0 and ends here as 1.
    if (!(v >= 1)) return 1;  // also NaN
    if (v > 100) return 100;
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::string MarkTimeText(double positionSeconds) { return st::MSecsToTime(positionSeconds * 1000.0); }

std::string ShiftTimeText(std::string_view t, double d) { return st::MSecsToTime(st::TimeToMSecs(t) + d); }

double PieceSeconds(std::string_view piece) { return st::TimeToSec(piece, true); }

// Since the edges are clamped separately, a line can get shorter: 00:00:00,300 to 00:00:02,000
// moved whole by -500 becomes 00:00:00,000 to 00:00:01,500.
std::string ShiftRange(std::string_view range, double d, OffsetKind kind) {
    std::string start = StartPiece(range), end = EndPiece(range);
    switch (kind) {
        case OffsetKind::WholeLine: return JoinRange(ShiftTimeText(start, d), ShiftTimeText(end, d));
        case OffsetKind::StartOnly: return JoinRange(ShiftTimeText(start, d), end);
        case OffsetKind::EndOnly: return JoinRange(start, ShiftTimeText(end, d));
        case OffsetKind::None: break;
    }
    return std::string(range);
}

std::string WithStart(std::string_view range, std::string_view start) { return JoinRange(start, EndPiece(range)); }
std::string WithEnd(std::string_view range, std::string_view end) { return JoinRange(StartPiece(range), end); }

void ShiftAllLines(std::vector<SubtitleLine>& lines, double d, OffsetKind kind) {
    if (kind == OffsetKind::None) return;
    for (SubtitleLine& l : lines) l.TitleText = ShiftRange(l.TitleText, d, kind);
}

std::int32_t PreviousLineIndex(std::int32_t listIndex, std::int32_t count) {
    if (count <= 0) return -1;
    // With 5 lines, index 3 gives 2, while 0, -1 and an out-of-range 7 all give 4.
    if (listIndex <= 0 || listIndex >= count) return count - 1;
    return listIndex - 1;
}

std::int32_t NextLineIndex(std::int32_t listIndex, std::int32_t count) {
    if (count <= 0) return -1;
    if (listIndex < 0 || listIndex >= count - 1) return 0;
    return listIndex + 1;
}

std::string DeleteQuestion(std::string_view question, std::string_view lineText) {
    std::string out(question);
    // Only spaces count as blank, and the text is appended untrimmed.
    const std::size_t first = lineText.find_first_not_of(' ');
    if (first != std::string_view::npos) out.append(": ").append(lineText);
    return out;
}

}  // namespace vyx::subtitleedit
