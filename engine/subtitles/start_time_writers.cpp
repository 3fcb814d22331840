/*
 * Writes the cue list in layouts that store a start time and no end, and as plain text without
 * times. The timed writers share EachStartCue, which picks the cues, shifts their starts and hands
 * time and text to a lambda that formats them. WritePlainText walks the list itself and so keeps
 * empty cues too. The result is appended to `out`.
 */
#include <cmath>
#include <string>

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {
namespace {

// Every non-empty cue with its written start and cleaned text.
template <typename Emit>
void EachStartCue(const WriterContext& c, Emit emit) {
    // Cue numbers run from 1 to Count() inclusive; a skipped cue still reports its progress.
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        CueFields f = c.Fields(i);
        if (!IsEmptyCueText(f.text)) emit(c.Start(i) + c.OffsetMs(), CleanedText(f.text));
        c.Progress(i);
    }
}

// Hundredths of a second in at least eight digits: 12345 ms gives 1234.5, rounds to 1235 and
// becomes "00001235". A minus sign goes before the padding, so -50 ms gives "-00000005".
std::string Hundredths8(double startMs) {
    double h = std::round(vb::Round(startMs) / 10);  // halves away from zero
    long long v = static_cast<long long>(h);
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

// "&", "<" and ">" as entities, so that the markup of the file stays apart
// from the text.
std::string Escaped(const std::string& text) {
    // "&" goes first: done last, it would turn the "&lt;" made from "<" into "&amp;lt;".
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

}  // namespace

void WriteXmlLyric(const WriterContext& c, std::string& out) {
    WriteLine(out, "<?xml version=\"1.0\" encoding=\"gb2312\"?>");
    WriteLine(out, "<!-- VYX SubtitleConverter -->");
    WriteLine(out, "<Lyric>");
    WriteLine(out, "  <song>");
    WriteLine(out, "  </song>");
    WriteLine(out, "  <lines>");
    EachStartCue(c, [&](double start, const std::string& text) {
        WriteLine(out, "    <line begin=\"" + MSecsToTime(start, 2) + "\">" + Escaped(text) + "</line>");
    });
    WriteLine(out, "  </lines>");
    WriteLine(out, "</Lyric>");
}

void WriteSami(const WriterContext& c, std::string& out) {
    WriteLine(out, "<SAMI>");
    WriteLine(out, "<BODY>");
    EachStartCue(c, [&](double start, const std::string& text) {
        // Rounded before the cast, which alone would cut the fraction off.
        WriteLine(out, "<sync start=" + std::to_string(static_cast<long long>(vb::Round(start))) + ">" + Escaped(text));
    });
    WriteLine(out, "</BODY>");
    WriteLine(out, "</SAMI>");
}

void WriteSnc(const WriterContext& c, std::string& out) {
    EachStartCue(c, [&](double start, const std::string& text) {
        WriteLine(out, "⑩" + Hundredths8(start) + "⑿");
        WriteLine(out, text);
    });
}

void WriteQly(const WriterContext& c, std::string& out) {
    EachStartCue(c, [&](double start, const std::string& text) {
        WriteLine(out, MSecsToTime(start, 4));
        WriteLine(out, text);
        WriteLine(out, "");
    });
}

void WritePlainText(const WriterContext& c, std::string& out) {
    for (std::int32_t i = 1; i <= c.Count(); ++i) {
        // A line break inside a cue becomes CR LF, so one cue can take several lines.
        WriteLine(out, ReplaceAll(ReplaceAll(c.Fields(i).text, kHardSpaceMarker, " "), kNewLineMarker, "\r\n"));
        c.Progress(i);
    }
}

}  // namespace vyx::subtitles
