// Delimited lists, number ranges and text between markers.
#include "app/text_routines.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace {

// An index comes back only when the delimiter occurs in the list. Without it the answer is -1,
// even where the item equals the whole list, as in "abc". With it a miss gives 0, so a caller
// cannot tell an absent item from the first one. Empty fields count as items: "a|b|" splits into
// "a", "b" and "", which puts the empty item at 2.
TEST(IndexInList, IndexOrMinusOneOrZero) {
    struct Case {
        std::string list, item, delimiter;
        int want;
    } cases[] = {
        {"a|b|c", "c", "|", 2},
        {"a|b|c", "a", "|", 0},
        {"a|b|c", "x", "|", 0},   // absent looks like the first
        {"abc", "abc", "|", -1},  // no delimiter at all
        {"", "", "|", -1},
        {"a||b", "", "|", 1},
        {"|", "", "|", 0},
        {"a|b|", "", "|", 2},
        {"A|b", "a", "|", 0},     // exact compare: not found gives 0 too
        {"a|B", "b", "|", 0},
        {"甲|乙|丙", "丙", "|", 2},
        {"x, y, z", "z", ", ", 2},
        {"x b|y c", "y c", "|", 1},
        {"\"q\"|r", "\"q\"", "|", 0},
        {"a\nb|c", "a\nb", "|", 0},
        {"\xFF|\xFE", "\xFE", "|", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modMain::IndexInList(c.list, c.item, c.delimiter), c.want) << c.list << " / " << c.item;
}

// Both ends belong to the range, so 3 to 3 gives one number, and a first number above the last
// gives empty text. The delimiter stands between numbers only, never after the last.
TEST(JoinNumberRange, DecimalsJoined) {
    EXPECT_EQ(modMain::JoinNumberRange(6, 15, "|"), "6|7|8|9|10|11|12|13|14|15");
    EXPECT_EQ(modMain::JoinNumberRange(3, 3, "|"), "3");
    EXPECT_EQ(modMain::JoinNumberRange(5, 4, "|"), "");
    EXPECT_EQ(modMain::JoinNumberRange(-2, 1, ", "), "-2, -1, 0, 1");
    EXPECT_EQ(modMain::JoinNumberRange(1, 3, ""), "123");
    // The range ends at INT_MAX, so a loop that steps an int past the last number before testing
    // it would overflow here.
    EXPECT_EQ(modMain::JoinNumberRange(INT_MAX - 1, INT_MAX, "|"), "2147483646|2147483647");
    const std::string big = modMain::JoinNumberRange(16, 150, "|");
    EXPECT_EQ(big.substr(0, 6), "16|17|");
    EXPECT_EQ(big.substr(big.size() - 7), "149|150");
}

// No value means that a marker was not found where it is needed, while an empty string means that
// the markers touch. The search for the end starts one character after the start marker begins,
// not after it ends. In "abcabc" it therefore meets "bc" at 1, inside "abc", and gives no value
// although another "bc" stands at 4.
TEST(GetTextBetween, MarkersAndOccurrences) {
    using O = std::optional<std::string>;
    struct Case {
        std::string text, start, end;
        int occurrence;
        O want;
    } cases[] = {
        {"a|b|c", "|", "|", 1, "b"},                 // same marker: the next one ends it
        {"a|b|c|d", "|", "|", 2, "c"},
        {"[x][y]", "[", "]", 2, "y"},
        {"x()y", "(", ")", 1, ""},                   // markers side by side
        {"b...a", "a", "b", 1, std::nullopt},        // end only before start
        {"abc", "x", "c", 1, std::nullopt},
        {"abc", "a", "x", 1, std::nullopt},
        {"abcabc", "abc", "bc", 1, std::nullopt},    // end begins inside the start marker
        {"Duration: 00:01:02.50, start: 0", "Duration: ", ",", 1, "00:01:02.50"},
        {"时长：「10」秒", "「", "」", 1, "10"},
        {"<a b=\"1\">", "\"", "\"", 1, "1"},
        {"k=\nv\n", "=", "\n", 1, ""},
        {"k=v w|", "=", "|", 1, "v w"},
        {"\xFF[\xFE]", "[", "]", 1, "\xFE"},
        {"[x]", "[", "]", 0, std::nullopt},           // occurrence below 1
        {"[x]", "[", "]", 2, std::nullopt},           // beyond the markers
        {"", "[", "]", 1, std::nullopt},
        {"[x]", "", "]", 1, std::nullopt},
    };
    // PrintToString quotes the text and escapes bytes such as \xFF and line breaks, which keeps a
    // failure message readable.
    for (const auto& c : cases)
        EXPECT_EQ(modMain::GetTextBetween(c.text, c.start, c.end, c.occurrence), c.want)
            << testing::PrintToString(c.text) << " " << c.start << c.end << " #" << c.occurrence;
}

// Each further occurrence is sought one character after the previous one began. In "aaa" the
// second "aa" starts at 1 and ends at 3, the end of the text, so the rest is empty but present.
TEST(GetTextAfter, MarkersAndOccurrences) {
    using O = std::optional<std::string>;
    EXPECT_EQ(modMain::GetTextAfter("a=b=c", "=", 1), O("b=c"));
    EXPECT_EQ(modMain::GetTextAfter("a=b=c", "=", 2), O("c"));
    EXPECT_EQ(modMain::GetTextAfter("ab=", "=", 1), O(""));
    EXPECT_EQ(modMain::GetTextAfter("aaa", "aa", 2), O(""));  // overlapping: from one after the last
    EXPECT_EQ(modMain::GetTextAfter("ab", "=", 1), std::nullopt);
    EXPECT_EQ(modMain::GetTextAfter("a=b", "=", 3), std::nullopt);
    EXPECT_EQ(modMain::GetTextAfter("a=b", "=", 0), std::nullopt);
    EXPECT_EQ(modMain::GetTextAfter("路径：/视频/a b.mp4", "：", 1), O("/视频/a b.mp4"));
}

}  // namespace
