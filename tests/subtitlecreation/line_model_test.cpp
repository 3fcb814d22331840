// The editor's line rules: the line format read back from the converter, the
// time edits and the steps from line to line.
#include <gtest/gtest.h>

#include "subtitlecreation/line_edits.h"
#include "subtitlecreation/subtitle_lines.h"

namespace se = vyx::subtitleedit;

// An arrow and a bar are both needed, but not in that order: in the fifth row the arrow stands
// only in the text after the bar, and the line is still taken with 00:00:05,000 as its range. The
// cut is at the first bar, so "a|b" stays whole, an empty text is accepted, and a CR goes even
// from the middle of the range.
TEST(LineFormatReading, TakesOnlyLinesWithArrowAndBar) {
    struct Case {
        const char* line;
        bool taken;
        const char* range;
        const char* text;
    } cases[] = {
        {"00:00:01,000->00:00:03,500|Hello\r\n", true, "00:00:01,000->00:00:03,500", "Hello"},
        {"00:00:05,000->00:00:06,000|a|b", true, "00:00:05,000->00:00:06,000", "a|b"},
        {"x|y", false, "", ""},
        {"a->b", false, "", ""},
        {"00:00:05,000|a->b", true, "00:00:05,000", "a->b"},
        {"00:00:01,000->00:00:02,000|", true, "00:00:01,000->00:00:02,000", ""},
        {"00:00:01,0\r00->00:00:02,000|x", true, "00:00:01,000->00:00:02,000", "x"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        auto got = se::ParseLineFormatLine(c.line);
        // Asserted, since reading through an empty result below would be undefined.
        ASSERT_EQ(got.has_value(), c.taken) << c.line;
        if (!c.taken) continue;
        EXPECT_EQ(got->TitleText, c.range) << c.line;
        EXPECT_EQ(got->Text, c.text) << c.line;
    }
}

TEST(LineFormatReading, WholeTextWithMixedLineEnds) {
    // The junk line has no arrow or bar and drops out without ending the read, so index 1 is
    // already the third input line. The last line counts although no line break closes it.
    auto lines = se::ParseLineFormatText("00:00:01,000->00:00:02,000|一\r\n"
                                         "junk\n"
                                         "00:00:03,000->00:00:04,000|二\n"
                                         "00:00:05,000->00:00:06,000|三");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].Text, "二");
    EXPECT_EQ(lines[2].TitleText, "00:00:05,000->00:00:06,000");
}

// A bar travels as itself; each line break (CR LF, CR or LF) as the format's
// break word, and the format's word as text stays text.
TEST(LineFormatWriting, BarsAndLineBreaksTravelAndComeBack) {
    struct Case {
        const char* text;
        // The break word standing in the text gets one more # in front, which reading takes off
        // again. Without it the text would come back with a line break in its place.
        const char* written;  // the text part of the line
        // Differs from the input text where a break was CR LF or CR: both come back as LF.
        const char* back;
    } cases[] = {
        {"a|b", "a|b", "a|b"},
        {"第一行\r\n第二行", "第一行#VYXNewLine#第二行", "第一行\n第二行"},
        {"a\nb\rc", "a#VYXNewLine#b#VYXNewLine#c", "a\nb\nc"},
        {"word #VYXNewLine# as text", "word ##VYXNewLine# as text", "word #VYXNewLine# as text"},
    };
    for (const Case& c : cases) {
        const std::string out = se::LineFormatLine({"00:00:01,000->00:00:02,000", c.text});
        EXPECT_EQ(out, std::string("00:00:01,000->00:00:02,000|") + c.written) << c.text;
        auto back = se::ParseLineFormatLine(out);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->Text, c.back) << c.text;
    }
}

// With no arrow the end piece is empty, and with two arrows it is the middle piece, not the rest:
// "a->b->c" gives "b".
TEST(RangePieces, SplitAndJoin) {
    EXPECT_EQ(se::StartPiece("00:00:01,000->00:00:02,000"), "00:00:01,000");
    EXPECT_EQ(se::EndPiece("00:00:01,000->00:00:02,000"), "00:00:02,000");
    EXPECT_EQ(se::EndPiece("00:00:01,000"), "");
    EXPECT_EQ(se::EndPiece("a->b->c"), "b");
    EXPECT_EQ(se::WithEnd("00:00:01,000->00:00:02,000", "00:00:09,000"), "00:00:01,000->00:00:09,000");
}

// The argument is in seconds. 12.3456 is 12345.6 ms and rounds to 12,346; 0.9996 rounds to 1000 ms
// and carries into the seconds. Negative positions become zero.
TEST(TimeEdits, MarksRoundHalfEvenToTheMillisecond) {
    EXPECT_EQ(se::MarkTimeText(12.3456), "00:00:12,346");
    EXPECT_EQ(se::MarkTimeText(0.0005), "00:00:00,000");  // half to even: 0
    EXPECT_EQ(se::MarkTimeText(0.0015), "00:00:00,002");  // half to even: 2
    EXPECT_EQ(se::MarkTimeText(0.9996), "00:00:01,000");
    EXPECT_EQ(se::MarkTimeText(-3), "00:00:00,000");
    EXPECT_EQ(se::MarkTimeText(3725.5), "01:02:05,500");
}

