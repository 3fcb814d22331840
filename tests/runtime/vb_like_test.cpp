// The Like operator as the program's time-code and listing checks use it.
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

namespace vb = vyx::vb;

namespace {

// The pattern must cover the whole text: # stands for one digit, ? for one character, * for any
// run, even an empty one. A star may have to give way: for "abcbd" against "*b?" it must take
// "abc", as stopping at the first b leaves too much. "a*a*a*a" needs four letters, so "aaa" fails.
// Cases without a fourth value compare in Binary, where case matters.
TEST(VbLike, Patterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool want;
        vb::Compare cmp = vb::Compare::Binary;
    } cases[] = {
        {"00:01:05,250", "##:##:##,###", true},
        {"0:01:05,250", "##:##:##,###", false},
        {"00:01:05,25a", "##:##:##,###", false},
        {"00:01:05,250x", "##:##:##,###", false},
        {"Stream #0:1(eng): Audio", "*Stream*(*)*", true},
        {"Stream #0:1: Audio", "*Stream*(*)*", false},
        {"clip.mp4", "*.mp4", true},
        {"clip.MP4", "*.mp4", false},
        {"clip.MP4", "*.mp4", true, vb::Compare::Text},
        {"CLIP", "[a-c]*", true, vb::Compare::Text},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"abc", "a?c", true},
        {"中文c", "??c", true},       // ? is one character, not one byte
        {"b", "[a-c]", true},
        {"d", "[a-c]", false},
        {"d", "[!a-c]", true},
        {"*", "[*]", true},
        {"-", "[a-]", true},
        {"a", "[a", false},           // malformed list
        {"aXbXc", "a*b*c", true},
        {"abcbd", "*b?", true},
        {"aaa", "a*a*a*a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Like(c.text, c.pattern, c.cmp), c.want) << c.text << " Like " << c.pattern;
}

}  // namespace
