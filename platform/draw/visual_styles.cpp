/*
 * Paints push buttons and header items from fixed colour tables. Opening a theme registers a new
 * handle with its class in a shared map; drawing looks the handle up to choose the button or
 * header path, and closing erases it. Drawing narrows the context's clip while it works and puts
 * the earlier one back before it returns.
 */
#include "platform/draw/visual_styles.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/draw/draw_switches.h"

namespace vyx::platform::draw {
namespace {

enum class ThemeClass { Button, Header };

std::map<ThemeHandle, ThemeClass> g_themes;
// Counts up from a non-zero start, so 0 stays free to mean no theme and a closed handle's number
// is not handed out again.
ThemeHandle g_nextTheme = 0x7000;

struct ButtonLook {
    ColorRef border, top, bottom;
};

// Plain look of the push button states 1..5.
constexpr ButtonLook kButton[5] = {
    {Rgb(112, 112, 112), Rgb(242, 242, 242), Rgb(207, 207, 207)},  // normal
    {Rgb(60, 127, 177), Rgb(234, 246, 253), Rgb(167, 217, 245)},   // hot
    {Rgb(44, 98, 139), Rgb(229, 244, 252), Rgb(104, 179, 219)},    // pressed
    {Rgb(173, 178, 181), Rgb(244, 244, 244), Rgb(244, 244, 244)},  // disabled
    {Rgb(51, 153, 255), Rgb(242, 242, 242), Rgb(207, 207, 207)},   // defaulted
};

constexpr ColorRef kHeaderFace[3] = {Rgb(255, 255, 255), Rgb(227, 247, 255), Rgb(188, 228, 249)};

// Widens each 8-bit channel to the 16 bits of a gradient vertex: 112 becomes 112 * 256 = 28672.
TriVertex Vertex(int x, int y, ColorRef c) {
    TriVertex v;
    v.x = x;
    v.y = y;
    v.red = static_cast<std::uint16_t>(RedOf(c) << 8);
    v.green = static_cast<std::uint16_t>(GreenOf(c) << 8);
    v.blue = static_cast<std::uint16_t>(BlueOf(c) << 8);
    return v;
}

}  // namespace

ThemeHandle OpenThemeData(std::uintptr_t, std::string_view classList) {
    if (VisualStylesOff()) return 0;
    std::size_t start = 0;
    while (start <= classList.size()) {
        // Without a further semicolon find gives npos, which min cuts to the list's length; start
        // then lands one past it and the loop stops.
        const std::size_t end = std::min(classList.find(';', start), classList.size());
        std::string_view name = classList.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        auto is = [&](const char* n) { return name.size() == std::strlen(n) && strncasecmp(name.data(), n, name.size()) == 0; };
        if (is("Button") || is("Header")) {
            const ThemeHandle h = g_nextTheme++;
            g_themes[h] = is("Button") ? ThemeClass::Button : ThemeClass::Header;
            return h;
        }
        start = end + 1;
    }
    return 0;
}

void CloseThemeData(ThemeHandle theme) { g_themes.erase(theme); }

bool DrawThemeBackground(ThemeHandle theme, DeviceContext& dc, int part, int state, const Rect& rect, const Rect* clip) {
    auto it = g_themes.find(theme);
    if (it == g_themes.end() || part != 1 || rect.IsEmpty()) return false;
    const std::optional<Region> saved = dc.ClipRegion();
    Rect area = clip ? rect.Intersect(*clip) : rect;
    // Nothing visible still counts as drawn; the clip is untouched so far, so there is nothing to
    // restore.
    if (area.IsEmpty()) return true;
    dc.IntersectClipRect(area);
    if (it->second == ThemeClass::Button) {
        // Out-of-range states are clamped: 0 draws as normal, 9 as defaulted (index 4).
        const ButtonLook& look = kButton[std::clamp(state, 1, 5) - 1];
        // Rounded corners leave the corner pixels to what lies beneath.
        Region shape = Region::RoundRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1, 4, 4);
        shape = shape.Intersected(Region::FromRect(rect));
        const TriVertex v[2] = {Vertex(rect.left, rect.top, look.top), Vertex(rect.right, rect.bottom, look.bottom)};
        const GradientRect gr{0, 1};
        // The clip region is in device coordinates while shape is logical, hence the shifted copy.
        // Selecting replaces the clip, so intersecting with the effective one keeps the caller's
        // clip and area in force.
        Region devShape = shape;
        devShape.Offset(dc.ViewportOrigin().x, dc.ViewportOrigin().y);
        const Region deviceClip = dc.EffectiveClip().Intersected(devShape);
        dc.SelectClipRegion(&deviceClip);
        dc.GradientFill(v, std::span<const GradientRect>(&gr, 1), gradient_fill::RectV);
        dc.FrameRegion(shape, Brush::Solid(look.border), 1, 1);
    } else {
        // A header has no disabled or defaulted look: a disabled bar is normal, a released one hot.
        const int look = state == 4 ? 1 : state == 5 ? 2 : std::clamp(state, 1, 3);
        const ColorRef face = kHeaderFace[look - 1];
        dc.FillRect(rect, Brush::Solid(face));
        dc.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush::Solid(Rgb(213, 213, 213)));
        // Stops one row short and leaves the corner pixel to the bottom line: for a 10 by 5 rect
        // at 0,0 it covers x 9, y 0 to 3.
        dc.FillRect(Rect{rect.right - 1, rect.top, rect.right, rect.bottom - 1}, Brush::Solid(Rgb(229, 229, 229)));
    }
    if (saved)
        dc.SelectClipRegion(&*saved);
    else
        dc.SelectClipRegion(nullptr);
    return true;
}

}  // namespace vyx::platform::draw
