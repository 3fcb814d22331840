// Subtitle files through the converter into editor lines and back, on small
// files in the formats users bring.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/ffmpegx.h"
#include "engine/subtitles/text_file.h"
#include "subtitlecreation/subtitle_handover.h"
#include "tests/support/test_media.h"

namespace se = vyx::subtitleedit;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF and encoding marks as they are on disk, which the byte comparisons below
// depend on. A file that can't be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Binary here too, so the line ends in the fixtures reach the disk unchanged; older content is
// replaced.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Two CR LF cues, the first with a two-line text, which the editor lines hold as "Hello\nworld".
const std::string kSrt =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nworld\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\n第二句\r\n\r\n";

// Each test gets its own fixture object, and with it a new folder and engine, so files of one test
// are not seen by another.
class HandOver : public ::testing::Test {
protected:
    vyx::testing::TempDir dir;
    vyx::engine::FFmpegX engine;
    std::string F(const std::string& name) { return dir.file(name); }
    // A failed load is recorded as a test failure and then gives an empty list, so the calling
    // test goes on.
    std::vector<se::SubtitleLine> Load(const std::string& path) {
        auto lines = se::LoadSubtitleLines(engine, path);
        EXPECT_TRUE(lines.has_value()) << path;
        return lines.value_or(std::vector<se::SubtitleLine>{});
    }
};

// The GBK file carries no mark and must still be decoded. In the lyric file the title tag makes no
// line, and the first lyric, having no end time of its own, runs until the next start: 1.00 to
// 3.50.
TEST_F(HandOver, LoadsEveryFixtureFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t count;
        const char* firstRange;
        const char* firstText;
    } cases[] = {
        {"two_line.srt", kSrt, 2, "00:00:01,000->00:00:02,500", "Hello\nworld"},
        {"lf_only.srt", "1\n00:00:01,000 --> 00:00:02,000\nLF\n\n2\n00:00:03,000 --> 00:00:04,000\nonly\n", 2,
         "00:00:01,000->00:00:02,000", "LF"},
        {"marked.srt", "\xEF\xBB\xBF" + kSrt, 2, "00:00:01,000->00:00:02,500", "Hello\nworld"},
        {"gbk.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xC4\xE3\xBA\xC3\r\n\r\n", 1, "00:00:01,000->00:00:02,000",
         "你好"},
        {"song.lrc", "[ti:t]\r\n[00:01.00]first\r\n[00:03.50]second\r\n", 2, "00:00:01,000->00:00:03,500", "first"},
        {"show.ass",
         "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
         "MarginR, MarginV, Effect, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,ass line\r\n",
         1, "00:00:01,000->00:00:02,000", "ass line"},
    };
    for (const Case& c : cases) {
        WriteBytes(F(c.name), c.bytes);
        auto lines = Load(F(c.name));
        // Asserted, because the first line is read right after it.
        ASSERT_EQ(lines.size(), c.count) << c.name;
        EXPECT_EQ(lines[0].TitleText, c.firstRange) << c.name;
        EXPECT_EQ(lines[0].Text, c.firstText) << c.name;
    }
    // Nothing was left beside the sources.
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".stxt") << e.path();
}

TEST_F(HandOver, BadInputGivesNoLinesAndNoCrash) {
    WriteBytes(F("empty.srt"), "");
    WriteBytes(F("mark.srt"), "\xEF\xBB\xBF");
    // The length is passed because the bytes contain zeros; without it the string would end before
    // its first byte.
    WriteBytes(F("binary.srt"), std::string("\x00\x01\xFF\xFE\x00garbage\x00", 14));
    for (const char* n : {"empty.srt", "mark.srt", "binary.srt", "missing.srt"}) {
        auto lines = se::LoadSubtitleLines(engine, F(n));
        // No value and an empty list both count as no lines. The file missing.srt is not written
        // above, so it stands for a path that doesn't exist.
        EXPECT_TRUE(!lines || lines->empty()) << n;
    }
}

// Both neighbours have names that a line file derived from movie.srt could take. Neither may be
// overwritten or removed, by the load or by the save that is given the source's path.
TEST_F(HandOver, UsersLineFileBesideTheSourceSurvives) {
    WriteBytes(F("movie.srt"), kSrt);
    WriteBytes(F("movie.srt.stxt"), "mine");
    WriteBytes(F("movie.stxt"), "mine too");
    Load(F("movie.srt"));
    ASSERT_TRUE(se::SaveSubtitleLines(engine, {{"00:00:01,000->00:00:02,000", "x"}}, F("out.srt"), true,
                                      F("movie.srt")));
    EXPECT_EQ(ReadBytes(F("movie.srt.stxt")), "mine");
    EXPECT_EQ(ReadBytes(F("movie.stxt")), "mine too");
}

