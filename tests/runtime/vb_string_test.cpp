// Character-based string functions on UTF-8 text.
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vb = vyx::vb;
using vb::Compare;

namespace {

const std::string kMixed = "中文abc字幕";  // 7 characters, 15 bytes

TEST(VbString, PositionsCountCharacters) {
    EXPECT_EQ(vb::Len(kMixed), 7);
    EXPECT_EQ(vb::Len(""), 0);
    EXPECT_EQ(vb::Len("\xFF" "ab"), 3);  // a stray byte is one character
    EXPECT_EQ(vb::Len("\xE4\xB8"), 2);   // a cut sequence: two stray bytes
    // Positions start at 1, so kMixed runs from 中 at 1 over a at 3 to 幕 at 7. Mid clips to that
    // range: a start of 0 counts as 1, a start of 8 gives an empty text, and a length of 100 stops
    // at the end.
    EXPECT_EQ(vb::Mid(kMixed, 2, 3), "文ab");
    EXPECT_EQ(vb::Mid(kMixed, 6), "字幕");
    EXPECT_EQ(vb::Mid(kMixed, 8), "");
    EXPECT_EQ(vb::Mid(kMixed, 0, 1), "中");
    EXPECT_EQ(vb::Mid(kMixed, 7, 100), "幕");
    EXPECT_EQ(vb::Mid("\xFF中", 2), "中");
    EXPECT_EQ(vb::Left(kMixed, 2), "中文");
    EXPECT_EQ(vb::Left(kMixed, 100), kMixed);
    EXPECT_EQ(vb::Left(kMixed, -1), "");
    EXPECT_EQ(vb::Right(kMixed, 2), "字幕");
    EXPECT_EQ(vb::Right(kMixed, 0), "");
    EXPECT_EQ(vb::Right(kMixed, 99), kMixed);
    // Two three-byte characters lie before byte 6, where "a" begins; a count past the end stops at
    // the byte size.
    EXPECT_EQ(vb::ByteOffset(kMixed, 2), 6u);
    EXPECT_EQ(vb::ByteOffset(kMixed, 99), kMixed.size());
    EXPECT_EQ(vb::AscW("中"), 0x4E2D);
    EXPECT_EQ(vb::AscW(""), 0);
    EXPECT_EQ(vb::ChrW(0x4E2D), "中");
    EXPECT_EQ(vb::ChrW(0x1F600), "\xF0\x9F\x98\x80");
    // A negative code and a lone surrogate are no characters, so both become U+FFFD, the bytes EF
    // BF BD.
    EXPECT_EQ(vb::ChrW(-1), "\xEF\xBF\xBD");
    EXPECT_EQ(vb::ChrW(0xD800), "\xEF\xBF\xBD");
}

TEST(VbString, InStrAndInStrRev) {
    // start and want are character positions from 1, with 0 for no match. An empty find text gives
    // back start up to one place past the end (4 in "abc", but 0 for 5), yet 0 in an empty text. A
    // match may overlap an earlier one: "aa" from 2 in "aaa" is found at 2.
    struct Case {
        std::string s, find;
        std::int64_t start;
        Compare cmp;
        std::int32_t want;
    } cases[] = {
        {kMixed, "字", 1, Compare::Binary, 6},
        {kMixed, "abc", 1, Compare::Binary, 3},
        {kMixed, "ABC", 1, Compare::Binary, 0},
        {kMixed, "ABC", 1, Compare::Text, 3},
        {kMixed, "a", 4, Compare::Binary, 0},
        {kMixed, "", 3, Compare::Binary, 3},
        {kMixed, "", 9, Compare::Binary, 0},
        {"ABCabc", "bc", 1, Compare::Binary, 5},
        {"ABCabc", "bc", 1, Compare::Text, 2},
        {"ABCabc", "bc", 3, Compare::Text, 5},
        {"", "a", 1, Compare::Binary, 0},
        {"", "", 1, Compare::Binary, 0},
        {"aaa", "aa", 2, Compare::Binary, 2},
        // ASCII text counts in bytes; the edges of the start as in any text.
        {"abcabc", "c", 4, Compare::Binary, 6},
        {"abcABC", "C", 4, Compare::Text, 6},
        {"abc", "c", 4, Compare::Binary, 0},
        {"abc", "", 4, Compare::Binary, 4},
        {"abc", "", 5, Compare::Binary, 0},
        {"aBc", "字", 1, Compare::Text, 0},
        {"frame= 1 TIME=00:01", "time=", 1, Compare::Text, 10},
        {"abC", "BC", 2, Compare::Text, 2},
        {"abC", "BCD", 1, Compare::Text, 0},
        {"a1[", "1[", 1, Compare::Text, 2},
        {"a\xE4" "b", "b", 1, Compare::Binary, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::InStr(c.s, c.find, c.start, c.cmp), c.want) << c.s << "/" << c.find;
    // The search runs from the end, yet the result counts from the left: 中 stands at 2 and 4, and
    // a start of 3 leaves only the one at 2.
    EXPECT_EQ(vb::InStrRev("a中a中", "中"), 4);
    EXPECT_EQ(vb::InStrRev("a中a中", "中", 3), 2);
    EXPECT_EQ(vb::InStrRev("a中a中", "中a", 3), 2);
    EXPECT_EQ(vb::InStrRev("a中a中", "中a", 2), 0);  // the match must end by `start`
    EXPECT_EQ(vb::InStrRev("/a/b/c.d", "/"), 5);
    EXPECT_EQ(vb::InStrRev("ABC", "b", -1, Compare::Text), 2);
    EXPECT_EQ(vb::InStrRev("abc", "x"), 0);
    EXPECT_EQ(vb::InStrRev("", "x"), 0);
}

TEST(VbString, ReplaceSplitJoin) {
    EXPECT_EQ(vb::Replace("a.b.c", ".", "/"), "a/b/c");
    EXPECT_EQ(vb::Replace("AbAB", "ab", "x", Compare::Text), "xx");
    EXPECT_EQ(vb::Replace("AbAB", "ab", "x"), "AbAB");
    // Matches are taken from the left and do not overlap: the first two letters become b and the
    // third stays.
    EXPECT_EQ(vb::Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(vb::Replace("中文中", "中", "英"), "英文英");

    using V = std::vector<std::string>;
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(vb::Split("a|b||c", "|"), (V{"a", "b", "", "c"}));
    // One separator gives two parts even when both are empty, but an empty text gives no parts,
    // and an empty separator leaves the text whole.
    EXPECT_EQ(vb::Split("|", "|"), (V{"", ""}));
    EXPECT_EQ(vb::Split("", "|"), V{});
    EXPECT_EQ(vb::Split("abc", ""), V{"abc"});
    EXPECT_EQ(vb::Split("a; b; c", "; "), (V{"a", "b", "c"}));
    EXPECT_EQ(vb::Split("甲，乙", "，"), (V{"甲", "乙"}));
    EXPECT_EQ(vb::Join({"a", "", "c"}, "|"), "a||c");
    EXPECT_EQ(vb::Join({}, "|"), "");
    EXPECT_EQ(vb::Join(vb::Split("x|y|z", "|"), "|"), "x|y|z");
}

TEST(VbString, TrimCaseCompareAndFill) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");  // spaces only
    EXPECT_EQ(vb::Trim("   "), "");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::UCase("abc中xÿ"), "ABC中Xÿ");
    EXPECT_EQ(vb::LCase("ABC中É"), "abc中É");
    // Binary order goes by bytes: a (0x61) sorts after B (0x42), and 中 begins with 0xE4, above the
    // ASCII range. Text order folds case first, so a comes before b.
    EXPECT_EQ(vb::StrComp("a", "B"), 1);
    EXPECT_EQ(vb::StrComp("a", "B", Compare::Text), -1);
    EXPECT_EQ(vb::StrComp("MP4", "mp4", Compare::Text), 0);
    EXPECT_EQ(vb::StrComp("ab", "abc"), -1);
    EXPECT_EQ(vb::StrComp("中", "a"), 1);
    EXPECT_TRUE(vb::TextEquals("AVI", "avi"));
    EXPECT_FALSE(vb::TextEquals("avi", "avi "));
    // Only ASCII letters fold: not the brackets 0x20 apart, not UTF-8 bytes.
    EXPECT_TRUE(vb::TextEquals("", ""));
    EXPECT_FALSE(vb::TextEquals("[", "{"));
    EXPECT_FALSE(vb::TextEquals("@", "`"));
    // The two letters are C3 89 and C3 A9, 0x20 apart in the second byte like an ASCII case pair.
    EXPECT_FALSE(vb::TextEquals("É", "é"));
    EXPECT_TRUE(vb::TextEquals("Control Panel\\Desktop", "control panel\\DESKTOP"));
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::Space(-1), "");
    // Only the first character is repeated, taken whole with its three bytes.
    EXPECT_EQ(vb::String(3, "中文"), "中中中");
    EXPECT_EQ(vb::String(2, "-"), "--");
    EXPECT_EQ(vb::String(0, "x"), "");
    EXPECT_EQ(vb::String(3, ""), "");
}

}  // namespace
