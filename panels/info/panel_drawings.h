// The drawings of the panel frame as records: the colours of the panel
// lists, the background dressing and the page title by ThemeStyle, and the
// fade level of a cross-fade step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_records.h"

namespace vyx::panels::info {

struct ListLook {
    std::int32_t BackColor = 0;
    std::int32_t ForeColor = 0;
    std::int32_t ItemColorPressed = 0;
    std::int32_t GridLineColor = 0;
};
// The left list's colours (the right list copies back and fore colour).
ListLook LeftListLook(std::int32_t themeStyle, const modMain::ThemeColorSet& colors);

// What becomes of the snapshot under the theme style.
BackgroundDressing BackgroundOf(std::int32_t themeStyle, const modMain::ThemeColorSet& colors, int width, int height);

// One drawing of the title: a rectangle or a text.
struct TitleOp {
    std::optional<RectangleDrawing> Rectangle;
    std::optional<TextDrawing> Text;
};
std::vector<TitleOp> TitleDrawings(const PageFacts& facts, int page, std::int32_t themeStyle, std::int32_t listBack,
                                   std::int32_t listFore, std::int32_t tagColor, int width, int height,
                                   const std::string& fontName);

// The Transparent value of a cross-fade step: 255 - round(a × 0.7).
int FadeLevel(int alpha);

}  // namespace vyx::panels::info
