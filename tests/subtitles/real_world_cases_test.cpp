// Reader cases found in real-world files and texts that look like markup or
// like the converter's notation, each converted to every output format that
// can hold it and read back: starts, ends and texts arrive unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "convert_helper.h"
#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {
namespace {

struct Cue {
    // Milliseconds, as TimeToMSecs returns them.
    double start = 0, end = 0;
    std::string text;
};

// The cues of a written "stxt" file, texts as the line format holds them.
std::vector<Cue> StxtCues(const std::string& stxt) {
    std::vector<Cue> cues;
    std::size_t from = 0;
    while (from < stxt.size()) {
        std::size_t end = stxt.find("\r\n", from);
        // A last line without CR LF runs to the end of the text.
        if (end == std::string::npos) end = stxt.size();
        const std::string line = stxt.substr(from, end - from);
        // May step past the end of the text, which just ends the loop.
        from = end + 2;
        // The first bar and first arrow count, because the times hold neither. In
        // "10:00:00,000->10:00:02,000|x --> y" the arrow is at 12 and the bar at 26, so the end
        // time is the 12 characters from 14, and the arrow in the text is left alone.
        const std::size_t bar = line.find('|'), arrow = line.find("->");
        if (bar == std::string::npos || arrow == std::string::npos) continue;
        cues.push_back({TimeToMSecs(line.substr(0, arrow)), TimeToMSecs(line.substr(arrow + 2, bar - arrow - 2)),
                        StxtText(line.substr(bar + 1))});
    }
    return cues;
}

// What a format can keep of a cue's times; the checks ask no more of it than this.
struct Format {
    const char* ext;
    double precision;  // of the times it writes, ms
    bool ends;         // writes the end time
};
// An entry here puts the format through the round trips below. Where ends is false, the end that
// comes back is not compared.
const std::vector<Format> kFormats = {
    {"srt", 1, true},  {"ass", 10, true},  {"ssa", 10, true},   {"vsf", 1, true},  {"stl", 10, true},
    {"stxt", 1, true}, {"ksc", 1, true},   {"dks", 1000, true}, {"lrc", 10, false}, {"krc", 10, false},
    {"smi", 1, false}, {"snc", 10, false}, {"qly", 1000, false},
};

// Reads `input` (named `name`), writes every format and reads each back.
void ExpectEverywhere(const std::string& what, const std::string& name, const std::string& input,
                      const std::vector<Cue>& expected, const std::vector<std::string>& only = {}) {
    for (const Format& f : kFormats) {
        // An empty list means no restriction.
        if (!only.empty() && std::find(only.begin(), only.end(), f.ext) == only.end()) continue;
        // The extension of the output name chooses the format written, and that of the input name
        // the reader used on the way back.
        const std::string written = test::Convert(name, input, std::string("mid.") + f.ext);
        ASSERT_FALSE(written.empty()) << what << " to " << f.ext;
        // The way back ends in "stxt" because it holds both times to the millisecond and its texts
        // can be unescaped exactly, so a difference comes from the format under test.
        const std::vector<Cue> back = StxtCues(test::Convert(std::string("mid.") + f.ext, written, "back.stxt"));
        // Stops here on a wrong count, as the loop below indexes both lists together. The failure
        // leaves this function, so the remaining formats are not tried for this case.
        ASSERT_EQ(back.size(), expected.size()) << what << " to " << f.ext << ":\n" << written;
        for (std::size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(what + " to " + f.ext + ", cue " + std::to_string(i + 1));
            // Times are cut down to the format's step, not rounded: 3420 ms stays 3420 at a step
            // of 10 and becomes 3000 at a step of 1000.
            EXPECT_EQ(back[i].start, std::floor(expected[i].start / f.precision) * f.precision);
            if (f.ends) { EXPECT_EQ(back[i].end, std::floor(expected[i].end / f.precision) * f.precision); }
            EXPECT_EQ(back[i].text, expected[i].text);
        }
    }
}

TEST(RealWorldReaders, EveryCaseInEveryFormat) {
    // Ten fields, so the text starts after the ninth comma of an event; the case with its own
    // Format line has four, and its text starts after the third.
    const std::string events = "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    struct Case {
        const char* what;
        const char* name;
        std::string input;
        // One cue is expected even from the SAMI inputs: their closing &nbsp; cue gives the end
        // time and does not count as a cue.
        Cue cue;
    };
    // A fraction is a decimal fraction, not a count of milliseconds: "27,46" is 27460 and "28,4"
    // is 28400. Drawing commands run from a \p tag above zero to \p0 or, as in "scaled drawing",
    // to the end of the event, and are dropped, while the text outside them stays.
    const std::vector<Case> cases = {
        {"quoted SAMI time", "in.smi",
         "<SAMI><BODY>\r\n<SYNC Start=\"1500\"><P>Hello\r\n<SYNC Start='3000'><P>&nbsp;\r\n</BODY></SAMI>\r\n",
         {1500, 3000, "Hello"}},
        {"SAMI text over lines", "in.smi", "<SYNC Start=1000><P>one\r\ntwo\r\n<SYNC Start=2000><P>&nbsp;\r\n",
         {1000, 2000, "one two"}},
        {"short fractions", "in.srt", "1\r\n00:00:27,46 --> 00:00:28,4\r\nshort\r\n", {27460, 28400, "short"}},
        {"unpadded fields", "in.ass", events + "Dialogue: 0,0:0:3.42,0:0:5.1,Default,,0,0,0,,unpadded\r\n",
         {3420, 5100, "unpadded"}},
        {"fields after the end time", "in.srt",
         "1\r\n00:00:05,000 --> 00:00:06,500  X1:100 X2:200 Y1:10 Y2:20\r\nplaced\r\n", {5000, 6500, "placed"}},
        {"Start as the first field", "in.ass",
         "[Events]\r\nFormat: Start, End, Style, Text\r\nDialogue: 0:00:01.00,0:00:02.00,Default,first\r\n",
         {1000, 2000, "first"}},
        {"drawing", "in.ass",
         events + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\p1}m 0 0 l 100 0 100 100 0 100{\\p0}shape\r\n",
         {1000, 2000, "shape"}},
        {"scaled drawing", "in.ass",
         events + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\pos(1,2)\\p2}m 0 0 l 1 1{\\p0}a{\\p1}m 1 1\r\n",
         {1000, 2000, "a"}},
        {"hard space", "in.ass", events + "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,a\\hb\r\n",
         {1000, 2000, "a b"}},
    };
    for (const auto& c : cases) ExpectEverywhere(c.what, c.name, c.input, {c.cue});
}

