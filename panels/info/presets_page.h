// The command-line presets page (16): the stored extension options of the
// main pass in a read-only box above, the new options (from a preset file)
// in an editable box below, and the buttons that store them.
#pragma once

#include <cstdint>

#include "panels/info/info_panel.h"

namespace vyx::panels::info {

// The boxes' back and text colours for a theme style and colour.
struct PresetBoxColours {
    std::int32_t Back = 0, Text = 0;
};
PresetBoxColours PresetBoxColoursFor(int themeStyle, std::int32_t themeColor);
// The two text boxes of a window's client size.
TextBoxModel PresetBox(int number, int width, int height);

void PresetsPage(InfoPanel& panel, MainWindowView& view);

}  // namespace vyx::panels::info
