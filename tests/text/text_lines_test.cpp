#include "platform/text/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::string_view rest = text, line;
    while (vyx::platform::text::NextLine(rest, line)) out.emplace_back(line);
    return out;
}

}  // namespace

TEST(TextLines, CutsAtLineFeedsAndDropsCarriageReturns) {
    struct Case {
        std::string_view text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},  // a final line feed starts no further line
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\rb\n", {"a\rb"}},  // a lone CR is no line end
        {"a\r\r\n", {"a\r"}},  // only the CR before the LF goes
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.text;
}
