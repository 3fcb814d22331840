// The product variants one code base builds, with their names, feature
// switches and theme defaults, as one table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/program_state.h"

namespace modMain {

inline constexpr std::int32_t SegmentVariant = 0;
inline constexpr std::int32_t MainVariant = 1;
inline constexpr std::int32_t HandsetVariant = 2;
inline constexpr std::int32_t TailoredVariant = 3;
inline constexpr std::int32_t BackdropVariant = 4;
inline constexpr std::int32_t AudioOnlyVariant = 5;
inline constexpr std::int32_t RealMediaVariant = 7;
inline constexpr std::int32_t KaraokeVariant = 8;
inline constexpr std::int32_t CaptionFormatsVariant = 9;
inline constexpr std::int32_t CaptionTimingVariant = 10;
inline constexpr std::int32_t CompactVariant = 11;
inline constexpr std::int32_t ThumbnailVariant = 12;
inline constexpr std::int32_t TrimVariant = 21;

struct VariantRow {
    std::int32_t Code;
    std::string_view DisplayName;
    std::string_view SettingsName;
    bool ShowSplash;
    VariantFeatureSwitches Features;
    std::int32_t PlayerStyle;
    std::int32_t ThemeStyle;
    std::int32_t ThemeBaseSource;  // the base colour is this shaded by ThemeBaseShade
    float ThemeBaseShade;
    float ThemeBrightness;
    bool CoreToolsPreset;  // needs no core tool
};

// No row for a code that is no variant.
const VariantRow* FindVariantRow(std::int32_t code);
// Every row, in code order.
std::span<const VariantRow> VariantRows();

struct VariantInfo {
    std::string DisplayName;
    std::int32_t ProductVariant = 0;
    bool ShowSplash = false;
};
// The row of Program().ProductVariant (MainVariant's for an unknown code).
VariantInfo GetVariantInfo();

// A stored whole number as the start routine reads it: decimal text, blanks
// around it allowed, a fraction rounded half-even; no value for other text.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// Sets the variant's switches, player style, theme style, base colour and
// brightness and the core-tool preset into `state` for state.ProductVariant.
// In MainVariant the player and theme styles come from the settings unless
// newBuild; a stored text that is no whole number leaves 0. In KaraokeVariant
// the three work files are drawn with drawTempFile (each call makes one new
// empty file and returns its path, empty on failure).
void ApplyVariant(ProgramState& state, bool newBuild,
                  const std::function<std::string()>& drawTempFile);

}  // namespace modMain
