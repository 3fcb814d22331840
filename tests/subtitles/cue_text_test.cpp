// Texts that look like the converter's own notation or like markup: what a
// file holds reaches the output as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert_helper.h"

namespace vyx::subtitles {
namespace {

using test::Convert;

std::string Srt(const std::string& text) { return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text + "\r\n\r\n"; }

TEST(CueText, BarsAndTheLineBreakWordStayText) {
    struct Case {
        const char* what;
        std::string in, out;
    };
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
    o.s_AddCopyRightString = "made by\r\nus";
    o.s_AddCopyRightTimeStartPoint = 5;
    o.s_AddCopyRightTimeEndPoint = 6;
    EXPECT_EQ(Convert("in.srt", Srt("a"), "out.srt", o),
              Srt("a") + "2\r\n00:00:05,000 --> 00:00:06,000\r\nmade by\r\nus\r\n\r\n");
    EXPECT_NE(Convert("in.srt", Srt("a"), "out.ass", o).find("made by\\Nus"), std::string::npos);
}

}  // namespace
}  // namespace vyx::subtitles
