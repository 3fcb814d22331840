// Code page conversions, the ANSI rule and UTF-8 validity.
#include "platform/text/codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace vyx::platform::text;
using namespace std::string_literals;

namespace {

// Every row is checked in both directions by the lenient and the strict functions, so the table
// may hold only pairs that convert exactly both ways. Literals with a zero byte need the s suffix:
// as a plain C string, the UTF-32BE case would end before its first byte.
TEST(TextCodec, RoundTripsEachCodePage) {
    struct Case {
        CodePage cp;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {CodePage::Gbk, "中文字幕", "\xD6\xD0\xCE\xC4\xD7\xD6\xC4\xBB"},
        {CodePage::Gbk, "a1 ", "a1 "},
        {CodePage::Gbk, "€5", "\x80" "5"},  // Windows' code page 936 has the euro at 0x80
        {CodePage::Big5, "中文", "\xA4\xA4\xA4\xE5"},
        {CodePage::Utf16LE, "中A", "\x2D\x4E\x41\x00"s},
        {CodePage::Utf16BE, "中A", "\x4E\x2D\x00\x41"s},
        {CodePage::Utf16LE, "\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s},
        {CodePage::Utf32LE, "中", "\x2D\x4E\x00\x00"s},
        {CodePage::Utf32BE, "中", "\x00\x00\x4E\x2D"s},
        {CodePage::Utf8, "中", "\xE4\xB8\xAD"},
        {CodePage::Gbk, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.utf8, c.cp), c.bytes) << static_cast<int>(c.cp) << " " << c.utf8;
        EXPECT_EQ(Decode(c.bytes, c.cp), c.utf8) << static_cast<int>(c.cp) << " " << c.utf8;
        EXPECT_EQ(EncodeStrict(c.utf8, c.cp), c.bytes);
        EXPECT_EQ(DecodeStrict(c.bytes, c.cp), c.utf8);
    }
}

// The text is long enough that characters fall across the boundaries of a piecewise conversion; a
// character split or dropped there would break the comparison.
TEST(TextCodec, LongTextCrossesTheConversionBuffer) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "字幕 line ";
    const std::string gbk = Encode(text, CodePage::Gbk);
    // Each repeat takes 10 bytes in GBK: two characters of 2 bytes and the 6 ASCII bytes of " line
    // ".
    EXPECT_EQ(gbk.size(), 5000u * 10);
    EXPECT_EQ(Decode(gbk, CodePage::Gbk), text);
    EXPECT_EQ(Decode(Encode(text, CodePage::Utf16BE), CodePage::Utf16BE), text);
}

TEST(TextCodec, UnrepresentableAndInvalidInput) {
    // An emoji has no GBK code: "?" as Windows writes it; strict gives no value.
    EXPECT_EQ(Encode("a\xF0\x9F\x98\x80" "b", CodePage::Gbk), "a?b");
    // One character without a code voids the whole strict result; the "a" before it is not
    // returned.
    EXPECT_EQ(EncodeStrict("a\xF0\x9F\x98\x80", CodePage::Gbk), std::nullopt);
    // UTF-16 can hold the emoji as the surrogate pair D83D DE00, so nothing is replaced here.
    EXPECT_EQ(Encode("a\xF0\x9F\x98\x80", CodePage::Utf16LE), "a\0\x3D\xD8\x00\xDE"s);
    // Invalid UTF-8 input bytes are written as "?".
    EXPECT_EQ(Encode("a\xFF" "b", CodePage::Gbk), "a?b");
    // The replacement is encoded like other text and takes a full 16-bit unit, 3F 00.
    EXPECT_EQ(Encode("a\xFF", CodePage::Utf16LE), "a\0?\0"s);
    EXPECT_EQ(EncodeStrict("a\xFF", CodePage::Utf8), std::nullopt);
    // A GBK lead byte at the end of the data, and a lone surrogate in UTF-16.
    EXPECT_EQ(Decode("\xD6\xD0\xD6", CodePage::Gbk), "中\xEF\xBF\xBD");
    EXPECT_EQ(DecodeStrict("\xD6\xD0\xD6", CodePage::Gbk), std::nullopt);
    // The unit D800 opens a surrogate pair, but 0041 cannot close it. Only the lone unit is
    // replaced, and the "A" after it is still read.
    EXPECT_EQ(Decode("\x00\xD8\x41\x00"s, CodePage::Utf16LE), "\xEF\xBF\xBD" "A");
    // Three bytes make one unit and a half; the odd byte left over becomes one replacement
    // character.
    EXPECT_EQ(Decode("\x41\x00\x42"s, CodePage::Utf16LE), "A\xEF\xBF\xBD");
    EXPECT_EQ(Decode("a\xFF", CodePage::Utf8), "a\xEF\xBF\xBD");
}

