/*
 * Writes the formats that put a start and an end time on each cue as text. A shared loop goes
 * through the cues from 1 up, skips those without text and hands the rest to the writer's own
 * lambda, with times and text ready to print. The writers differ in header, punctuation, time
 * style and line breaks.
 */
#include <string>

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {
namespace {

struct Timed {
    double start;
    double end;
    std::string text;
};

// Shared frame: every non-empty cue with its written times and cleaned text
// (line breaks as blanks unless told to keep them).
template <typename Emit>
void EachTimedCue(const WriterContext& c, Emit emit, bool keepBreaks = false) {
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        if (!IsEmptyCueText(f.text)) {
            double s = c.Start(i);
            double e = c.End(i);
            // WrittenEnd takes the cue's start and end before the offset, which is added here to
            // the start alone.
            emit(Timed{s + c.OffsetMs(), c.WrittenEnd(s, e), keepBreaks ? TextWithBreaks(f.text) : CleanedText(f.text)});
        }
        // Called for skipped cues too, so progress runs on to the last cue.
        c.Progress(i);
    }
}

struct StlSetting {
    const char* key;
    int tabs;
    const char* value;
};

// The tabs are counted so that, with tab stops of eight, the equals signs line up at column 32:
// $Bold is 5 wide and takes 4 tabs, $BackgroundContrast is 19 wide and takes 2. A null key stands
// for a blank line.
constexpr StlSetting kStlSettings[] = {
    {"$FontName", 3, "Verdana"},     {"$FontSize", 3, "32"},          {"$HorzAlign", 3, "Center"},
    {"$VertAlign", 3, "bottom"},     {"$Bold", 4, "TRUE"},            {"$UnderLined", 3, "FALSE"},
    {"$Italic", 4, "FALSE"},         {"$XOffset", 3, "0"},            {"$YOffset", 3, "33"},
    {"$TextContrast", 3, "15"},      {"$Outline1Contrast", 2, "15"},  {"$Outline2Contrast", 2, "12"},
    {"$BackgroundContrast", 2, "0"}, {"$ForceDisplay", 3, "TRUE"},    {"$FadeIn", 4, "0"},
    {"$FadeOut", 3, "0"},            {"$ColorIndex1", 3, "0   "},     {"$ColorIndex2", 3, "0"},
    {"$ColorIndex3", 3, "8"},        {"$ColorIndex4", 3, "0"},        {nullptr, 0, nullptr},
    {"$TapeOffset", 3, "FALSE"},     {nullptr, 0, nullptr},
};

}  // namespace

void WriteStl(const WriterContext& c, std::string& out) {
    for (const auto& s : kStlSettings) {
        if (!s.key) {
            WriteLine(out, "");
            continue;
        }
        WriteLine(out, std::string(s.key) + std::string(static_cast<std::size_t>(s.tabs), '\t') + "=\t" + s.value);
    }
    EachTimedCue(c, [&](const Timed& t) {
        WriteLine(out, MSecsToTime(t.start, 5) + "\t,\t" + MSecsToTime(t.end, 5) + "\t,\t" + t.text);
    });
}

void WriteVsf(const WriterContext& c, std::string& out) {
    WriteLine(out, "{* VIPLAY SUBTITLE FILE *}");
    EachTimedCue(c, [&](const Timed& t) {
        WriteLine(out, MSecsToTime(t.start, 0) + "-" + MSecsToTime(t.end, 0) + "=" + t.text);
    });
}

void WriteDks(const WriterContext& c, std::string& out) {
    EachTimedCue(c, [&](const Timed& t) {
        WriteLine(out, "[" + MSecsToTime(t.start, 99) + "]" + t.text);
        WriteLine(out, "[" + MSecsToTime(t.end, 99) + "]");
    });
}

// The line format keeps a cue's lines: each break is the format's break word.
void WriteStxt(const WriterContext& c, std::string& out) {
    EachTimedCue(
        c,
        [&](const Timed& t) {
            // Escaping comes first so that the break words put in afterwards stay as they are; the
            // marker must come through it whole.
            WriteLine(out, MSecsToTime(t.start, 0) + "->" + MSecsToTime(t.end, 0) + "|" +
                               ReplaceAll(StxtEscaped(t.text), kNewLineMarker, kStxtNewLine));
        },
        true);
}

}  // namespace vyx::subtitles