TEST(RealWorldReaders, HardSpacesAndLineBreaksByOutput) {
    // \h, \N and \n side by side, to see what becomes of each.
    const std::string ass = "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n"
                            "Dialogue: 0,0:00:01.00,0:00:02.00,Default,a\\hb\\Nc\\nd\r\n";
    // SubRip has no hard space, so \h turns into a plain blank; \N and \n both turn into line
    // breaks.
    EXPECT_EQ(test::Convert("in.ass", ass, "out.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\na b\r\nc\r\nd\r\n\r\n");
    // From ASS to ASS the three stay as they were written, so the hard space and the kind of break
    // are not lost.
    EXPECT_NE(test::Convert("in.ass", ass, "out.ass").find("{\\k300}a\\hb\\Nc\\nd\r\n"), std::string::npos);
    // A backslash-h in a file that is not SSA/ASS is its text.
    EXPECT_EQ(test::Convert("in.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nC:\\home\r\n", "out.srt"),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nC:\\home\r\n\r\n");
}

TEST(RealWorldReaders, MarkupLikeTextsAndLongTimesRoundTrip) {
    // The later starts are 99, 100 and 600 minutes in. A format that writes only minutes and
    // seconds needs a third minute digit from 100 on, and its reader has to accept it.
    const std::string stxt =
        "00:01:00,000->00:01:02,000|a | b\r\n"
        "00:02:00,000->00:02:02,000|Tom & Jerry; friends\r\n"
        "01:39:00,000->01:39:02,000|100 < 200 > 50\r\n"
        "01:40:00,000->01:40:02,000|{braces} stay\r\n"
        "10:00:00,000->10:00:02,000|x --> y\r\n";
    // The same starts and ends in milliseconds: 01:40:00 is 100 times 60000, so 6000000. They are
    // whole seconds, which even the coarsest format keeps exactly.
    const std::vector<Cue> cues = {{60000, 62000, "a | b"},
                                   {120000, 122000, "Tom & Jerry; friends"},
                                   {5940000, 5942000, "100 < 200 > 50"},
                                   {6000000, 6002000, "{braces} stay"},
                                   {36000000, 36002000, "x --> y"}};
    ExpectEverywhere("markup-like texts", "in.stxt", stxt, cues);
    // "<br>" is markup to most readers; these formats hold it as text.
    ExpectEverywhere("a break tag as text", "in.stxt", "00:01:00,000->00:01:02,000|one<br>two\r\n",
                     {{60000, 62000, "one<br>two"}}, {"stxt", "krc", "smi", "qly", "ksc"});
}

// Characters that are markup or notation somewhere: entities of the input
// arrive as their characters, brackets, hard spaces and the line-break word as
// the text they are, in every format that can hold them.
TEST(RealWorldReaders, TextCharactersSurviveEveryFormat) {
    // A short Format line: the text is the fifth field and starts after the fourth comma.
    const std::string events = "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n";
    auto srt = [](const std::string& text) { return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n\r\n"; };
    // Takes events by reference, so it can only be used while that string lives, here to the end
    // of the test.
    auto ass = [&](const std::string& text) { return events + "Dialogue: 0,0:00:01.00,0:00:02.00,Default," + text + "\r\n"; };
    struct Case {
        const char* what;
        const char* name;
        std::string input;
        std::string text;
        std::vector<std::string> cannotHold;  // formats whose notation the text breaks
    };
    // Entities are decoded when the input is read, so the expected text has the bare character:
    // "&#039;" is character 39, the apostrophe, leading zero or not. Brackets are notation in the
    // formats with bracketed tags and must come back from those as text.
    const std::vector<Case> cases = {
        {"ampersand entity", "in.srt", srt("Tom &amp; Jerry"), "Tom & Jerry", {}},
        {"numeric apostrophe", "in.srt", srt("it&#039;s"), "it's", {"ksc"}},  // ksc quotes with "'"
        {"quote, less, greater", "in.srt", srt("&quot;a&quot; &lt;3 &gt; 2"), "\"a\" <3 > 2", {}},
        {"entities in SSA", "in.ass", ass("Tom &amp; Jerry &lt;3"), "Tom & Jerry <3", {}},
        {"entities in SAMI", "in.smi", "<SYNC Start=1000><P>Tom &amp; Jerry\r\n<SYNC Start=2000><P>&nbsp;\r\n",
         "Tom & Jerry", {}},
        {"brackets", "in.srt", srt("[door slams] a]b[c"), "[door slams] a]b[c", {}},
        {"brackets in SSA", "in.ass", ass("[music]"), "[music]", {}},
        {"hard space", "in.ass", ass("a\\hb"), "a b", {}},
        {"line-break word", "in.srt", srt("x#VYXNewLine#y"), "x#VYXNewLine#y", {}},
        {"line-break word in SSA", "in.ass", ass("x#VYXNewLine#y"), "x#VYXNewLine#y", {}},
    };
    for (const auto& c : cases) {
        // The formats left for this case. The list must not end up empty, because ExpectEverywhere
        // would take that as no restriction and try them all.
        std::vector<std::string> formats;
        for (const Format& f : kFormats)
            if (std::find(c.cannotHold.begin(), c.cannotHold.end(), f.ext) == c.cannotHold.end())
                formats.push_back(f.ext);
        // One and two seconds are exact at each format's step, so the cases differ only in their
        // text.
        ExpectEverywhere(c.what, c.name, c.input, {{1000, 2000, c.text}}, formats);
    }
}

}  // namespace
}  // namespace vyx::subtitles