TEST(TextCodec, AnsiRuleReadsUtf8FirstThenGbk) {
    EXPECT_EQ(DecodeAnsi("中文"), "中文");                          // valid UTF-8 stays
    EXPECT_EQ(DecodeAnsi("\xD6\xD0\xCE\xC4"), "中文");              // GBK bytes
    EXPECT_EQ(DecodeAnsi("\xC3\xA9"), "\xC3\xA9");                  // also GBK, but valid UTF-8 wins
    EXPECT_EQ(DecodeAnsi("plain"), "plain");
    // The first three bytes are valid UTF-8, but the GBK bytes after them make the text as a whole
    // invalid, so all five bytes are read as GBK.
    EXPECT_EQ(DecodeAnsi("中\xD6\xD0"), Decode("中\xD6\xD0", CodePage::Gbk));  // one rule per text
    EXPECT_EQ(EncodeAnsi("中文"), "\xD6\xD0\xCE\xC4");
}

TEST(TextCodec, Utf8Validity) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"abc", true},
        {"中文", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\x80", false},
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE4\xB8", false},          // cut sequence
        {"\xD6\xD0", false},          // GBK
        {"a\0b"s, true},
        // past and across the 8-byte ASCII runs the check skips at once
        {"abcdefgh" "ijklmnop" "\xFF", false},
        {"abcdefgh" "ijklmn" "\xE4\xB8\xAD" "op", true},
        {"abcdefgh" "ijklmno" "\xE4\xB8", false},
        {"abcdefg" "\x80" "abcdefgh", false},
    };
    // PrintToString keeps invalid bytes and embedded zeros readable in a failure message.
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    // The cut sequence E4 B8 gives two replacement characters, one for each byte.
    EXPECT_EQ(SanitizeUtf8("a\xFF" "b\xE4\xB8"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(IsValidUtf8(SanitizeUtf8("\xC0\x80\xED\xA0\x80")));
    // The bad bytes sit at indexes 10 and 22, so each follows ASCII long enough to be skipped in a
    // run of 8.
    EXPECT_EQ(SanitizeUtf8("abcdefghij\xFFklmnopqrstu\xFF"), "abcdefghij\xEF\xBF\xBDklmnopqrstu\xEF\xBF\xBD");
}

TEST(TextCodec, ByteOrderMarks) {
    EXPECT_EQ(DetectBom("\xEF\xBB\xBFx")->cp, CodePage::Utf8);
    EXPECT_EQ(DetectBom("\xEF\xBB\xBFx")->length, 3u);
    EXPECT_EQ(DetectBom("\xFF\xFE" "a\0"s)->cp, CodePage::Utf16LE);
    // FF FE 00 00 also starts with the UTF-16LE mark FF FE, so the longer mark has to win.
    EXPECT_EQ(DetectBom("\xFF\xFE\0\0"s)->cp, CodePage::Utf32LE);
    EXPECT_EQ(DetectBom("\xFE\xFF"s)->cp, CodePage::Utf16BE);
    EXPECT_EQ(DetectBom("\0\0\xFE\xFF"s)->cp, CodePage::Utf32BE);
    EXPECT_FALSE(DetectBom("abc").has_value());
    EXPECT_FALSE(DetectBom("").has_value());
    EXPECT_EQ(BomBytes(CodePage::Utf16LE), "\xFF\xFE");
    // GBK has no mark, and the answer is an empty string.
    EXPECT_TRUE(BomBytes(CodePage::Gbk).empty());
}

}  // namespace
