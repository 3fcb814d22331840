// The whole numbers of the list's texts: the decimal shape and its rounding.
#include <gtest/gtest.h>

#include <optional>

#include "controls/list/list_numbers.h"

namespace vyx::controls {
namespace {

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and .5 gives 0. Exponents, hex, a
// leading space and full-width digits give no value.
TEST(ListNumbers, DecimalShapesRoundHalvesToEven) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12},          {"-3", -3},           {"+2.5", 2},         {"3.5", 4},
        {"-2.5", -2},        {"7.", 7},            {".5", 0},           {"2147483647", 2147483647},
        {"-2147483648", -2147483648}, {"2147483648", std::nullopt}, {"", std::nullopt},   {"+", std::nullopt},
        {".", std::nullopt}, {"1e3", std::nullopt}, {"1.2.3", std::nullopt}, {" 1", std::nullopt},
        {"0x10", std::nullopt}, {"１", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalTextToLong(c.text), c.value) << c.text;
        // The shape test ignores range: 2147483648 is well-formed decimal text but one too large
        // for 32 bits, so only the conversion refuses it.
        EXPECT_EQ(IsDecimalText(c.text), c.value.has_value() || std::string_view(c.text) == "2147483648") << c.text;
    }
}

}  // namespace
}  // namespace vyx::controls
