// The video compare page (15): two panel players side by side or one above
// the other, each opened by a click on an empty player or by a dropped video
// file, kept in step with each other (a file opened while the other plays
// joins it there; a paused player follows the other's position).
#pragma once

#include <string>
#include <vector>

#include "app/program_state.h"
#include "panels/info/info_panel.h"
#include "panels/info/panel_player.h"

namespace vyx::panels::info {

// The look both panel pages give a player before their own differences.
PanelPlayerLook PanelPlayerLookOf(std::int32_t themeStyle, const modMain::ThemeColorSet& colors, bool effects,
                                  bool dwmAbove6, const std::string& mainPlayerFont);

struct CompareLayout {
    PanelPlace First, Second;
    bool operator==(const CompareLayout&) const = default;
};
// 30 pixels at the left, top and right, 8 between, 102 below; unrounded.
CompareLayout CompareLayoutOf(int width, int height, bool stacked);

void ComparePage(InfoPanel& panel, MainWindowView& view);

// The players' events on page 15 (number 2 or 3; other pages: nothing).
void CompareClick(MainWindowView& view, int number);
void CompareDrop(MainWindowView& view, int number, const std::vector<std::string>& files);
void CompareOpened(MainWindowView& view, int number);
void ComparePlayStatus(MainWindowView& view, int number, double position);

}  // namespace vyx::panels::info
