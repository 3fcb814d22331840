/*
 * Checks the way from a file's bytes to cues: splitting text into lines, turning lines into cue
 * strings and choosing a format code by extension. A cue string is "start->end|text", or
 * "start|text" where the format gives no end, and its times are not yet brought to one common
 * form. The reader keeps state between lines, so BeginFile comes before the lines of a file, and
 * the same cue list goes to its ReadLine calls, which add cues or extend the last one. Lines can
 * be had as a list, by a walk over text in memory or from a file by blocks, and the tests hold
 * these to the same result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/subtitles/subtitle_format.h"
#include "engine/subtitles/subtitle_input.h"
#include "engine/subtitles/subtitle_readers.h"
#include "platform/files/whole_file.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles {
namespace {

using Cues = std::vector<std::string>;

Cues ReadFiles(const std::vector<std::string>& paths) {
    Cues cues;
    // One reader and one list serve the whole set of paths, so cues of later files follow those of
    // earlier ones.
    SubtitleReader reader;
    for (const auto& p : paths) {
        auto lines = LoadSubtitleLines(p, 0);
        // A file that cannot be loaded adds no cues; a missing fixture therefore shows as an empty
        // list in the comparison.
        if (!lines) continue;
        reader.BeginFile();
        // The extension picks the format and has to be one InputFormatCode knows, because its
        // result is dereferenced here.
        for (const auto& l : *lines) reader.ReadLine(*InputFormatCode(p), l, cues);
    }
    return cues;
}

std::string Data(const std::string& name) { return std::string(VYX_TEST_DATA) + "/" + name; }

TEST(SubtitleReaders, OneFixturePerFormat) {
    struct Case {
        const char* file;
        Cues cues;
    };
    // These are the reader's raw cues: "\N" is still unconverted in SSA and ASS, and KSC carries
    // its syllable times behind a CR, where 1000,1000 fills the two seconds from 4 to 6.
    // "#EndTime#" marks an end the file has not given. Plain text has no times, so its start is
    // "0", and an empty line still makes a cue.
    const std::vector<Case> cases = {
        {"sample.srt", {"00:00:01,000->00:00:02,500|Hello\nWorld", "00:00:03,000->00:00:04,000|第二行"}},
        {"sample.utf", {"00:00:01,000->00:00:02,000|x"}},
        {"sample.ssa", {"0:00:01.00->0:00:02.50|Hello, world", "0:00:03.00->0:00:04.00|a\\Nb"}},
        {"sample.ass", {"0:00:01.00->0:00:02.50|Hello, world", "0:00:03.00->0:00:04.00|a\\Nb"}},
        {"sample.lrc", {"ti:song|", "00:12.00|words", "00:45.50|words", "01:02.50|two"}},  // LF line ends
        {"sample.ksc", {"00:01.000->00:03.000|abc\r667,667,667", "00:04.000->00:06.000|[ab][cd]\r1000,1000"}},
        {"sample.krc", {"01:01.23|Hi", "01:05.00|There"}},
        {"sample.smi", {"00:00:01,500|Hello world", "00:00:03,000|"}},
        {"sample.sami", {"00:00:02,000|Two"}},
        {"sample.snc", {"00:00:01,230|Hi", "00:00:02,500|There"}},
        {"sample.qly", {"01:23|Hi", "01:30|There"}},
        {"sample.stl", {"00:00:01:50->00:00:03:25|Hello", "00:00:04:00->00:00:05:00|Two"}},
        {"sample.vsf", {"00:00:01,000->00:00:03,000|Hello", "00:00:04,000->00:00:05,000|Two"}},
        {"sample.dks", {"00:00:01->00:00:03|Hello", "00:00:04->#EndTime#|One", "00:00:05->#EndTime#|Two"}},
        {"sample.txt", {"0|one", "0|", "0|three"}},  // the last line has no line end
        {"sample.stxt", {"00:00:01,000->00:00:02,000|Hello\nWorld", "00:00:03,000->00:00:04,000|Two"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadFiles({Data(c.file)}), c.cues) << c.file;
}

TEST(SubtitleReaders, LinesByHand) {
    struct Case {
        // The number InputFormatCode gives for an extension, such as 1 for .srt and 6 for .sami.
        std::int32_t code;
        std::vector<std::string> lines;
        Cues cues;
    };
    // Some rules the cases fix: a SAMI start that is no number counts as 0. The digits 00000123 of
    // code 7 are hours, minutes, seconds and hundredths, so 1.23 seconds. Under code 8 "1:23" is
    // no time, as its minutes lack a digit. In code 11 a tag without text only closes the cue
    // before it, so b ends at 00:00:03 while a keeps "#EndTime#".
    const std::vector<Case> cases = {
        // text after an empty line inside a cue is dropped
        {1, {"1", "00:00:01,000 --> 00:00:02,000", "a", "", "b", "2"}, {"00:00:01,000->00:00:02,000|a"}},
        // continuation lines before the file's first cue go nowhere
        {1, {"stray", "00:00:01,000 --> 00:00:02,000"}, {"00:00:01,000->00:00:02,000|"}},
        // the ninth comma starts the text
        {2,
         {"Format: Marked,Start,End,Style,Name,MarginL,MarginR,MarginV,Effect,Text",
          "Dialogue: Marked=0,0:00:01.00,0:00:02.00,D,,0,0,0,,x,y,z"},
         {"0:00:01.00->0:00:02.00|x,y,z"}},
        // no Format line: the events cannot be placed and are skipped
        {2, {"Dialogue: 0,0:00:01.00,0:00:02.00,D,,0,0,0,,x"}, {}},
        {3, {"[00:12.00][00:45.50]words"}, {"00:12.00|words", "00:45.50|words"}},
        {3, {"no tags here", "  "}, {}},
        {4, {"karaoke.add("}, {}},
        {6, {"<sync start=abc>x"}, {"00:00:00,000|x"}},
        {7, {"⑩00000123⑿", "", "<b>t</b>"}, {"00:00:01,230|t"}},
        {8, {"1:23", "01:23", "x y"}, {"01:23|x y"}},
        {9, {"00:00:01:00"}, {"00:00:01:00->|"}},
        {10, {"00:00:01,000-00:00:03,000=Hello"}, {"00:00:01,000->00:00:03,000|Hello"}},
        {10, {"00:00:01,000"}, {"00:00:01,000->|"}},
        {11, {"[00:00:01]a", "[00:00:02]b", "[00:00:03]"}, {"00:00:01->#EndTime#|a", "00:00:02->00:00:03|b"}},
        {99, {"no bar", "x|y"}, {"x|y"}},
        {0, {"", " a "}, {"0|", "0| a "}},
    };
    for (const auto& c : cases) {
        Cues cues;
        SubtitleReader r;
        r.BeginFile();
        for (const auto& l : c.lines) r.ReadLine(c.code, l, cues);
        // The first line names the case in a failure; the test for an empty list keeps lines[0]
        // valid.
        EXPECT_EQ(cues, c.cues) << c.code << " " << (c.lines.empty() ? "" : c.lines[0]);
    }
}

TEST(SubtitleReaders, SecondFileStartsClean) {
    // The first file ends right after its text; the number of the second
    // file's first block must not join the last cue.
    Cues cues;
    // One reader for both files on purpose, since a new one would have no old state to clear.
    SubtitleReader r;
    r.BeginFile();
    for (const char* l : {"1", "00:00:01,000 --> 00:00:02,000", "a"}) r.ReadLine(1, l, cues);
    // Has to close the cue still open from the first file; otherwise the next "1" would be read as
    // a second text line under "a".
    r.BeginFile();
    for (const char* l : {"1", "00:00:03,000 --> 00:00:04,000", "b"}) r.ReadLine(1, l, cues);
    EXPECT_EQ(cues, (Cues{"00:00:01,000->00:00:02,000|a", "00:00:03,000->00:00:04,000|b"}));
}

TEST(SubtitleInput, LineSplitting) {
    // A line end closes a line and opens no new one, so the final CR LF adds no empty line. Empty
    // lines in the middle are kept.
    EXPECT_EQ(SplitTextLines("a\r\nb\r\n"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitTextLines("a\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitTextLines("one line"), (std::vector<std::string>{"one line"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitTextLines("").empty());
    // Longer than a word of eight bytes, CRs in runs and at both ends.
    EXPECT_EQ(SplitTextLines("\rfirst line of text\r\nsecond\r\r\n\nthird line, no end\r"),
              (std::vector<std::string>{"first line of text", "second", "", "third line, no end"}));
    // With the CRs gone nothing is left, and empty text has no lines.
    EXPECT_TRUE(SplitTextLines("\r\r\r").empty());
}

TEST(SubtitleInput, LinesWalkedInPlace) {
    // The walk gives what the splitter gives, counted before the first line.
    const std::vector<std::string> texts = {"a\r\nb\r\n", "a\nb", "one line", "a\r\n\r\nb\r", "",
                                            "\n",        "\n\n", "x\ry\n", "last\nno end",
                                            "0123456789\n0123456789abcdef\r\n\n\n0123456\n01234567\n"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        // The walk removes CRs inside the string it is given, so it gets a copy and t stays whole
        // for the splitter.
        std::string text = t;
        TextLines walk(text);
        std::vector<std::string> walked;
        while (auto line = walk.Next()) walked.emplace_back(*line);
        // Asked after the walk, Count still gives the full number, not the lines left.
        EXPECT_EQ(walk.Count(), walked.size());
        EXPECT_EQ(walked, SplitTextLines(t));
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
    std::string interior = "x\ry\n";
    TextLines walk(interior);
    EXPECT_EQ(walk.Next(), std::optional<std::string_view>("xy"));  // every CR goes, not only at line ends
}

// A file read a block at a time gives the lines of the file loaded whole,
// across block ends (a character, a CR LF or a line cut by one) and for the
// files that are decoded whole (marks of UTF-16, GBK, a cut character).
TEST(SubtitleInput, FileLinesReadByBlocksAreTheLinesOfTheWholeText) {
    // 203 bytes with the three-byte character, so with blocks of five a line spans many blocks.
    std::string longLine(200, 'x');
    longLine += "\xE4\xB8\xAD";
    // Some literals are split because a hex escape takes in following hex digits: "\xBF1" would be
    // one escape. The UTF-16 text has its length of 10 given, as a string made from the bare
    // literal would stop at the first NUL.
    const std::vector<std::string> files = {
        "a\r\nb\r\n", "a\nb", "one line", "", "\r\r\r", "\n\n", "x\ry\r\n\r\n",
        "\xEF\xBB\xBF", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n",
        "ab\r\n\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\r\n\r\nend", longLine + "\r\n" + longLine,
        "\xD6\xD0\xCE\xC4\r\n\xD7\xD6\r\n", "abc\xE4\xB8", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), "ok\r\n\xC0\xAF\r\n"};
    vyx::testing::TempDir dir;
    const std::string path = dir.file("in.srt");
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(vyx::platform::files::WriteFileBytes(path, bytes));
        for (std::int32_t mode : {0, 1}) {
            std::optional<std::string> whole = LoadSubtitleText(path, mode);
            std::vector<std::string> expected;
            std::size_t count = 0;
            // No text is a valid outcome too; Open must then fail for the same file and mode.
            if (whole) {
                TextLines walk(*whole);
                count = walk.Count();
                while (auto line = walk.Next()) expected.emplace_back(*line);
            }
            // One byte cuts inside any longer character and between CR and LF, five moves the cuts
            // around, and the last is the class's own block size.
            for (std::size_t block : {std::size_t{1}, std::size_t{5}, InputFileLines::kBlockBytes}) {
                InputFileLines lines(block);
                ASSERT_EQ(lines.Open(path, mode), whole.has_value()) << block;
                if (!whole) continue;
                // Asked before the first Next, so the count has to be known once the file is open.
                EXPECT_EQ(lines.Count(), count) << block;
                std::vector<std::string> got;
                while (auto line = lines.Next()) got.emplace_back(*line);
                EXPECT_EQ(got, expected) << block;
            }
        }
    }
    InputFileLines missing;
    EXPECT_FALSE(missing.Open(dir.file("missing.srt"), 0));
    // A folder is refused like a missing file, not taken for a file without lines.
    EXPECT_FALSE(missing.Open(dir.path(), 0));
}

TEST(SubtitleFormat, CodesByExtension) {
    // The case of the extension does not matter.
    EXPECT_EQ(InputFormatCode("/a/b.SRT"), 1);
    EXPECT_EQ(InputFormatCode("x.sami"), 6);
    EXPECT_EQ(InputFormatCode("x.doc"), std::nullopt);
    EXPECT_EQ(InputFormatCode("noext"), std::nullopt);
    // Output has a fallback where input has none: an unknown extension writes format 2, the code
    // whose "Dialogue:" lines are read above.
    EXPECT_EQ(OutputFormatCode("x.doc"), 2);
    EXPECT_EQ(OutputFormatCode("x.stxt"), 99);
}

}  // namespace
}  // namespace vyx::subtitles
