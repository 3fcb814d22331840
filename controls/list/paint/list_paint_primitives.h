// The list's drawing primitives as free functions over a device context:
// the angled gradient on both paths, the GDI+ two-alpha fill, effect text,
// lines and filled or outlined rectangles. The control's members of the same
// names forward here with its own state (GDI+ running, its font).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"
#include "platform/runtime/vb.h"
#include "platform/ui/font_object.h"

namespace vyx::controls::listpaint {

namespace draw = platform::draw;

// Narrows the context's clip to a box or a region for its lifetime, then
// gives back the clip it had.
class ClipScope {
public:
    ClipScope(draw::DeviceContext& dc, const draw::Rect& box);
    ClipScope(draw::DeviceContext& dc, const draw::Region& area);
    ~ClipScope();
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    draw::DeviceContext& dc_;
    std::optional<draw::Region> saved_;
};

// Light or dark: a colour above 8388608 as a signed number is light; system
// colours are negative and count as dark.
inline bool IsLight(std::uint32_t colour) { return static_cast<std::int32_t>(colour) > 8388608; }

// A painted coordinate rounded as the runtime's CLng rounds.
inline std::int32_t Rd(double v) { return vb::CLng(v); }

// Angle in degrees counter-clockwise (270: Color1 on top). `gdiplus` true:
// a GDI+ brush; otherwise the DIB gradient, where a pixel past the table
// stays black.
void DrawGradient(draw::DeviceContext& dc, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                  float Angle, std::uint32_t Color1, std::uint32_t Color2, bool gdiplus);
// A vertical gradient over what the context holds, each end with its own
// opacity. Starts GDI+ for the call unless `gdiplusRunning`; draws nothing
// when GDI+ is unavailable.
void FillGradientPath(draw::DeviceContext& dc, float Left, float Top, float Right, float Bottom, std::uint32_t Color1,
                      std::uint32_t Color2, std::uint8_t Alpha1, std::uint8_t Alpha2, bool gdiplusRunning);
// The font of one effect-text draw: FontName or the control's, FontSize
// points (-1: the control's size rounded) at 96 dpi.
draw::LogFont EffectFont(const platform::ui::FontObject& controlFont, const std::string& FontName, float FontSize,
                         bool Bold);
// Effect copies (1 and 2 shadow at -1,-1 / +1,+1, 3 a plain shadow, 4 and 5
// a four-way outline), then the text. Returns how many draws it made.
int DrawTextEffect(draw::DeviceContext& dc, std::string_view Text, const draw::Rect& rect, unsigned Format,
                   std::uint32_t TextColor, std::uint32_t EffectColor, std::int32_t Effect,
                   const platform::ui::FontObject& controlFont, const std::string& FontName = "",
                   float FontSize = -1, bool Bold = false);
// A pen line (system colours translated); the end point is left out.
void DrawLine(draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              std::uint32_t Color, std::int32_t Width);
// Fill: the rectangle in Color, right and bottom edges out, square corners.
// Otherwise the outline (round corners of CornerSize) and nothing inside.
void DrawRoundRect(draw::DeviceContext& dc, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                   std::int32_t Bottom, std::uint32_t Color, std::int32_t PenWidth, bool Fill, std::int32_t CornerSize);

}  // namespace vyx::controls::listpaint
