#pragma once
// Visual-style parts of the "Button" and "Header" classes, drawn in a plain
// look of our own.
#include <cstdint>
#include <string_view>

#include "platform/draw/device_context.h"

namespace vyx::platform::draw {

using ThemeHandle = std::uintptr_t;

namespace theme_part {
constexpr int PushButton = 1;  // "Button" part 1
constexpr int HeaderItem = 1;  // "Header" part 1
}
// "Button" states 1..5: normal, hot, pressed, disabled, defaulted.
// "Header" states 1..3: normal, hot, pressed.

// A theme for the first known class of a semicolon-separated class list,
// 0 when visual styles are off or no class is known.
ThemeHandle OpenThemeData(std::uintptr_t window, std::string_view classList);
// Draws the part into rect, clipped to clip. Returns false for a bad handle.
bool DrawThemeBackground(ThemeHandle theme, DeviceContext& dc, int part, int state, const Rect& rect,
                         const Rect* clip);
void CloseThemeData(ThemeHandle theme);

}  // namespace vyx::platform::draw
