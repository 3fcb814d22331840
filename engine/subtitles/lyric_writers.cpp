/*
 * Writes two lyric formats from the same cue list, appending to the caller's text. Both put out a
 * fixed header and then walk the cues in order, taking times from the context and adding the
 * offset only as they write. Progress is called for each cue, whether or not it gave a line.
 */
#include <string>

#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {

void WriteLrc(const WriterContext& c, std::string& out) {
    WriteLine(out, "[ti:" + c.options.s_TitleString + "]");
    WriteLine(out, "[ar:]");
    WriteLine(out, "[al:]");
    WriteLine(out, "[by:VYX]");
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        // A blank cue gives no line but still counts as progress below.
        if (!IsEmptyCueText(f.text))
            WriteLine(out, "[" + MSecsToTime(c.Start(i) + c.OffsetMs(), 2) + "]" + CleanedText(f.text));
        c.Progress(i);
    }
}

void WriteKaraokeScript(const WriterContext& c, std::string& out) {
    static constexpr const char* kHeader[] = {
        "karaoke := CreateKaraokeObject;", "karaoke.rows := 2;",        "karaoke.clear;",
        "karaoke.singer := '';",           "karaoke.songname := '';",   "karaoke.TimeOffset := 0;",
        "karaoke.AnimateColor := RGB(0,0,0);", "karaoke.NormalColor := RGB(0,0,0);",
        "karaoke.Font('', 0, false);",     "",
    };
    for (const char* line : kHeader) WriteLine(out, line);
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        const double s = c.Start(i);
        const double e = c.End(i);
        const double start = s + c.OffsetMs();
        const double end = c.WrittenEnd(s, e);
        const std::string text = CleanedText(f.text);
        // One duration is written per UTF-16 unit. An empty text has L = 0, so the loop is not
        // entered and D is never divided by zero.
        const std::int32_t L = Utf16Length(text);
        // A zero end is written 10 s after the start; the shares follow what is written.
        const double D = e == 0 ? end - start : e - s;
        std::string durations;
        for (std::int32_t k = 0; k < L; ++k) {
            if (k > 0) durations += ",";
            // Each share is rounded by itself: 4000 ms over 8 units gives 500 each, while 1000 ms
            // over 3 gives 333 each, 1 ms short in sum.
            durations += std::to_string(vb::CLng(D / L));
        }
        WriteLine(out, "karaoke.add('" + MSecsToTime(start, 3) + "', '" + MSecsToTime(end, 3) + "', '" + text +
                           "', '" + durations + "');");
        c.Progress(i);
    }
}

}  // namespace vyx::subtitles