TEST(TimeEdits, ShiftsClampEachEdgeAtZeroOnItsOwn) {
    // A slider step is 100 ms and the flag means earlier, so 5 steps give -500.
    const double earlier5 = se::OffsetStepMSecs(5, true);
    EXPECT_EQ(earlier5, -500);
    std::string r = "00:00:01,000->00:00:02,500";
    r = se::ShiftRange(r, earlier5, se::OffsetKind::WholeLine);
    EXPECT_EQ(r, "00:00:00,500->00:00:02,000");
    r = se::ShiftRange(r, earlier5, se::OffsetKind::WholeLine);
    EXPECT_EQ(r, "00:00:00,000->00:00:01,500");
    // The start is already at zero and stays there while the end still moves, so the line shrinks
    // from 1.5 s to 1 s. Shifting later again would not bring the lost half second back.
    r = se::ShiftRange(r, earlier5, se::OffsetKind::WholeLine);
    EXPECT_EQ(r, "00:00:00,000->00:00:01,000");

    // Start later past the end is kept as it is: no comparison of the edges.
    EXPECT_EQ(se::ShiftRange("00:00:00,000->00:00:05,000", se::OffsetStepMSecs(100, false), se::OffsetKind::StartOnly),
              "00:00:10,000->00:00:05,000");
    EXPECT_EQ(se::ShiftRange("00:00:01,000->00:00:05,000", 250, se::OffsetKind::EndOnly),
              "00:00:01,000->00:00:05,250");
    EXPECT_EQ(se::ShiftRange("00:00:01,000->00:00:05,000", 250, se::OffsetKind::None), "00:00:01,000->00:00:05,000");
}

// The word picks which edges move: both, the start or the end. An unknown word moves neither, so
// the last row comes back unchanged. One step later is +100 ms, and the texts are left alone.
TEST(TimeEdits, ShiftAllByOffsetKindWord) {
    struct Case {
        const char* word;
        const char* first;
        const char* second;
    } cases[] = {
        {"时间块整体偏移", "00:00:01,100->00:00:02,100", "00:00:03,100->00:00:04,100"},
        {"开始点偏移", "00:00:01,100->00:00:02,000", "00:00:03,100->00:00:04,000"},
        {"结束点偏移", "00:00:01,000->00:00:02,100", "00:00:03,000->00:00:04,100"},
        {"别的", "00:00:01,000->00:00:02,000", "00:00:03,000->00:00:04,000"},
    };
    for (const Case& c : cases) {
        std::vector<se::SubtitleLine> lines{{"00:00:01,000->00:00:02,000", "a"}, {"00:00:03,000->00:00:04,000", "b"}};
        se::ShiftAllLines(lines, se::OffsetStepMSecs(1, false), se::OffsetKindFromWord(c.word));
        EXPECT_EQ(lines[0].TitleText, c.first) << c.word;
        EXPECT_EQ(lines[1].TitleText, c.second) << c.word;
        EXPECT_EQ(lines[1].Text, "b");
    }
}

// The result stays within 1 to 100. Text with no leading number falls back to 1, "12abc" gives 12,
// 250 is cut to 100, and 0 and -5 are raised to 1.
TEST(OffsetSlider, StoredValueIsReadAsLeadingNumberAndClamped) {
    struct Case {
        const char* stored;
        int value;
    } cases[] = {{"1", 1}, {"7", 7}, {"abc", 1}, {"250", 100}, {"", 1}, {"-5", 1}, {"12abc", 12}, {"0", 1}};
    for (const Case& c : cases) EXPECT_EQ(se::OffsetSliderValue(c.stored), c.value) << c.stored;
}

// Index -1 stands for no selection: previous then goes to the last line and next to the first. An
// empty list gives -1 both ways, and a single line leads back to itself.
TEST(LineSteps, PreviousAndNextWrap) {
    struct Case {
        int index, count, previous, next;
    } cases[] = {{-1, 3, 2, 0}, {0, 3, 2, 1}, {1, 3, 0, 2}, {2, 3, 1, 0}, {-1, 0, -1, -1}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(se::PreviousLineIndex(c.index, c.count), c.previous) << c.index << "/" << c.count;
        EXPECT_EQ(se::NextLineIndex(c.index, c.count), c.next) << c.index << "/" << c.count;
    }
}

// Blankness is judged without the spaces, but the text is shown with them: the two spaces after
// the colon are the separator and the text's own first one.
TEST(DeleteQuestion, NamesTheTextOnlyWhenNotBlank) {
    EXPECT_EQ(se::DeleteQuestion("删除字幕", "   "), "删除字幕");
    EXPECT_EQ(se::DeleteQuestion("删除字幕", ""), "删除字幕");
    EXPECT_EQ(se::DeleteQuestion("删除字幕", " 你好 "), "删除字幕:  你好 ");
}
