#include <string>

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {

void WriteSubRip(const WriterContext& c, std::string& out) {
    std::int32_t block = 0;
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        if (!IsEmptyCueText(f.text)) {
            double s = c.Start(i);
            double e = c.End(i);
            out += std::to_string(++block);
            out += "\r\n";
            AppendMSecsToTime(out, s + c.OffsetMs(), 0);
            out += " --> ";
            AppendMSecsToTime(out, c.WrittenEnd(s, e), 0);
            out += "\r\n";
            const std::string_view plain = TrimBlanks(f.text);
            if (plain.find_first_of("\\") == std::string_view::npos &&
                plain.find(kNewLineMarker) == std::string_view::npos &&
                f.text.find(kHardSpaceMarker) == std::string_view::npos) {
                out += plain;  // nothing to turn into line breaks or blanks
            } else {
                std::string text =
                    ReplaceAll(TrimBlanks(ReplaceAll(f.text, kHardSpaceMarker, " ")), kNewLineMarker, "\r\n");
                out += ReplaceAll(ReplaceAll(text, "\\N", "\r\n"), "\\n", "\r\n");
            }
            out += "\r\n\r\n";
        }
        c.Progress(i);
    }
}

}  // namespace vyx::subtitles
