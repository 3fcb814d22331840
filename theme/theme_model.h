// The theme's settings beside the colour set of app/theme_colors.h: the
// palette squares, the theme menu's styles, the light test and the writers
// of "ThemeStyle", "ThemeColor", "ThemeTransparent" and the palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace modTheme {

inline constexpr int kPaletteSize = 6;

// The colours of palette squares 0-5 before the user picks others.
inline constexpr std::array<std::int32_t, kPaletteSize> kPaletteDefaults = {
    0xC3C3C3, 0xA29192, 0x999999, 0xFFFFFF, 0x603515, 0x1B1B1B};

// "ThemeColorPalette1" for square 0 ... "ThemeColorPalette6" for square 5.
std::string PaletteSettingName(int square);

// The stored colour of square 0-5 (its default when none is stored); no
// value for another square or a text that is no whole number (the square
// is then left as it is).
std::optional<std::int32_t> PaletteColor(int square);

// The theme menu: items 0-3 give the styles 15, 26, 10 and 27.
std::optional<std::int32_t> ThemeMenuStyle(int item);
// The item checked for a style; -1 for a style the menu does not offer.
int ThemeMenuItem(std::int32_t style);

// A colour is light above 8388608 (so &H800000 itself is dark).
inline constexpr bool IsLightColor(std::int32_t colour) { return colour > 8388608; }

// The user's choices, stored as decimal text in MainVariant only (the other
// variants keep their own theme); true when written.
bool WriteThemeStyle(std::int32_t style);
bool WriteThemeColor(std::int32_t baseColor);
bool WritePaletteColor(int square, std::int32_t colour);
// Every theme application: ThemeTransparent 0, stored as "0".
void WriteThemeTransparent();

}  // namespace modTheme
