// Texts that look like the converter's own notation or like markup: what a
// file holds reaches the output as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_helper.h"
#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/text_helpers.h"
#include "engine/subtitles/time_text.h"

namespace vyx::subtitles {
namespace {

using test::Convert;

// Wraps a text as a SubRip file of one cue, number 1, from second one to second two; the blank
// line at the end closes the cue. Used for input and for expected output alike, so equality means
// the text went through unchanged.
std::string Srt(const std::string& text) { return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n\r\n"; }

TEST(CueText, BarsAndTheLineBreakWordStayText) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // A bar separates times from text in the line format, and the word stands there for a line
    // break, so both could be taken for notation on the way through.
    const std::vector<Case> cases = {
        {"bar", "a | b", "a | b"},
        {"bars at the ends", "|a|", "|a|"},
        {"line-break word", "x#VYXNewLine#y", "x#VYXNewLine#y"},
        {"two lines with a bar", "a|\r\nb", "a|\r\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert("in.srt", Srt(c.in), "out.srt"), Srt(c.out)) << c.what;
    // The editor's line format keeps writing its line breaks as that word.
    EXPECT_EQ(Convert("in.stxt", "00:00:01,000->00:00:02,000|a#VYXNewLine#b|c\r\n", "out.srt"), Srt("a\r\nb|c"));
    // The line ends of the extra cue's text are line breaks.
    SubtitleOptions o;
    // The text holds a real CR LF, not the line-break word, and has to become whatever a line
    // break is in the output format.
    o.s_AddCopyRightString = "made by\r\nus";
    // Whole seconds: 5 and 6 come out as 00:00:05,000 and 00:00:06,000.
    o.s_AddCopyRightTimeStartPoint = 5;
    o.s_AddCopyRightTimeEndPoint = 6;
    // The extra cue follows the file's own cue and goes on with its numbering, hence the 2.
    EXPECT_EQ(Convert("in.srt", Srt("a"), "out.srt", o),
              Srt("a") + "2\r\n00:00:05,000 --> 00:00:06,000\r\nmade by\r\nus\r\n\r\n");
    // An ASS event is a single line, so a CR LF left in the text would cut it off; the break has
    // to be written as \N.
    EXPECT_NE(Convert("in.srt", Srt("a"), "out.ass", o).find("made by\\Nus"), std::string::npos);
}

}  // namespace
}  // namespace vyx::subtitles

namespace vyx::subtitles {
namespace {

// The editor's line format keeps the line-break word apart from text that
// happens to hold it.
TEST(CueText, LineFormatTellsTheBreakWordFromTheSameText) {
    // The word alone is a break. With one more "#" in front it is text, and reading takes just
    // that "#" away.
    EXPECT_EQ(StxtText("a#VYXNewLine#b"), "a\nb");
    EXPECT_EQ(StxtText("a##VYXNewLine#b"), "a#VYXNewLine#b");
    // Texts that could upset the escaping: the word itself, a form that looks escaped already, two
    // words sharing a "#" or standing side by side, halves of the word, loose "#" and nothing at
    // all. Escaping and reading back must give the same text for them.
    for (std::string t : {"#VYXNewLine#", "##VYXNewLine#", "x#VYXNewLine#VYXNewLine#y", "#VYXNewLine##VYXNewLine#",
                          "VYXNewLine#", "#VYXNewLine", "# #VYXNewLine#", "a#b##c", ""}) {
        EXPECT_EQ(StxtText(StxtEscaped(t)), t) << t;
        // None of these texts has a line feed, and escaping must not bring one in, since a line
        // feed would end the cue's line.
        EXPECT_EQ(StxtEscaped(t).find('\n'), std::string::npos) << t;
    }
    // The same rule through the whole converter: the extra "#" is added on writing and, in the
    // next check, removed on reading.
    EXPECT_EQ(Convert("in.srt", Srt("x#VYXNewLine#y"), "out.stxt"), "00:00:01,000->00:00:02,000|x##VYXNewLine#y\r\n");
    EXPECT_EQ(Convert("in.stxt", "00:00:01,000->00:00:02,000|x##VYXNewLine#y\r\n", "out.srt"), Srt("x#VYXNewLine#y"));
}

// Only closed tags go. By these cases "<" needs a letter, "!" or "/" with a letter right behind
// it, so "<3" and "< i>" stay. A brace block needs a backslash after the brace, and a tag or block
// that never closes is text.
TEST(CueText, OnlyMarkupIsStripped) {
    struct Case {
        std::string in, out;
    };
    // Numeric entities are read as decimal or, after "x", as hex: 65 is A, hex 42 is B, 20013 is
    // 中. "&lt;b&gt;" must end as "<b>", so characters that come from entities are not looked at
    // again as tags.
    const std::vector<Case> cases = {
        {"Tom & Jerry; friends", "Tom & Jerry; friends"},
        {"100 < 200 > 50", "100 < 200 > 50"},
        {"{braces} stay", "{braces} stay"},
        {"a <3 b>", "a <3 b>"},
        {"< i>x</ i>", "< i>x</ i>"},
        {"<i>it</i> <font color=\"#fff\">w</font><!-- c -->", "it w"},
        {"{\\an8}{\\b1}top{\\b0}", "top"},
        {"&amp; &lt;b&gt; &quot;q&quot; &apos;", "& <b> \"q\" '"},
        {"&AMP; &nbsp;x&#65;&#x42;&#20013;", "&  xAB中"},
        {"&#10;&#13;&#0;", "   "},              // never a line end or NUL
        {"&hellip; &a b; &#; &#x; &12;", " &a b; &#; &#x; &12;"},  // unknown names go, non-entities stay
        {"&#99999999999;x", "x"},
        {"&", "&"},
        {"<b", "<b"},
        {"{\\b1", "{\\b1"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripMarkup(c.in), c.out) << c.in;
}

TEST(CueText, SamiBreaksSpacesStartsAndEntities) {
    struct Case {
        const char* what;
        // One entry for each ReadLine call, without line ends, as the reader gets them.
        std::vector<std::string> lines;
        std::vector<std::string> cues;
    };
    // Trace of "no blank beside a break": the blanks around the first <br> go, giving "a\nb". The
    // blank after "b" goes too because the next line is a break, and "c" and "d" are joined by the
    // blank their line end stands for. A cue with only &nbsp; stays in the list with empty text,
    // since its start ends the cue before it.
    const std::vector<Case> cases = {
        {"br", {"<SYNC Start=1000><P>Line one<br>Line two<BR/>three<br />four"},
         {"00:00:01,000|Line one\nLine two\nthree\nfour"}},
        {"quoted start", {"<SYNC Start=\"1500\"><P>Hello"}, {"00:00:01,500|Hello"}},
        {"single quotes, any case", {"<sync START = '2500'><p>x"}, {"00:00:02,500|x"}},
        {"attribute before start", {"<SYNC Class=\"a\" Start=3000>y"}, {"00:00:03,000|y"}},
        {"continued lines", {"<SYNC Start=1><P>one", "two", " three", "<br>four"}, {"00:00:00,001|one two three\nfour"}},
        {"text on the next line", {"<SYNC Start=1><P>", "alone"}, {"00:00:00,001|alone"}},
        // HTML white space: runs of blanks and tabs and the line ends are one blank.
        {"indented lines", {"<SYNC Start=1><P>one", "        two", "\tthree  \t four   "},
         {"00:00:00,001|one two three four "}},
        {"blanks on both sides of a line end", {"<SYNC Start=1><P>  x ", " y"}, {"00:00:00,001|x y"}},
        {"no blank beside a break", {"<SYNC Start=1><P>a <br> b ", "<br>", "  c", "d"},
         {"00:00:00,001|a\nb\nc d"}},
        {"entity only", {"<SYNC Start=1><P>&nbsp;"}, {"00:00:00,001|"}},
        {"entities", {"<SYNC Start=1><P>Tom &amp; Jerry &lt;3"}, {"00:00:00,001|Tom & Jerry <3"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> cues;
        // A new reader and list for each case: later lines extend the last cue, so leftovers would
        // mix the cases.
        SubtitleReader r;
        r.BeginFile();
        for (const auto& l : c.lines) r.ReadLine(SubtitleFormatCode::Sami, l, cues);
        EXPECT_EQ(cues, c.cues) << c.what;
    }
}

// Each leading tag gives a cue of its own with the same text. The run of tags ends at the first
// character that does not open a tag of time kind, even a blank: "[00:01.00] [x]" keeps " [x]" as
// text, while blanks before the first tag are skipped.
TEST(CueText, LrcTagsAreTheLeadingPairsAndBracketsAfterThemText) {
    struct Case {
        std::string line;
        std::vector<std::string> cues;
    };
    const std::vector<Case> cases = {
        {"[00:12.00][00:45.50]words", {"00:12.00|words", "00:45.50|words"}},
        {"[ti:name]", {"ti:name|"}},
        {"[00:01.00][door slams] a]b[c", {"00:01.00|[door slams] a]b[c"}},
        {"  [00:01.00] [x]", {"00:01.00| [x]"}},
        {"[00:01.00]<i>a</i> &amp; b", {"00:01.00|a & b"}},
        {"words [x]", {"words x|"}},  // no leading tag: cut at every "]" as before
    };
    for (const auto& c : cases) {
        std::vector<std::string> cues;
        SubtitleReader r;
        r.BeginFile();
        r.ReadLine(SubtitleFormatCode::Lrc, c.line, cues);
        EXPECT_EQ(cues, c.cues) << c.line;
    }
}

// A SAMI file as found in the wild: header and style block, quoted times,
// a cue over several lines, entities and an empty cue closing the one before.
TEST(CueText, RealWorldShapedSamiFile) {
    const std::string smi =
        "<SAMI>\r\n<HEAD>\r\n<TITLE>Sample</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
        "P { margin-left:8pt; font-size:20pt; }\r\n.ENUSCC { Name:English; lang:en-US; }\r\n-->\r\n</STYLE>\r\n"
        "</HEAD>\r\n<BODY>\r\n"
        "<SYNC Start=\"1000\"><P Class=\"ENUSCC\">Hello,\r\nworld &amp; all<br>second line\r\n"
        "<SYNC Start=\"2500\"><P Class=\"ENUSCC\">&nbsp;\r\n"
        "<SYNC Start='4000'><P Class=ENUSCC>Caf&#233; &lt;open&gt;\r\n"
        "<SYNC Start=\"5500\"><P Class=\"ENUSCC\">&nbsp;\r\n"
        "</BODY>\r\n</SAMI>\r\n";
    // SAMI gives only starts, so a cue ends where the next one starts: 1000 to 2500 and 4000 to
    // 5500. The &nbsp; cues supply these ends and are not written, and the numbers run 1, 2
    // without a gap.
    EXPECT_EQ(test::Convert("in.smi", smi, "out.srt"),
              "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello, world & all\r\nsecond line\r\n\r\n"
              "2\r\n00:00:04,000 --> 00:00:05,500\r\nCafé <open>\r\n\r\n");
    // Written back as SAMI the text keeps its characters apart from the markup.
    const std::string back = test::Convert("in.smi", smi, "out.smi");
    // The angle brackets must go out as entities, or the next reading would strip "<open>" as a
    // tag; é needs no entity.
    EXPECT_NE(back.find("<sync start=4000>Café &lt;open&gt;\r\n"), std::string::npos) << back;
    EXPECT_NE(test::Convert("in.smi", back, "out.srt").find("Café <open>"), std::string::npos);
}

}  // namespace
}  // namespace vyx::subtitles

namespace vyx::subtitles {
namespace {

// A timing line needs a time on both sides of the arrow. "00:00:09,000 --> later" has one on the
// left only, so it stays in the cue's text instead of starting another.
TEST(CueText, AnArrowInTextIsNoTimingLine) {
    EXPECT_EQ(test::Convert("in.srt", Srt("x --> y\r\nz"), "out.srt"), Srt("x --> y\r\nz"));
    EXPECT_EQ(test::Convert("in.srt", Srt("-->"), "out.srt"), Srt("-->"));
    EXPECT_EQ(test::Convert("in.srt", Srt("00:00:09,000 --> later"), "out.srt"), Srt("00:00:09,000 --> later"));
    // Accepted are two or three fields of digits, padded or not, with a fraction after a dot or
    // comma and blanks or tabs around the whole.
    for (std::string t : {"0:0:3.42", "00:01:02,5", "100:00", " 00:00:01,000\t", "1:2:3"}) EXPECT_TRUE(IsTimeText(t)) << t;
    // Refused are a single number, an empty or fourth field, a fraction without digits and blanks
    // inside.
    for (std::string t : {"", "x", "12", "1:", ":1", "1:2:3:4", "1:2,", "1:2,x", "1 :2", "a1:2"})
        EXPECT_FALSE(IsTimeText(t)) << t;
}

}  // namespace
}  // namespace vyx::subtitles
