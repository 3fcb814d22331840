/*
 * Builds SubRip blocks of number, time line, text and blank line straight at the end of `out`.
 * WriteSubRip picks the cues and writes the frame, while AppendSubRipText fills in the text. Both
 * append, so text already in `out` stays.
 */
#include <string>

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {

namespace {

// The cue's text without outer blanks (hard spaces count as blanks), its
// line breaks and the SSA breaks "\N" and "\n" as CR LF.
void AppendSubRipText(std::string& out, std::string_view text) {
    // Declared outside the branch because `text` may view it until the loop ends.
    std::string blanked;
    if (text.find(kHardSpaceMarker) != std::string_view::npos) {
        blanked = ReplaceAll(text, kHardSpaceMarker, " ");
        text = blanked;
    }
    text = TrimBlanks(text);
    // The loop compares single characters, so a longer marker would be matched by its first one
    // alone.
    static_assert(kNewLineMarker.size() == 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == kNewLineMarker[0]) {
            out += "\r\n";
        } else if (ch == '\\' && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n')) {
            out += "\r\n";
            ++i;
        } else {
            out += ch;
        }
    }
}

}  // namespace

void WriteSubRip(const WriterContext& c, std::string& out) {
    std::int32_t block = 0;
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        if (!IsEmptyCueText(f.text)) {
            double s = c.Start(i);
            double e = c.End(i);
            // Counts written cues, not list positions: with cue 2 of 3 empty, cue 3 becomes block
            // 2.
            out += std::to_string(++block);
            out += "\r\n";
            AppendMSecsToTime(out, s + c.OffsetMs(), 0);
            out += " --> ";
            AppendMSecsToTime(out, c.WrittenEnd(s, e), 0);
            out += "\r\n";
            AppendSubRipText(out, f.text);
            out += "\r\n\r\n";
        }
        c.Progress(i);
    }
}

}  // namespace vyx::subtitles
