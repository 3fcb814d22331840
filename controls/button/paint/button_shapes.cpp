// The soft shapes (light spot, rounded outline, text path) and the plain line.
#include <algorithm>
#include <cmath>

#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_brush.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/draw/gdip/gdip_path.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;

namespace {

// GDI+ for one routine: the dispatcher's session while UseGDIPlus, else one of its own.
class OwnSession {
public:
    // Starts GDI+ only when the caller has no session. own_ is set only after a successful start,
    // so the destructor never ends a session it didn't open.
    explicit OwnSession(bool sessionOpen) : open_(sessionOpen) {
        if (!open_) own_ = open_ = gdip::Startup(token_) == gdip::Status::Ok;
    }
    ~OwnSession() {
        if (own_) gdip::Shutdown(token_);
    }
    // A copy would shut down the same token twice.
    OwnSession(const OwnSession&) = delete;
    OwnSession& operator=(const OwnSession&) = delete;
    bool Open() const { return open_; }

private:
    std::uintptr_t token_ = 0;
    bool open_ = false;
    bool own_ = false;
};

// Takes the colour apart from the lowest byte up: 0x336699 passes on 0x99, 0x66 and 0x33.
gdip::Argb WithAlpha(std::uint8_t alpha, std::uint32_t colour) {
    return static_cast<gdip::Argb>(ctlButton::ColorARGB(alpha, static_cast<std::uint8_t>(colour & 0xFF),
                                                        static_cast<std::uint8_t>((colour / 256) & 0xFF),
                                                        static_cast<std::uint8_t>((colour / 65536) & 0xFF)));
}

float Whole(float v) { return static_cast<float>(vb::CLng(v)); }

}  // namespace

// Paints a spot of light rising from the bottom edge, strongest at its centre and fading to
// nothing at the rim.
void ctlButton::DrawLightEllipse(draw::DeviceContext& hDC, std::int32_t State, std::uint32_t Color) {
    // Declared before the graphics, path and brush so that it is destroyed after them; GDI+
    // objects must be gone before the library is shut down.
    OwnSession session(UseGDIPlus_);
    if (!session.Open()) return;
    auto g = gdip::Graphics::FromDC(hDC);
    if (!g) return;
    const float W = static_cast<float>(ScaleWidth()), H = static_cast<float>(ScaleHeight());
    if (W <= 0 || H <= 0) return;
    g->SetSmoothingMode(gdip::SmoothingMode::HighQuality);
    g->SetInterpolationMode(gdip::InterpolationMode::HighQualityBilinear);
    // The box is as high as the button but starts at 0.6 of its height, so only its upper part
    // shows. With H = 30 it runs from 18 to 48 and 12 rows are visible.
    const gdip::RectF box{0, static_cast<float>(vb::CLng(0.6 * H)), W, H};
    gdip::GraphicsPath path(gdip::FillMode::Alternate);
    path.AddEllipse(box);
    // The light is brightest in state 1, weaker in state 2 and faint in the others.
    const std::uint8_t centre = State == 1 ? 150 : State == 2 ? 90 : 30;
    const gdip::Brush brush = gdip::Brush::PathGradient(path, WithAlpha(centre, Color), WithAlpha(0, Color));
    g->FillEllipse(brush, box);
}

