// The argument set of the background generator (all but the picture), and
// the sets its callers pass.
#pragma once

#include <cstdint>

#include "app/program_state.h"

namespace modAlgae {

struct AlgaeBackgroundParams {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t StrandColor = -1;   // -1: random strand colours
    std::int32_t BackColor = -1;     // -1: a random ground
    std::int32_t StrandCount = 0;    // 0 or less: no strands
    std::int32_t StrandMode = 0;     // negative: no strands
    float StrandSize = 0;
    std::int32_t StrandMaxAlpha = -1;
    std::int32_t StrandMinAlpha = -1;
    std::int32_t Iterations = 1;     // animation frames
    bool RepeatFlag = false;         // frames go on until RequestStop
    std::int32_t BackgroundMode = 0; // 0 waves, 1 corner gradient, 2 flat, 3 over the source picture
    std::uint8_t StrandTone = 128;   // 128: colours unchanged
    std::uint8_t BackTone = 128;
    bool SampleColors = false;       // strands take the colour under their anchor
    std::int32_t CenterX = -1;       // -1: no shading
    std::int32_t CenterY = -1;       // counted from the top; -1: no shading
    std::uint8_t Shading = 0;        // fall-off curve
    std::int32_t Effect = 0;
    double EffectFactor = 0.85;
    float WaveStartX = -1;           // the wave phases; -1 each: random
    float WaveEndX = -1;
    float WaveEndY = -1;
    float WaveStartY = -1;
};

// Round(size × 0.5), halves to even: the shading centre of every caller.
std::int32_t CentreOf(std::int32_t size);

// The splash window's background of its inner size, strands in the theme's
// pattern colour over its back colour; backgroundMode is 2 for the flat
// theme styles, else 1.
AlgaeBackgroundParams SplashBackgroundParams(std::int32_t width, std::int32_t height, std::int32_t strandColor,
                                             std::int32_t backColor, std::int32_t backgroundMode);

// The information panel's background under ThemeStyle 25, 26 (over the
// panel's picture when it has one) or 27, of the main window's inner size.
AlgaeBackgroundParams InfoPanelBackgroundParams(std::int32_t width, std::int32_t height,
                                                const modMain::ThemeColorSet& colors, std::int32_t themeStyle,
                                                bool hasPicture);

}  // namespace modAlgae
