/*
 * Checks that subtitle text files are read and written in the right encoding. An integer code
 * names the encoding: 0 for ANSI, 1 for UTF-8 with a mark, 2 and 3 for UTF-16 little- and
 * big-endian, 4 and 5 for UTF-32, and -1 to ask for detection. The first test feeds byte-order
 * marks straight to the mark functions; the others go through real files in a temporary folder and
 * compare raw bytes or decoded text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/subtitles/text_file.h"
#include "file_bytes.h"
#include "tests/support/test_media.h"

namespace vyx::subtitles {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;

TEST(TextFileBom, CheckAndMakeForEveryCode) {
    struct Case {
        std::string bytes;
        std::int32_t code;
        std::int32_t length;
    };
    const std::vector<Case> cases = {
        {"\xFF\xFE\x00\x00"s, 4, 4}, {"\x00\x00\xFE\xFF"s, 5, 4}, {"\xFF\xFE" "a\x00"s, 2, 2},
        {"\xFE\xFF\x00" "a"s, 3, 2}, {"\xEF\xBB\xBF" "a"s, 1, 3},  {"abcd"s, 0, 0},
        {"\xFF\xFE"s, 4, 4},  // missing bytes read as 0: UTF-32 little-endian
        {""s, 0, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t v = 0;
        // The first byte lands in the lowest bits, so EF BB BF 61 becomes 0x61BFBBEF. Input
        // shorter than four bytes leaves the high bits 0, which is why a bare FF FE equals the
        // full UTF-32 mark.
        for (std::size_t i = 0; i < 4 && i < c.bytes.size(); ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(c.bytes[i])) << (8 * i);
        // -7 is no code at all, so a check that failed to set the argument would show up even in
        // the rows that expect 0.
        std::int32_t fmt = -7;
        EXPECT_EQ(UEFCheckBOM(v, fmt), c.length);
        EXPECT_EQ(fmt, c.code);
    }
    for (std::int32_t code = 1; code <= 5; ++code) {
        std::uint32_t mark = 0;
        std::int32_t len = UEFMakeBOM(code, mark);
        // The bare UTF-16 little-endian mark reads as UTF-32 little-endian (the
        // missing bytes count as 0); any first character but U+0000 tells them apart.
        if (code == 2) mark |= 0x00410000u;
        std::int32_t back = -1;
        EXPECT_EQ(UEFCheckBOM(mark, back), len);
        EXPECT_EQ(back, code);
    }
    // Codes without a mark must clear the output as well as return length 0; the 99 proves that it
    // is overwritten.
    for (std::int32_t code : {0, 6, -1, -2}) {
        std::uint32_t mark = 99;
        EXPECT_EQ(UEFMakeBOM(code, mark), 0);
        EXPECT_EQ(mark, 0u);
    }
}

TEST(TextFileLoad, DecodesByMark) {
    vyx::testing::TempDir dir;
    const std::string p = dir.file("t.txt");
    struct Case {
        std::string bytes;
        // -1 lets the mark decide; 0 forces ANSI even when a UTF-8 mark is present.
        std::int32_t fmtIn;
        std::string text;
        std::int32_t fmtOut;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF" "abc"s, -1, "abc", 1},
        {"\xEF\xBB\xBF" "abc"s, 0, "\xEF\xBB\xBF" "abc"s, 0},     // mark kept, read as ANSI
        {"\xFF\xFE" "a\x00" "b\x00"s, -1, "ab", 2},
        {"\xFF\xFE" "a\x00" "b\x00" "c"s, -1, "ab", 2},            // odd last byte dropped
        {"\xFE\xFF\x00" "a\x00" "b"s, -1, "ab", 3},
        {"\xFF\xFE\x00\x00" "a\x00\x00\x00"s, -1, "", 4},         // UTF-32 is not decoded
        {"\xFF\xFE"s, -1, "", 4},
        {"\xEF\xBB\xBF"s, -1, "", 1},
        {""s, -1, "", 0},
        {"\xD6\xD0\xCE\xC4"s, -1, "中文", 0},                       // ANSI: GBK
        {"中文"s, -1, "中文", 0},                                   // ANSI rule: valid UTF-8 stays
        {"\xEF\xBB\xBF\xE4\xB8\xAD"s, -1, "中", 1},
        {"\xFF\xFE\x2D\x4E"s, -1, "中", 2},
    };
    for (const auto& c : cases) {
        WriteBytes(p, c.bytes);
        std::int32_t fmt = c.fmtIn;
        EXPECT_EQ(UEFLoadTextFile(p, fmt), c.text) << c.bytes;
        EXPECT_EQ(fmt, c.fmtOut) << c.bytes;
        // The format check takes no code and so matches only rows that ask for detection. For the
        // row that forces 0 it would see the UTF-8 mark and answer 1.
        if (c.fmtIn == -1) {
            EXPECT_EQ(UEFCheckTextFileFormat(p), c.fmtOut) << c.bytes;
        }
    }
    // The file still holds the last row's text here, so the empty result comes from refusing code
    // 6.
    std::int32_t bad = 6;
    EXPECT_EQ(UEFLoadTextFile(p, bad), "");
    EXPECT_EQ(UEFLoadTextFile(dir.file("missing.txt")), "");
    // A missing file gives -1, unlike an empty one, which counts as ANSI and gives 0.
    EXPECT_EQ(UEFCheckTextFileFormat(dir.file("missing.txt")), -1);
}

TEST(TextFileSave, WritesMarksAndEncodings) {
    vyx::testing::TempDir dir;
    const std::string p = dir.file("s.txt");
    struct Case {
        std::string text;
        std::int32_t fmt;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"abc", 1, "\xEF\xBB\xBF" "abc"s},
        {"abc", 3, "\xFE\xFF\x00" "a\x00" "b\x00" "c"s},
        {"abc", 2, "\xFF\xFE" "a\x00" "b\x00" "c\x00"s},
        {"abc", 0, "abc"},
        {"中文", 0, "\xD6\xD0\xCE\xC4"s},
        {"", 2, "\xFF\xFE"s},
        {"😀", 2, "\xFF\xFE\x3D\xD8\x00\xDE"s},  // outside the BMP: a surrogate pair
    };
    for (const auto& c : cases) {
        // The save can write the code it used back into its argument, and the row is const, so it
        // gets a fresh copy.
        EXPECT_TRUE(UEFSaveTextFile(p, c.text, false, std::int32_t{c.fmt}));
        EXPECT_EQ(ReadBytes(p), c.bytes) << c.fmt;
    }
}

TEST(TextFileSave, AppendKeepsTheFilesEncoding) {
    vyx::testing::TempDir dir;
    const std::string p = dir.file("a.txt");
    ASSERT_TRUE(UEFSaveTextFile(p, "abc", false, 1));
    std::int32_t fmt = -1;
    // With -1 an append takes the encoding from the file's own mark and reports it; no second mark
    // is written.
    EXPECT_TRUE(UEFSaveTextFile(p, "d", true, fmt));
    EXPECT_EQ(fmt, 1);
    EXPECT_EQ(ReadBytes(p), "\xEF\xBB\xBF" "abcd"s);

    const std::string q = dir.file("new.txt");
    fmt = -1;
    // There is no file to take an encoding from, so the last argument decides and the new file
    // gets its mark.
    EXPECT_TRUE(UEFSaveTextFile(q, "d", true, fmt, 2));
    EXPECT_EQ(fmt, 2);
    EXPECT_EQ(ReadBytes(q), "\xFF\xFE" "d\x00"s);

    const std::string r = dir.file("be.txt");
    ASSERT_TRUE(UEFSaveTextFile(r, "ab", false, 3));
    fmt = -1;
    EXPECT_TRUE(UEFSaveTextFile(r, "c", true, fmt));
    EXPECT_EQ(ReadBytes(r), "\xFE\xFF\x00" "a\x00" "b\x00" "c"s);
}

TEST(TextFileSave, RefusedCodesLeaveTheFile) {
    vyx::testing::TempDir dir;
    const std::string p = dir.file("keep.txt");
    WriteBytes(p, "old");
    // 4 and 5 are known marks but cannot be written, and -1 names no encoding when a file is
    // replaced.
    for (std::int32_t code : {-1, 4, 5, 6, -2}) {
        EXPECT_FALSE(UEFSaveTextFile(p, "new", false, std::int32_t{code})) << code;
        // Truncating the file before judging the code would lose the old bytes.
        EXPECT_EQ(ReadBytes(p), "old");
    }
    EXPECT_FALSE(UEFSaveTextFile(dir.file("no/such/folder.txt"), "x", false, 1));
}

TEST(TextFile, UnicodeSurvivesEveryUnicodeEncoding) {
    vyx::testing::TempDir dir;
    const std::string p = dir.file("u.txt");
    const std::string text = "繁體 中文 ✓ 😀 ü\r\nline";
    // ANSI is left out because GBK has no emoji.
    for (std::int32_t code : {1, 2, 3}) {
        ASSERT_TRUE(UEFSaveTextFile(p, text, false, std::int32_t{code}));
        std::int32_t fmt = -1;
        EXPECT_EQ(UEFLoadTextFile(p, fmt), text);
        EXPECT_EQ(fmt, code);
    }
}

}  // namespace
}  // namespace vyx::subtitles