// Outlines a rectangle clockwise from the top left. The radii belong to the corners top left, top
// right, bottom left and bottom right, in that order, and a radius of 0 leaves its corner square.
void ctlButton::DrawRoundRectPath(draw::DeviceContext& hDC, float X1, float Y1, float X2, float Y2, float PenWidth,
                                  std::uint32_t Color, std::int16_t r1, std::int16_t r2, std::int16_t r3,
                                  std::int16_t r4) {
    OwnSession session(UseGDIPlus_);
    if (!session.Open()) return;
    auto g = gdip::Graphics::FromDC(hDC);
    if (!g) return;
    g->SetSmoothingMode(gdip::SmoothingMode::AntiAlias);
    g->SetInterpolationMode(gdip::InterpolationMode::HighQualityBilinear);
    // The negated test also turns away NaN, which the limit below would let through.
    if (!(PenWidth > 0)) return;
    // A pen far wider than any control is as wide as the largest one.
    PenWidth = std::min(PenWidth, 70000.0f);
    gdip::GraphicsPath path(gdip::FillMode::Winding);
    const float x1 = Whole(X1), y1 = Whole(Y1), x2 = Whole(X2), y2 = Whole(Y2);
    if (static_cast<std::int16_t>(r1 + r2 + r3 + r4) == 0) {
        path.AddLine(x1, y1, x2, y1);
        path.AddLine(x2, y1, x2, y2);
        path.AddLine(x2, y2, x1, y2);
        path.AddLine(x1, y2, x1, y1);
    } else {
        path.AddLine(Whole(X1 + r1), y1, Whole(X2 - r2), y1);
        // An arc's box has sides of twice the radius. With X2 = 100 and r2 = 8 it begins at 84 and
        // is 16 wide, and the arc ends at x = 100, 8 below the top, where the right edge starts.
        if (r2 >= 1) path.AddArc(Whole(X2 - 2 * r2), y1, 2.0f * r2, 2.0f * r2, 270, 90);
        path.AddLine(x2, Whole(Y1 + r2), x2, Whole(Y2 - r4));
        if (r4 >= 1) path.AddArc(Whole(X2 - 2 * r4), Whole(Y2 - 2 * r4), 2.0f * r4, 2.0f * r4, 0, 90);
        path.AddLine(Whole(X2 - r4), y2, Whole(X1 + r3), y2);
        if (r3 >= 1) path.AddArc(x1, Whole(Y2 - 2 * r3), 2.0f * r3, 2.0f * r3, 90, 90);
        path.AddLine(x1, Whole(Y2 - r3), x1, Whole(Y1 + r1));
        if (r1 >= 1) path.AddArc(x1, y1, 2.0f * r1, 2.0f * r1, 180, 90);
    }
    path.CloseFigure();
    g->DrawPath(gdip::Pen{WithAlpha(255, Color), PenWidth, gdip::DashStyle::Solid}, path);
}

