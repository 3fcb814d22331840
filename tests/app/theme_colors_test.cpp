/*
 * Checks the colour set that ComputeThemeColors derives from a base colour, a brightness, a style
 * and a variant. Each test computes a fresh set through one helper and compares fields with
 * literal colours, so the rounding of every channel is pinned too. A brightness factor is scaled
 * by 255 and added to each channel.
 */
#include <gtest/gtest.h>

#include "app/colour_routines.h"
#include "app/theme_colors.h"

namespace {

using namespace modMain;

ThemeColorSet Compute(std::int32_t base, float brightness, std::int32_t style, std::int32_t variant) {
    ThemeColorSet c;
    ComputeThemeColors(c, base, brightness, style, variant);
    return c;
}

TEST(ThemeColors, MainVariantDefaults) {
    ThemeColorSet c = Compute(0xA29192, 0.2f, 26, 1);
    // 0.2 x 255 adds 51 to each channel: A2, 91, 92 become D5, C4, C5.
    EXPECT_EQ(c.ThemeBackColor, 0xD5C4C5);
    EXPECT_EQ(c.ThemeTextColor, 0x000000);
    EXPECT_EQ(c.ThemeLightColor, 0xFFFFFF);
    EXPECT_EQ(c.ThemeDecorColor, 0x000000);
    // Style 26 lightens the base by 13 per channel (A2 to AF), while style 15 below darkens it by
    // 13 (A2 to 95).
    EXPECT_EQ(c.ThemeAccentColor, 0xAF9E9F);
    EXPECT_EQ(c.ThemeTagColor, 0x2275FF);
    EXPECT_FALSE(c.ThemeShowLight);
    EXPECT_EQ(Compute(0xA29192, 0.2f, 15, 1).ThemeAccentColor, 0x958485);
}

TEST(ThemeColors, TextColourByStyleAndBase) {
    EXPECT_EQ(Compute(0xFFFFFF, 0.2f, 24, 0).ThemeTextColor, kSystemButtonTextColor);
    EXPECT_EQ(Compute(0xFFFFFF, 0.2f, 24, 0).ThemeDecorColor, kSystemButtonTextColor);
    // 0x800000 takes the lighter text (factor 3.5 x 0.2 as a Single is
    // 0.69999999, so +178.4999 per channel), 0x800001 the darker.
    EXPECT_EQ(Compute(0x800000, 0.2f, 15, 0).ThemeTextColor, 0xFFB2B2);
    EXPECT_EQ(Compute(0x800001, 0.2f, 15, 0).ThemeTextColor, 0x000000);
    // A system colour reference is negative and takes the lighter branch.
    const auto systemColour = static_cast<std::int32_t>(0x8000000F);
    EXPECT_EQ(Compute(systemColour, 0.2f, 15, 0).ThemeTextColor, AdjustBrightness(systemColour, 3.5f * 0.2f));
}

TEST(ThemeColors, LightSpotAndTagColoursByVariant) {
    // The light spot is off for style 10 and for 25 to 27, and on for the other styles up to 27.
    for (int style = 0; style <= 27; ++style)
        EXPECT_EQ(Compute(0x999999, 0.2f, style, 0).ThemeShowLight, !(style == 10 || style >= 25)) << style;
    const std::pair<int, std::int32_t> tags[] = {{2, 0xAE784D}, {7, 0xAE784D}, {3, 0x050505}, {5, 0x800080},
                                                 {8, 0x0000CC}, {21, 0x008000}, {11, 0x2275FF}};
    for (const auto& [variant, tag] : tags) EXPECT_EQ(Compute(0x999999, 0.2f, 15, variant).ThemeTagColor, tag);
    ThemeColorSet c = Compute(0x999999, 0.2f, 15, 12);
    EXPECT_EQ(c.ThemeTagColor, 0x1A1A1A);     // 153 - 127.5 = 25.5 goes to the even 26
    EXPECT_EQ(c.ThemeAccentColor, 0x7F7F7F);  // -0.1f x 255 is -25.5000004: 127.4999996 gives 127
}

}  // namespace
