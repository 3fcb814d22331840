// The engine's drawing services under their old control names: the shared
// drawing routines, and the clock text of the picture captions.
#include <cmath>
#include <cstdio>

#include "controls/common/drawing_routines.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

namespace draw = platform::draw;

namespace {

std::string TwoDigits(std::int64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

}  // namespace

std::int32_t FFmpegX::ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return controls::ColorARGB(Alpha, Red, Green, Blue);
}
void FFmpegX::ColorToRGB(std::uint32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
    controls::ColorToRGB(colour, red, green, blue);
}
std::uint32_t FFmpegX::RGBToColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return controls::RGBToColor(red, green, blue);
}
std::uint32_t FFmpegX::AdjustColorBrightness(std::uint32_t colour, float amount) {
    return controls::AdjustColorBrightness(colour, amount);
}

std::string FFmpegX::MSecsToClockText(double ms, bool withMilliseconds, const std::string& separator) {
    if (!std::isfinite(ms)) ms = 0;
    const std::int64_t hours = vb::CLngLng(ms) / 3600000;
    double rest = ms - static_cast<double>(hours) * 3600000;
    const std::int64_t minutes = vb::CLngLng(rest) / 60000;
    rest -= static_cast<double>(minutes) * 60000;
    const std::int64_t seconds = vb::CLngLng(rest) / 1000;
    const std::int64_t thousandths = vb::CLngLng(rest - static_cast<double>(seconds) * 1000);
    std::string t = TwoDigits(hours, 2) + ":" + TwoDigits(minutes, 2) + ":" + TwoDigits(seconds, 2);
    if (withMilliseconds) t += separator + TwoDigits(thousandths, 3);
    return t;
}

void FFmpegX::DrawCaptionEx(draw::DeviceContext& lHDC, const std::string& lCaption, std::uint32_t lColor,
                            std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t wFormat,
                            std::int32_t OffsetX, std::int32_t OffsetY, const std::string& wFontName,
                            std::int32_t wFontSize, bool wFontBold, bool wFontItalic, bool wFontUnderline,
                            bool wFontStrikethrough, bool wAntiAliased, bool wShowShadow, std::int64_t lShadowColor) {
    controls::DrawCaptionEx(lHDC, lCaption, lColor, X1, Y1, X2, Y2, wFormat, OffsetX, OffsetY, wFontName, wFontSize,
                            wFontBold, wFontItalic, wFontUnderline, wFontStrikethrough, wAntiAliased, wShowShadow,
                            lShadowColor);
}

void FFmpegX::DrawGradient(draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y, std::int32_t width,
                           std::int32_t height, float Angle, std::uint32_t color1, std::uint32_t color2) {
    controls::DrawGradient(hdc, X, Y, width, height, Angle, color1, color2);
}

bool FFmpegX::DrawTextGDIP(draw::DeviceContext& hdc, const std::string& Text, float X1, float Y1, float X2, float Y2,
                           const std::string& FontName, float FontSize, std::int32_t* FontStyle,
                           std::int32_t GradientMode, std::uint32_t color1, std::uint32_t color2,
                           std::uint32_t outlinecolor, std::uint32_t ShadowColor, std::uint8_t Alpha1,
                           std::uint8_t Alpha2, std::uint8_t OutlineAlpha, std::uint8_t ShadowAlpha, float outline,
                           bool showshadow, std::int32_t StringAlignment, std::int32_t shadowoffset,
                           float AngleRotate) {
    return controls::DrawTextGDIP(hdc, Text, X1, Y1, X2, Y2, FontName, FontSize, FontStyle, GradientMode, color1,
                                  color2, outlinecolor, ShadowColor, Alpha1, Alpha2, OutlineAlpha, ShadowAlpha,
                                  outline, showshadow, StringAlignment, shadowoffset, AngleRotate);
}

void FFmpegX::DrawRectangleToHDC(draw::DeviceContext& hdc, float X1, float Y1, float X2, float Y2,
                                 std::int32_t BrushType, const draw::Picture* sImageFill, float penWidth,
                                 std::int32_t PenType, std::uint32_t StartColor, std::uint32_t EndColor,
                                 std::uint32_t BorderColor, std::uint32_t BorderColor3D, std::int16_t RadiusTL,
                                 std::int16_t RadiusTR, std::int16_t RadiusBL, std::int16_t RadiusBR,
                                 std::int32_t LGMode, std::uint8_t AlphaStartColor, std::uint8_t AlphaEndColor,
                                 std::uint8_t AlphaBorderColor, std::uint8_t AlphaBorderColor3D, bool Border3DEnabled,
                                 std::int32_t PenDashStyle, std::int32_t ShadowDepth, std::uint32_t ShadowColor,
                                 std::uint32_t ShadowBackColor, std::uint8_t AlphaShadowColor,
                                 std::int32_t SmoothingMode) {
    controls::DrawRectangleToHDC(hdc, X1, Y1, X2, Y2, BrushType, sImageFill, penWidth, PenType, StartColor, EndColor,
                                 BorderColor, BorderColor3D, RadiusTL, RadiusTR, RadiusBL, RadiusBR, LGMode,
                                 AlphaStartColor, AlphaEndColor, AlphaBorderColor, AlphaBorderColor3D,
                                 Border3DEnabled, PenDashStyle, ShadowDepth, ShadowColor, ShadowBackColor,
                                 AlphaShadowColor, SmoothingMode);
}

void FFmpegX::DrawPathGradient(draw::DeviceContext& lHDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                               std::int32_t Y2, std::uint32_t bColor) {
    controls::DrawPathGradient(lHDC, X1, Y1, X2, Y2, bColor);
}

}  // namespace vyx::engine