// The result tells the caller whether to fall back on GDI: false comes only from a missing session
// or font family. True can also mean that nothing was painted, for want of a graphics object or
// because of unusable sizes.
bool ctlButton::DrawTextPath(draw::DeviceContext& hDC, const std::string& Text, float X1, float Y1, float X2,
                             float Y2, const std::string& FontName, float FontSize, std::int32_t& FontStyle,
                             std::uint32_t Color1, std::uint32_t Color2, std::uint32_t OutlineColor,
                             std::uint32_t ShadowColor, std::uint8_t Alpha1, std::uint8_t Alpha2,
                             std::uint8_t OutlineAlpha, std::uint8_t ShadowAlpha, float PenWidth, bool ShowShadow,
                             std::int32_t StringAlignment) {
    OwnSession session(UseGDIPlus_);
    if (!session.Open()) return false;
    // Both flags are read before FontStyle is overwritten. It comes in as a code, where 3 is bold
    // and italic together, and goes out as GDI+ style bits, so a caller can't reuse the variable
    // as a code.
    const bool bold = FontStyle == 1 || FontStyle == 3, italic = FontStyle == 2 || FontStyle == 3;
    FontStyle = (bold ? gdip::font_style::Bold : 0) | (italic ? gdip::font_style::Italic : 0) |
                (FontStyle == 4 ? gdip::font_style::Underline : 0) | (FontStyle == 8 ? gdip::font_style::Strikeout : 0);
    // A family that cannot be made leaves the text to GDI rather than to nothing.
    auto family = gdip::FontFamily::FromName(FontName);
    if (!family) return false;
    // The text up to its first NUL, as the system's text calls take it.
    const std::string text = Text.substr(0, Text.find('\0'));
    // Recorded only once the family exists. After a false result the GDI fallback records the text
    // itself in DrawTextAt, and recording earlier would list it twice.
    if (paintRecord_) {
        TextCall c;
        c.path = true;
        c.text = text;
        c.x1 = X1, c.y1 = Y1, c.x2 = X2, c.y2 = Y2;
        c.color1 = Color1, c.color2 = Color2, c.outlineColor = OutlineColor;
        c.fontName = FontName, c.fontSize = FontSize, c.fontStyle = FontStyle;
        c.penWidth = PenWidth, c.shadowAlpha = ShadowAlpha, c.shadow = ShowShadow;
        c.alignment = static_cast<std::uint32_t>(StringAlignment);
        paintRecord_->texts.push_back(c);
    }
    auto g = gdip::Graphics::FromDC(hDC);
    if (!g) return true;
    const float w = X2 - X1, h = Y2 - Y1;
    // NaN, infinite sizes and an empty font end here, before they reach the brush and the paths.
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(FontSize) || FontSize <= 0) return true;
    g->SetSmoothingMode(gdip::SmoothingMode::HighQuality);
    g->SetTextRenderingHint(gdip::TextRenderingHint::AntiAliasGridFit);
    g->SetInterpolationMode(gdip::InterpolationMode::HighQualityBilinear);
    const gdip::Pen outline{WithAlpha(OutlineAlpha, OutlineColor), PenWidth, gdip::DashStyle::Solid};
    // Anchored at the origin, not at the box, and mirrored below it.
    const gdip::Brush fill =
        gdip::Brush::LinearFromRect(gdip::RectF{0, 0, w, h}, WithAlpha(Alpha1, Color1), WithAlpha(Alpha2, Color2),
                                    gdip::LinearGradientMode::Vertical, gdip::WrapMode::TileFlipXY);
    const gdip::StringFormat format = gdip::StringFormat::FromKeypad(StringAlignment);
    // The shadow goes first, one unit right and down, so that the text drawn afterwards covers
    // most of it.
    if (ShowShadow) {
        const gdip::Pen shadowPen{WithAlpha(ShadowAlpha, ShadowColor), PenWidth, gdip::DashStyle::Solid};
        const gdip::Brush shadowBrush = gdip::Brush::Solid(WithAlpha(ShadowAlpha, ShadowColor));
        gdip::GraphicsPath shadow(gdip::FillMode::Winding);
        shadow.AddString(text, *family, FontStyle, FontSize, gdip::RectF{X1 + 1, Y1 + 1, w, h}, format);
        // A pen of 0 means no outline, as for a disabled glyph or the button's captions, so the
        // stroke is left out altogether.
        if (PenWidth > 0) g->DrawPath(shadowPen, shadow);
        g->FillPath(shadowBrush, shadow);
    }
    gdip::GraphicsPath path(gdip::FillMode::Winding);
    path.AddString(text, *family, FontStyle, FontSize, gdip::RectF{X1, Y1, w, h}, format);
    if (PenWidth > 0) g->DrawPath(outline, path);
    // Filling after the stroke hides its inner half: of a pen 3 wide, about 1.5 stays visible
    // outside the letters.
    g->FillPath(fill, path);
    return true;
}

void ctlButton::DrawLine(draw::DeviceContext& hDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                         std::int32_t Y2, std::int32_t Width, std::uint32_t Color) {
    // GDI draws a width of 0 or less one pixel wide; a pen wider than the
    // picture paints no more than the picture.
    const std::int32_t width = std::clamp(Width, 1, std::max(1, std::max(hDC.Width(), hDC.Height()) * 2 + 2));
    const draw::Pen previous = hDC.SelectPen(draw::Pen::Solid(Color, width));
    hDC.MoveTo(X1, Y1);
    hDC.LineTo(X2, Y2);
    // Puts the caller's pen back, so the line leaves the context's pen as it was.
    hDC.SelectPen(previous);
}

}  // namespace vyx::controls