TEST_F(HandOver, SaveToSeveralFormatsAndReadBack) {
    // The later line comes first, so the order read back shows the sorting and not just the order
    // given.
    const std::vector<se::SubtitleLine> lines{{"00:00:03,000->00:00:04,000", "later"},
                                              {"00:00:01,000->00:00:02,000", "earlier"}};
    // The output name's extension alone picks the format here.
    for (const char* n : {"out.srt", "out.ass", "out.ssa", "out.smi", "out.stxt"}) {
        ASSERT_TRUE(se::SaveSubtitleLines(engine, lines, F(n), true)) << n;
        auto back = Load(F(n));
        ASSERT_EQ(back.size(), 2u) << n;
        // The converter sorts what it writes.
        EXPECT_EQ(back[0].Text, "earlier") << n;
        // SAMI keeps start times only: a cue ends where the next begins.
        EXPECT_EQ(back[0].TitleText, std::string(n) == "out.smi" ? "00:00:01,000->00:00:03,000"
                                                                 : "00:00:01,000->00:00:02,000")
            << n;
        EXPECT_EQ(back[1].Text, "later") << n;
    }
}

TEST_F(HandOver, SaveAsOntoAnExistingNameWritesANumberedName) {
    WriteBytes(F("a.srt"), kSrt);
    const std::vector<se::SubtitleLine> lines{{"00:00:01,000->00:00:02,000", "new"}};
    // With false as the last argument an existing file is left byte for byte as it was, and the
    // lines go to the first numbered name.
    ASSERT_TRUE(se::SaveSubtitleLines(engine, lines, F("a.srt"), false));
    EXPECT_EQ(ReadBytes(F("a.srt")), kSrt);
    ASSERT_TRUE(fs::exists(F("a(1).srt")));
    EXPECT_EQ(Load(F("a(1).srt"))[0].Text, "new");
    // Save replaces.
    ASSERT_TRUE(se::SaveSubtitleLines(engine, lines, F("a.srt"), true));
    EXPECT_EQ(Load(F("a.srt"))[0].Text, "new");
    // a(1).srt is taken by now, so a save that numbered its output would have shown up as
    // a(2).srt.
    EXPECT_FALSE(fs::exists(F("a(2).srt")));
}

TEST_F(HandOver, UnicodeSurvivesAndGbkIsKeptWhenItFits) {
    // Hangul and the emoji are outside GBK, so the whole file goes to UTF-8, including the two
    // Chinese characters that would fit.
    const std::vector<se::SubtitleLine> hangul{{"00:00:01,000->00:00:02,000", "안녕 😀 你好"}};
    ASSERT_TRUE(se::SaveSubtitleLines(engine, hangul, F("k.srt"), true));
    EXPECT_EQ(ReadBytes(F("k.srt")).rfind("\xEF\xBB\xBF", 0), 0u);  // UTF-8 with mark
    EXPECT_EQ(Load(F("k.srt"))[0].Text, "안녕 😀 你好");

    // The literal is split after the mark because the digit 1 would otherwise be read as part of
    // the hex escape.
    WriteBytes(F("u.srt"), "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\n한국어\r\n\r\n");
    auto lines = Load(F("u.srt"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Text, "한국어");

    const std::vector<se::SubtitleLine> chinese{{"00:00:01,000->00:00:02,000", "你好"}};
    ASSERT_TRUE(se::SaveSubtitleLines(engine, chinese, F("c.srt"), true));
    const std::string bytes = ReadBytes(F("c.srt"));
    // Text that fits GBK is written in it; these four bytes are 你好, as in the gbk.srt fixture
    // above.
    EXPECT_NE(bytes.find("\xC4\xE3\xBA\xC3"), std::string::npos);  // GBK
}

// The bar is also what parts range from text in the line format, so only a cut at the first bar
// brings this text back whole.
TEST_F(HandOver, BarInATextIsNotCut) {
    const std::vector<se::SubtitleLine> lines{{"00:00:01,000->00:00:02,000", "left|right"}};
    ASSERT_TRUE(se::SaveSubtitleLines(engine, lines, F("bar.srt"), true));
    EXPECT_EQ(Load(F("bar.srt"))[0].Text, "left|right");
}

}  // namespace
