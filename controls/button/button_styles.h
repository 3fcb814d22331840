// The colour presets of the button's look codes (Style 0-27) and the
// recipes that derive the state colours from a base colour.
#pragma once

#include <cstdint>

namespace vyx::controls {

enum class ColourRecipe : int { Standard, Flat, Dark };

struct StylePreset {
    std::uint32_t backColor;
    ColourRecipe recipe;
    float borderFactor;  // the standard recipe's border shade
    bool showCorner;
    std::uint32_t textColour;  // ForeColor, ForeColorHover and ForeColorPressed
    std::int32_t showBorder;
};

constexpr int kStyleCount = 28;
// The preset of a look code; codes outside 0-27 get the preset of 15.
const StylePreset& PresetOfStyle(std::int32_t style);

}  // namespace vyx::controls
