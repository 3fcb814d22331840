// Colour references split, joined and shaded.
#include "app/colour_routines.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourRoutines, SplitAndJoin) {
    // Red is the lowest byte and blue the highest, the reverse of how the hex digits read.
    const auto c = modMain::SplitRGB(0x123456);
    EXPECT_EQ(c.red, 0x56);
    EXPECT_EQ(c.green, 0x34);
    EXPECT_EQ(c.blue, 0x12);
    EXPECT_EQ(modMain::MakeRGB(0x56, 0x34, 0x12), 0x123456);
    EXPECT_EQ(modMain::MakeRGB(255, 255, 255), 16777215);
    EXPECT_EQ(modMain::MakeRGB(-1, 0, 0), -1);              // no masking
    // 40000 * 65536 is 2621440000, above the 32-bit maximum of 2147483647.
    EXPECT_EQ(modMain::MakeRGB(0, 0, 40000), std::nullopt);  // beyond 32 bits
    // A system-colour code is split as a plain number (truncating division).
    const auto s = modMain::SplitRGB(static_cast<std::int32_t>(0x80000012u));
    // The code is negative as a signed number. Dividing by 256 gives -8388607.9, cut to -8388607,
    // whose low byte is 1; a shift would round down and give 0.
    EXPECT_EQ(s.red, 0x12);
    EXPECT_EQ(s.green, 1);
    EXPECT_EQ(s.blue, 1);
    const auto m = modMain::SplitRGB(-1);
    EXPECT_EQ(m.red, 255);
    EXPECT_EQ(m.green, 0);
    EXPECT_EQ(m.blue, 0);
}

// Each channel gets factor * 255 added, and the sum is rounded afterwards. The factor's single
// precision matters: 12 + 76.500003 rounds to 89, while an exact 88.5 would go to the even 88.
TEST(ColourRoutines, AdjustBrightnessWithSingleFactors) {
    struct Case {
        std::int32_t colour;
        float factor;
        std::int32_t want;
    } cases[] = {
        {0xFFFFFF, 0.5f, 0xFFFFFF},
        {0x000000, -0.5f, 0x000000},
        {0x000000, 0.2f, 0x333333},      // +51 per channel
        {0xFFFFFF, -0.2f, 0xCCCCCC},     // -51
        {0x0C0C0C, 0.3f, 0x595959},      // 12 + 76.500003 = 89
        {0xFFFFFF, -0.1f, 0xE5E5E5},     // 255 - 25.5000004 = 229
        {0x000000, 0.1f, 0x1A1A1A},      // +26
        {0x646464, -0.3f, 0x171717},     // 100 - 76.500003 = 23
        {0x0000FF, 0.5f, 0x8080FF},      // red clamps at 255
        {0x00FF00, -0.5f, 0x000000 + (128 << 8)},
        {0x123456, 0.0f, 0x123456},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modMain::AdjustBrightness(c.colour, c.factor), c.want) << std::hex << c.colour << " " << c.factor;
}

}  // namespace
