// The theme's colour set, derived from one base colour and a brightness
// factor by product variant and theme style.
#pragma once

#include <cstdint>

#include "app/program_state.h"

namespace modMain {

// The platform's button-text system colour reference.
inline constexpr std::int32_t kSystemButtonTextColor = static_cast<std::int32_t>(0x80000012u);

// Fills every derived field of `colors` (base and brightness are stored too).
void ComputeThemeColors(ThemeColorSet& colors, std::int32_t baseColor, float brightness, std::int32_t themeStyle,
                        std::int32_t productVariant);

// Program().ThemeColors from the base colour and brightness, the current
// ThemeStyle and ProductVariant.
void BuildThemeColors(std::int32_t baseColor, float brightness);

}  // namespace modMain
