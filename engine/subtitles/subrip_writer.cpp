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
            std::string text = ReplaceAll(TrimBlanks(ReplaceAll(f.text, kHardSpaceMarker, " ")), kNewLineMarker, "\r\n");
            text = ReplaceAll(ReplaceAll(text, "\\N", "\r\n"), "\\n", "\r\n");
            WriteLine(out, std::to_string(++block));
            WriteLine(out, MSecsToTime(s + c.OffsetMs(), 0) + " --> " + MSecsToTime(c.WrittenEnd(s, e), 0));
            WriteLine(out, text + "\r\n");
        }
        c.Progress(i);
    }
}

}  // namespace vyx::subtitles
