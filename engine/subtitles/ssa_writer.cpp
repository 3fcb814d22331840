/*
 * Writes an SSA script: header, styles, one pass over the cues, then the countdown, banner and
 * title events. The effect style decides the form of the cues. Without an effect each cue with
 * text becomes one plain event in Default0. With one, cues alternate between two styles, appear
 * ahead of their start and are cut into timed units by KaraokeText, whose durations come from the
 * source if that was a karaoke script and otherwise from the distance between neighbouring starts.
 * Style names used in the events must match those declared above them.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"
#include "platform/runtime/vb.h"

namespace vyx::subtitles {
namespace {

std::string Colour(std::int32_t c) { return "&H" + vb::Hex(c); }
std::string Num(double v) { return vb::CStr(v); }
std::string Num(std::int32_t v) { return std::to_string(v); }

std::string StyleLine(const std::vector<std::string>& v) { return "Style: " + vb::Join(v, ","); }

// Karaoke units of one line: "{\kf<hundredths>}<characters>" each.
std::string KaraokeText(const std::string& tag, std::string_view text,
                        std::string_view durations, bool syllables, bool fromScript, double share) {
    std::string k;
    auto unit = [&](std::optional<double> hundredths, std::string_view chars) {
        // A unit without a duration is dropped together with its characters.
        if (!hundredths) return;
        k += "{\\" + tag + std::to_string(vb::CLng(*hundredths)) + "}";
        k.append(chars);
    };
    const std::string unquoted = ReplaceAll(durations, "'", "");
    std::vector<std::string_view> pieces = SplitAll(TrimBlanks(unquoted), ",");
    auto piece = [&](std::size_t p) -> std::optional<double> {
        if (p >= pieces.size() || !IsNumericText(pieces[p])) return std::nullopt;
        // Script durations are in milliseconds, as WriteKaraokeScript writes them, while the tag
        // takes hundredths: 250 gives 25.
        return vb::Val(pieces[p]) / 10.0;
    };
    if (syllables) {
        // "[la][li]" splits into "[la" and "li]"; the brackets left over are removed from each
        // part.
        auto parts = SplitAll(text, "][");
        for (std::size_t p = 0; p < parts.size(); ++p)
            unit(piece(p), ReplaceAll(ReplaceAll(parts[p], "[", ""), "]", ""));
        return k;
    }
    std::size_t p = 0;
    for (std::size_t at = 0; at < text.size(); ++p) {
        // The lead byte gives the length of the UTF-8 character, so a tag never lands inside one.
        std::size_t len = 1;
        unsigned char b = static_cast<unsigned char>(text[at]);
        if (b >= 0xF0) len = 4;
        else if (b >= 0xE0) len = 3;
        else if (b >= 0xC0) len = 2;
        // A character cut off at the end of the text takes just the bytes that are there.
        len = std::min(len, text.size() - at);
        std::string_view ch = text.substr(at, len);
        at += len;
        if (fromScript) unit(piece(p), ch);
        else if (std::isfinite(share)) unit(share, ch);
    }
    return k;
}

// The event text in one pass: line breaks as "\N", hard spaces as "\h", and
// without "[" and "]" when they are a karaoke script's marks rather than
// text. The markers are one character each, so dropping a bracket never
// makes one.
void AppendEventText(std::string& out, std::string_view text, bool dropBrackets) {
    static_assert(kNewLineMarker.size() == 1 && kHardSpaceMarker.size() == 1);
    auto special = [dropBrackets](char ch) {
        return ch == kNewLineMarker[0] || ch == kHardSpaceMarker[0] || (dropBrackets && (ch == '[' || ch == ']'));
    };
    // Runs of plain characters in one append each.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (!special(ch)) continue;
        // Flush the plain run before the marker; a dropped bracket adds nothing of its own.
        out.append(text.substr(from, i - from));
        if (ch == kNewLineMarker[0]) out += "\\N";
        else if (ch == kHardSpaceMarker[0]) out += "\\h";
        from = i + 1;
    }
    // The run after the last marker is still pending here; without a marker this is the whole
    // text.
    out.append(text.substr(from));
}

std::string EventText(std::string_view text, bool dropBrackets) {
    std::string out;
    out.reserve(text.size() + 8);
    AppendEventText(out, text, dropBrackets);
    return out;
}

// Whether the event text of a cue is empty.
bool NoEventText(std::string_view text, bool dropBrackets) {
    // Markers turn into "\N" or "\h" and so count as text. Only dropped brackets can empty a cue,
    // as with "[]".
    if (!dropBrackets) return text.empty();
    return text.find_first_not_of("[]") == std::string_view::npos;
}

}  // namespace

void WriteSsa(const WriterContext& c, std::string& out) {
    const SubtitleOptions& o = c.options;
    const double H = o.s_ScreenHeight;
    const double S = o.s_FontSize;
    const bool karaoke = o.s_EffectStyle >= 1;
    WriteLine(out, "[Script Info]");
    WriteLine(out, "Title: " + o.s_TitleString);
    WriteLine(out, "ScriptType: V4.00");
    WriteLine(out, "Collisions: Normal");
    WriteLine(out, "PlayResX: " + Num(o.s_ScreenWidth));
    WriteLine(out, "PlayResY: " + Num(o.s_ScreenHeight));
    WriteLine(out, "Timer: 100.0000");
    WriteLine(out, "");
    WriteLine(out, "[v4 Styles]");
    WriteLine(out, "Format: Name,Fontname,Fontsize,PrimaryColour,SecondaryColour,TertiaryColour,BackColour,Bold,"
                   "Italic,BorderStyle,Outline,Shadow,Alignment,MarginL,MarginR,MarginV,AlphaLevel,Encoding");
    const std::string enc = Num(o.s_FontEncoding), alpha = Num(static_cast<std::int32_t>(o.s_FontAlphaLevel));
    const std::string bold = Num(o.s_FontBold), italic = Num(o.s_FontItalic), outline = Num(o.s_FontOutline);
    // The values of each style line follow the order of the Format line above.
    if (!karaoke) {
        WriteLine(out, StyleLine({"Default0", "Arial", Num(S), Colour(o.s_ForeColor), "&HFFFFFF", "&H0",
                                  Colour(o.s_ShadowColor), bold, italic, "0", outline, "1", "2", "15", "15", "20",
                                  alpha, enc}));
    } else {
        // SSA shows karaoke text in the secondary colour until it is sung and then in the primary
        // one, so the effect colour comes first here. Default0 sits at the left and is raised by
        // one and a half font sizes to clear Default1 at the lower right: size 20 gives a margin
        // of 50 against 20.
        WriteLine(out, StyleLine({"Default0", "Arial", Num(S), Colour(o.s_EffectColor), Colour(o.s_ForeColor),
                                  "&H0", Colour(o.s_ShadowColor), bold, italic, "0", outline, "1", "1", "15", "15",
                                  Num(S * 1.5 + 20), alpha, enc}));
        WriteLine(out, StyleLine({"Default1", "Arial", Num(S), Colour(o.s_EffectColor), Colour(o.s_ForeColor),
                                  "&H0", Colour(o.s_ShadowColor), bold, italic, "0", outline, "1", "3", "15", "15",
                                  "20", alpha, enc}));
    }
    // The banner's style scales with the screen: a height of 480 gives size 24 and a margin of 432
    // from the bottom, which puts the line near the top.
    WriteLine(out, StyleLine({"Default2", "Arial", Num(H * 0.05), "&HFFFFFF", "&H0", "&H0", "&H0", "1", "0", "1",
                              "2", "1", "1", "15", "15", Num(H * 0.9), "0", enc}));
    // The title's style; alignment 10 is the middle of the screen in SSA numbering.
    WriteLine(out, StyleLine({"Default3", "Arial", Num(H * 0.08), "&HFFFFFF", "&HFFFFFF", "&H0", "&H0", "1", "0",
                              "1", "2", "1", "10", "35", "35", "0", "0", enc}));
    WriteLine(out, "");
    WriteLine(out, "[Events]");
    WriteLine(out, "Format: Marked,Start,End,Style,Name,MarginL,MarginR,MarginV,Effect,Text");
    WriteLine(out, "");

    const std::int32_t n = c.Count();
    const std::string font = "{\\fn" + o.s_FontName + "}";
    const std::string align = "{\\an" + Num(o.s_SubtitleAlign) + "}";
    // Any other effect style leaves the tag empty, and the loop then writes no cue events.
    const std::string tag = o.s_EffectStyle == 1 ? "kf" : o.s_EffectStyle == 2 ? "ko" : "";
    const double off = c.OffsetMs();
    for (std::int32_t i = 1; i <= n; ++i) {
        CueFields f = c.Fields(i);
        const std::string durations(f.rest);
        double s = c.Start(i);
        double e = c.End(i);
        // P and N are the neighbouring starts, g is how far ahead of its start a karaoke line
        // appears, and x is extra time on screen at the end.
        double P, N, g, x = 0;
        if (i == 1) {
            P = s;
            // A single cue has no next start; its sweep runs to its own end.
            N = n >= 2 ? c.Start(2) : e;
            g = 3000;
        } else if (i < n) {
            P = c.Start(i - 1);
            N = c.Start(i + 1);
            g = vb::Round(s - P);
        } else {
            P = c.Start(n - 1);
            N = s;
            g = vb::Round(s - P);
            x = 5000;
        }
        // The lead is capped at 3 seconds, however long the pause before the cue.
        g = std::min(g, 3000.0);
        std::int32_t lead = vb::CLng(g / 10);
        // Cues with the same start, or out of order, give a lead of zero or less and get no tag.
        const std::string leadIn = lead < 1 ? "" : "{\\k" + std::to_string(lead) + "}";

        const bool fromScript = c.lastInputFormat == SubtitleFormatCode::KaraokeScript;
        // "[la][li]" carries one duration per syllable and keeps its brackets for KaraokeText to
        // split at. "[la]" alone is timed per character, so its brackets are dropped beforehand.
        const bool syllables = fromScript && TrimBlanks(f.text).find("][") != std::string_view::npos;
        // A karaoke script marks its lines with brackets; elsewhere they are text.
        const bool dropBrackets = fromScript && !syllables;
        if (!karaoke) {
            if (!NoEventText(f.text, dropBrackets)) {
                out += "Dialogue: Marked=0,";
                AppendMSecsToTime(out, s + off, 1);
                out += ',';
                AppendMSecsToTime(out, c.WrittenEnd(s, e), 1);
                out += ",Default0,,0000,0000,0000,,";
                out += font;
                out += align;
                out += leadIn;
                AppendEventText(out, f.text, dropBrackets);
                // This event is appended piece by piece, not through WriteLine, so it adds its own
                // line end.
                out += "\r\n";
            }
        } else if (!tag.empty()) {
            const std::string T = EventText(f.text, dropBrackets);
            double share = std::nan("");
            std::int32_t L = Utf16Length(T);
            // For starts of 10000, 12000 and 15000 the middle cue has g = 2000, which leaves 3000
            // ms. Ten characters at speed 1 get 30 hundredths each. The tests keep out a division
            // by zero, and share then stays NaN.
            if (!fromScript && L > 0 && o.s_EffectSpeed != 0) share = (N - P - g) / L / 10 / o.s_EffectSpeed;
            std::string K = KaraokeText(tag, T, durations, syllables, fromScript, share);
            if (!K.empty()) {
                // The line appears g early and its lead-in tag waits out that time, so the sweep
                // begins at s. Odd cues use Default1 and even ones Default0, so two lines can be
                // on screen together.
                WriteLine(out, "Dialogue: Marked=0," + MSecsToTime(s - g + off, 1) + "," +
                                   MSecsToTime(e + x + off, 1) + ",Default" + std::to_string(i % 2) +
                                   ",,0000,0000,0000,,{\\t(0,1,\\fsp20)}{\\t(1,200,\\fsp1)}{\\fad(500,200)}" + font +
                                   align + leadIn + K);
            }
        }
        c.Progress(i);
    }

    if (karaoke && n >= 1) {
        const double t1 = c.Start(1);
        const std::string countdown =
            "{\\k100}{\\ko50}请{\\ko50}准{\\ko50}备 {\\ko50}>{\\ko50}>{\\ko50}>{\\ko50}>{\\ko50}>";
        // The countdown ends where the first line appears, 3 seconds before its start, so an
        // earlier first cue leaves no room for it. Its tags add up to 100 + 8 * 50 hundredths,
        // which is 5 seconds: a first start of 10000 gives 2000 to 7000.
        if (t1 > 3000) {
            double from = t1 > 5000 ? t1 - 8000 : 0;
            WriteLine(out, "Dialogue: Marked=0," + MSecsToTime(from, 1) + "," + MSecsToTime(t1 - 3000, 1) +
                               ",Default" + std::to_string((n + 1) % 2) + ",,0000,0000,0000,,{\\fad(80,150)}" + font +
                               countdown);
        }
    }
    if (!o.s_BannerString.empty()) {
        // The comma after "Banner;30;0" closes the Effect field; what follows is the text.
        WriteLine(out, "Dialogue: Marked=0,0:00:03.00,0:02:00.00,Default2,,0000,0000,0000,Banner;30;0,"
                       "{\\fad(5000,80)}{\\fn黑体}" + o.s_BannerString);
    }
    if (!o.s_TitleString.empty()) {
        // The first title line keeps the style's size and the following ones are set smaller,
        // after an empty line: a height of 480 gives 33 against 38.4.
        const std::string smaller = "\\N\\N{\\fs" + vb::CStr(vb::Int(H * 0.07)) + "}";
        WriteLine(out, "Dialogue: Marked=0,0:00:03.00,0:00:15.00,Default3,,0000,0000,0000,,{\\fad(500,80)}" + font +
                           ReplaceAll(o.s_TitleString, "\r\n", smaller));
    }
}

}  // namespace vyx::subtitles
