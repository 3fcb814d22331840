#include "platform/draw/color.h"

#include <array>

namespace vyx::platform::draw {
namespace {

// The desktop's default system colours (index order of GetSysColor).
constexpr std::array<ColorRef, sys_color::Count> kDefaultSysColors = {
    Rgb(200, 200, 200),  // 0 scroll bar
    Rgb(0, 0, 0),        // 1 desktop background
    Rgb(153, 180, 209),  // 2 active caption
    Rgb(191, 205, 219),  // 3 inactive caption
    Rgb(240, 240, 240),  // 4 menu
    Rgb(255, 255, 255),  // 5 window
    Rgb(100, 100, 100),  // 6 window frame
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(0, 0, 0),        // 9 caption text
    Rgb(180, 180, 180),  // 10 active border
    Rgb(244, 247, 252),  // 11 inactive border
    Rgb(171, 171, 171),  // 12 application workspace
    Rgb(51, 153, 255),   // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(240, 240, 240),  // 15 button face
    Rgb(160, 160, 160),  // 16 button shadow
    Rgb(109, 109, 109),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(67, 78, 84),     // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(105, 105, 105),  // 21 3-D dark shadow
    Rgb(227, 227, 227),  // 22 3-D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(0, 0, 0),        // 25 (unused)
    Rgb(0, 102, 204),    // 26 hot-track
    Rgb(185, 209, 234),  // 27 active caption gradient
    Rgb(215, 228, 242),  // 28 inactive caption gradient
    Rgb(51, 153, 255),   // 29 menu highlight
    Rgb(240, 240, 240),  // 30 menu bar
};

std::array<ColorRef, sys_color::Count> g_sysColors = kDefaultSysColors;

}  // namespace

ColorRef GetSysColor(int index) {
    if (index < 0 || index >= sys_color::Count) return 0;
    return g_sysColors[static_cast<std::size_t>(index)];
}

void SetSysColor(int index, ColorRef color) {
    if (index < 0 || index >= sys_color::Count) return;
    g_sysColors[static_cast<std::size_t>(index)] = color & 0xFFFFFFu;
}

void ResetSysColors() { g_sysColors = kDefaultSysColors; }

ColorRef TranslateColor(ColorRef color) {
    if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFFFFu));
    return color & 0xFFFFFFu;
}

}  // namespace vyx::platform::draw
