// The drawing routines that the engine, the splash painter and the controls
// share: caption text, the angled DIB gradient, GDI+ path text, rounded
// rectangles with shadow and edge, the radial glow, and the colour helpers
// they use. None keeps state; each GDI+ routine opens its own session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/draw/geometry.h"

namespace vyx::platform::draw {
class DeviceContext;
class Picture;
namespace gdip {
class Graphics;
}
}  // namespace vyx::platform::draw

namespace vyx::controls {

// Alpha in the top byte, then red, green, blue (GDI+ order); alpha 128 and
// above gives a negative value.
std::int32_t ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue);
// Channels of a colour reference (red in the lowest byte).
void ColorToRGB(std::uint32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue);
std::uint32_t RGBToColor(std::int32_t red, std::int32_t green, std::int32_t blue);
// Each channel + amount*255, rounded half-even and clamped to 0..255.
std::uint32_t AdjustColorBrightness(std::uint32_t colour, float amount);

// Per channel p*(c2 - c1) + c1 rounded half-even, not clamped.
std::int32_t BlendColors(std::int32_t color1, std::int32_t color2, float PercentInDecimal);
// The colour shifted away from its brightness: darker (-f) above 8388608 as a
// signed value, lighter (+f) at or below it.
std::int32_t ContrastShade(std::int32_t colour, float PercentInDecimal);
// min(round(factor * value), cap), halves to even.
std::int32_t ScaleCapped(std::int32_t value, float factor, std::int32_t cap);
// A two-colour checkerboard of `cell`-pixel squares over `rect`, aligned to
// the context's origin (colour 1 at the origin's square).
void FillCheckerPattern(platform::draw::DeviceContext& dc, const platform::draw::Rect& rect, std::int16_t cell,
                        std::uint32_t colour1, std::uint32_t colour2);
// One line with a solid pen of the width and colour in the mix mode `rop`
// (left set afterwards); the end pixel is not painted.
void DrawLine(platform::draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              std::int32_t width, std::uint32_t colour, std::int32_t rop);

// Text in a rectangle with DrawText format flags, in a font of wFontSize
// points; with wShowShadow a shadow one pixel down and right (lShadowColor -1:
// the text colour darkened or lightened by half).
void DrawCaptionEx(platform::draw::DeviceContext& lHDC, const std::string& lCaption, std::uint32_t lColor,
                   std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t wFormat = 16741,
                   std::int32_t OffsetX = 0, std::int32_t OffsetY = 0, const std::string& wFontName = "Trebuchet MS",
                   std::int32_t wFontSize = 8, bool wFontBold = false, bool wFontItalic = false,
                   bool wFontUnderline = false, bool wFontStrikethrough = false, bool wAntiAliased = true,
                   bool wShowShadow = false, std::int64_t lShadowColor = -1);
// What a pixel whose gradient index runs past the table (rounding at the far
// corner) does: end the drawing (nothing is drawn) or stay black.
enum class GradientOverrun { EndDrawing, BlackPixel };
// A two-colour gradient at Angle degrees, drawn as one DIB; nothing for an
// empty or oversized rectangle.
void DrawGradient(platform::draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y, std::int32_t width,
                  std::int32_t height, float Angle = 270, std::uint32_t color1 = 0, std::uint32_t color2 = 0,
                  GradientOverrun overrun = GradientOverrun::EndDrawing);
// Text as a GDI+ path with a gradient fill, outline and shadow. FontStyle is
// normalised in place (1 bold, 2 italic, 3 both, 4 underline, 8 strike).
// False only when GDI+ is unavailable.
bool DrawTextGDIP(platform::draw::DeviceContext& hdc, const std::string& Text, float X1, float Y1, float X2,
                  float Y2, const std::string& FontName = "Trebuchet MS", float FontSize = 20,
                  std::int32_t* FontStyle = nullptr, std::int32_t GradientMode = 1, std::uint32_t color1 = 0xFFFFFF,
                  std::uint32_t color2 = 0, std::uint32_t outlinecolor = 0xFFFFFF, std::uint32_t ShadowColor = 2,
                  std::uint8_t Alpha1 = 255, std::uint8_t Alpha2 = 255, std::uint8_t OutlineAlpha = 255,
                  std::uint8_t ShadowAlpha = 60, float outline = 0, bool showshadow = false,
                  std::int32_t StringAlignment = 5, std::int32_t shadowoffset = 2, float AngleRotate = 0);
// A rectangle with per-corner radii, filled by BrushType (1 solid, 2 path
// gradient, 3 linear by LGMode, 4 picture), with shadow, border and 3D edge,
// drawn with a graphics object the caller holds (its smoothing mode is left
// as SmoothingMode sets it).
void DrawRectangleToGraphics(platform::draw::gdip::Graphics& graphics, float X1, float Y1, float X2, float Y2,
                             std::int32_t BrushType, const platform::draw::Picture* sImageFill = nullptr,
                             float penWidth = 0, std::int32_t PenType = 0, std::uint32_t StartColor = 0,
                             std::uint32_t EndColor = 0, std::uint32_t BorderColor = 0,
                             std::uint32_t BorderColor3D = 0, std::int16_t RadiusTL = 0, std::int16_t RadiusTR = 0,
                             std::int16_t RadiusBL = 0, std::int16_t RadiusBR = 0, std::int32_t LGMode = 1,
                             std::uint8_t AlphaStartColor = 255, std::uint8_t AlphaEndColor = 255,
                             std::uint8_t AlphaBorderColor = 255, std::uint8_t AlphaBorderColor3D = 255,
                             bool Border3DEnabled = false, std::int32_t PenDashStyle = 0,
                             std::int32_t ShadowDepth = 0, std::uint32_t ShadowColor = 0,
                             std::uint32_t ShadowBackColor = 0, std::uint8_t AlphaShadowColor = 120,
                             std::int32_t SmoothingMode = 4);
// Runs `paint` on a graphics object of the context inside a GDI+ session;
// nothing when GDI+ or the object is unavailable.
void WithGdipGraphics(platform::draw::DeviceContext& dc,
                      const std::function<void(platform::draw::gdip::Graphics&)>& paint);
// The rectangle on a context: the arguments after the context are those of
// DrawRectangleToGraphics.
template <typename... Args>
void DrawRectangleToHDC(platform::draw::DeviceContext& hdc, Args&&... args) {
    WithGdipGraphics(hdc, [&](platform::draw::gdip::Graphics& g) { DrawRectangleToGraphics(g, args...); });
}
// A radial glow of bColor (opacity 150 at the centre, 0 at the edge) in the
// ellipse at X1, Y1 whose width and height are X2 and Y2.
void DrawPathGradient(platform::draw::DeviceContext& lHDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                      std::int32_t Y2, std::uint32_t bColor = 0xFFFFFF);

}  // namespace vyx::controls
