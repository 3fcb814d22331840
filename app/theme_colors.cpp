/*
 * Derives a full set of theme colours from one base colour, a brightness factor, a style and a
 * variant number. ComputeThemeColors works on its arguments alone, while BuildThemeColors feeds it
 * from the program state and has the result written back there.
 */
#include "app/theme_colors.h"

#include "app/colour_routines.h"

namespace modMain {
namespace {

// Half of 0xFFFFFF taken to the even whole number: bases above it are light.
constexpr std::int32_t kLightBaseThreshold = 8388608;

bool IsOneOf(std::int32_t v, std::initializer_list<std::int32_t> set) {
    for (auto s : set)
        if (s == v) return true;
    return false;
}

}  // namespace

void ComputeThemeColors(ThemeColorSet& c, std::int32_t base, float brightness, std::int32_t style,
                        std::int32_t variant) {
    c.ThemeBaseColor = base;
    c.ThemeBrightness = brightness;
    // Style 24 overrides the base. Otherwise the factor's sign depends on the base: with
    // brightness 0.1, a base above the threshold gets -0.5 and any other gets 0.35. The base is
    // compared as one number, so 0x7FFFFF is not light but 0x800001 is.
    if (style == 24) c.ThemeTextColor = kSystemButtonTextColor;
    else if (base > kLightBaseThreshold) c.ThemeTextColor = AdjustBrightness(base, -5 * brightness);
    else c.ThemeTextColor = AdjustBrightness(base, 3.5f * brightness);
    c.ThemeBackColor = AdjustBrightness(base, brightness);
    c.ThemeLightColor = AdjustBrightness(base, 0.9f);
    // Copies the text colour, so it has to follow the choice above.
    c.ThemeDecorColor = c.ThemeTextColor;
    c.ThemeShowLight = !IsOneOf(style, {10, 25, 26, 27});

    switch (variant) {
        case 1:
        case 11:
            // For these two variants the listed styles turn the small accent shift from negative
            // to positive.
            c.ThemeAccentColor = AdjustBrightness(base, IsOneOf(style, {10, 24, 25, 26, 27}) ? 0.05f : -0.05f);
            c.ThemeTagColor = 0x2275FF;
            break;
        case 2:
        case 7:
            c.ThemeAccentColor = AdjustBrightness(base, -0.1f);
            c.ThemeTagColor = AdjustBrightness(0xE1AB80, -0.2f);
            break;
        case 3:
            c.ThemeAccentColor = AdjustBrightness(base, -0.25f);
            c.ThemeTagColor = 0x050505;
            break;
        case 5:
            c.ThemeAccentColor = AdjustBrightness(base, -0.1f);
            c.ThemeTagColor = AdjustBrightness(0xFF00FF, -0.5f);
            break;
        case 8:
            c.ThemeAccentColor = AdjustBrightness(base, -0.1f);
            c.ThemeTagColor = AdjustBrightness(0x0000FF, -0.2f);
            break;
        case 21:
            c.ThemeAccentColor = AdjustBrightness(base, -0.1f);
            c.ThemeTagColor = AdjustBrightness(0x00FF00, -0.5f);
            break;
        default:  // 0, 4, 9, 10, 12
            c.ThemeAccentColor = AdjustBrightness(base, -0.1f);
            c.ThemeTagColor = AdjustBrightness(base, -0.5f);
            break;
    }
}

void BuildThemeColors(std::int32_t baseColor, float brightness) {
    ProgramState& s = Program();
    // The base is passed by value, so writing into the same set it may have come from does not
    // disturb the calculation.
    ComputeThemeColors(s.ThemeColors, baseColor, brightness, s.ThemeStyle, s.ProductVariant);
}

}  // namespace modMain
