/*
 * Fills in the generator's settings for the splash window and the information panel; both centre
 * the shading on the picture and leave the wave phases at -1.
 */
#include "theme/algae_params.h"

#include "platform/runtime/vb.h"

namespace modAlgae {

std::int32_t CentreOf(std::int32_t size) { return vyx::vb::CLng(size * 0.5); }

AlgaeBackgroundParams SplashBackgroundParams(std::int32_t width, std::int32_t height, std::int32_t strandColor,
                                             std::int32_t backColor, std::int32_t backgroundMode) {
    AlgaeBackgroundParams p;
    p.Width = width;
    p.Height = height;
    p.StrandColor = strandColor;
    p.BackColor = backColor;
    p.StrandCount = 32;
    p.StrandMode = 1;
    p.StrandSize = 64;
    p.StrandMaxAlpha = 128;
    p.StrandMinAlpha = 128;
    p.Iterations = 1;
    p.RepeatFlag = false;
    p.BackgroundMode = backgroundMode;
    p.StrandTone = 200;
    p.BackTone = 150;
    p.SampleColors = true;
    p.CenterX = CentreOf(width);
    p.CenterY = CentreOf(height);
    // Falls in the square-root range of ShapeShadeFactor, so the picture darkens slowly away from
    // the centre: 0.25 becomes 0.5.
    p.Shading = 8;
    p.Effect = 0;
    p.EffectFactor = 0.85;
    return p;
}

AlgaeBackgroundParams InfoPanelBackgroundParams(std::int32_t width, std::int32_t height,
                                                const modMain::ThemeColorSet& colors, std::int32_t themeStyle,
                                                bool hasPicture) {
    const bool metro = themeStyle == 27;
    AlgaeBackgroundParams p;
    p.Width = width;
    p.Height = height;
    p.StrandColor = colors.ThemeDecorColor;
    p.BackColor = metro ? colors.ThemeTagColor : colors.ThemeBackColor;
    p.StrandCount = 0;
    p.StrandMode = 2;
    p.StrandSize = 64;
    p.StrandMaxAlpha = 128;
    p.StrandMinAlpha = 128;
    p.Iterations = 1;
    p.RepeatFlag = false;
    // Style 27 ignores the picture. In mode 3 the picture is still repainted, since BackTone 120
    // and the centre rule out PaintGround's shortcut.
    p.BackgroundMode = !metro && hasPicture ? 3 : 1;
    p.StrandTone = 180;
    p.BackTone = metro ? 180 : 120;
    p.SampleColors = false;
    p.CenterX = CentreOf(width);
    p.CenterY = CentreOf(height);
    // 125 selects the square root and 180 the fourth power: a linear factor of 0.5 becomes about
    // 0.71 or 0.06, so the other styles darken much faster.
    p.Shading = metro ? 125 : 180;
    p.Effect = 0;
    p.EffectFactor = 0.85;
    return p;
}

}  // namespace modAlgae
