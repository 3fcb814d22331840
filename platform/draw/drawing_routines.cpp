/*
 * Draws captions, lines, checker fills, gradients and rounded rectangles on a DeviceContext,
 * partly with its GDI-style calls and partly through GDI+. Plain colours carry red in the lowest
 * byte; Argb turns them into the GDI+ order with alpha on top just before a pen or brush is made.
 * DrawTextGDIP and WithGdipGraphics each open a GDI+ session, then a Graphics on the context.
 * DrawRectangleToGraphics opens neither and works on the Graphics its caller supplies.
 * DrawGradient computes its pixels in memory and hands them over in one transfer.
 */
#include "platform/draw/drawing_routines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/dib.h"
#include "platform/draw/font.h"
#include "platform/draw/gdip/gdip_brush.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/draw/gdip/gdip_path.h"
#include "platform/draw/picture.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;

namespace {

// A GDI+ session for the length of one routine.
class GdipSession {
public:
    // A failed start leaves ok_ false, and the destructor then skips Shutdown, so the two calls
    // stay paired. Users must test Ok() before making any GDI+ object.
    GdipSession() { ok_ = gdip::Startup(token_) == gdip::Status::Ok; }
    ~GdipSession() {
        if (ok_) gdip::Shutdown(token_);
    }
    // A copy would shut the same token down twice.
    GdipSession(const GdipSession&) = delete;
    GdipSession& operator=(const GdipSession&) = delete;
    bool Ok() const { return ok_; }

private:
    std::uintptr_t token_ = 0;
    bool ok_ = false;
};

// Swaps red and blue on the way: alpha 255 with colour 0x0000FF, pure red, becomes 0xFFFF0000. The
// top byte of colour is ignored.
gdip::Argb Argb(std::uint8_t alpha, std::uint32_t colour) {
    return static_cast<gdip::Argb>(ColorARGB(alpha, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
}

// Puts a coordinate on a whole pixel while keeping the float type that the path calls take.
float Px(float v) { return static_cast<float>(vb::CLng(v)); }

}  // namespace

// ---- colours

std::int32_t ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    // The channels are widened to unsigned first, since shifting an int of 128 or more by 24 would
    // reach the sign bit. The signed result is therefore negative from alpha 128 up: opaque black
    // comes back as -16777216.
    const std::uint32_t v = (static_cast<std::uint32_t>(Alpha) << 24) | (static_cast<std::uint32_t>(Red) << 16) |
                            (static_cast<std::uint32_t>(Green) << 8) | Blue;
    return static_cast<std::int32_t>(v);
}

void ColorToRGB(std::uint32_t colour, std::int32_t& red, std::int32_t& green, std::int32_t& blue) {
    // 0x336699 splits into red 153, green 102 and blue 51. The mask on blue drops whatever the top
    // byte holds.
    red = static_cast<std::int32_t>(colour & 255);
    green = static_cast<std::int32_t>((colour / 256) & 255);
    blue = static_cast<std::int32_t>((colour / 65536) & 255);
}

std::uint32_t RGBToColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
    // Channels must already lie in 0 .. 255; a green of 256 would carry into blue.
    return static_cast<std::uint32_t>(red + green * 256 + blue * 65536);
}

std::uint32_t AdjustColorBrightness(std::uint32_t colour, float amount) {
    std::int32_t c[3];
    ColorToRGB(colour, c[0], c[1], c[2]);
    // amount is a share of the full range added to each channel, not a factor, so black can be
    // lightened too. With 0.2 the step is 51: 100 becomes 151, and 230 would reach 281 but stops
    // at 255.
    for (std::int32_t& ch : c) ch = std::clamp(vb::CLng(static_cast<double>(amount) * 255 + ch), 0, 255);
    return RGBToColor(c[0], c[1], c[2]);
}

// ---- GDI text

void DrawCaptionEx(draw::DeviceContext& lHDC, const std::string& lCaption, std::uint32_t lColor,
                   std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, std::int32_t wFormat,
                   std::int32_t OffsetX, std::int32_t OffsetY, const std::string& wFontName,
                   std::int32_t wFontSize, bool wFontBold, bool wFontItalic, bool wFontUnderline,
                   bool wFontStrikethrough, bool wAntiAliased, bool wShowShadow, std::int64_t lShadowColor) {
    draw::Rect r{X1, Y1, X2, Y2};
    draw::LogFont lf;
    // A GDI face name has room for 32 characters including the terminator.
    lf.faceName = vb::Left(wFontName, 31);
    // Points to pixels: size 12 at 96 dpi gives 12 * 96 / 72 = 16. The minus sign asks for that as
    // character height, without the internal leading that a positive cell height would include.
    lf.height = -draw::MulDiv(wFontSize, lHDC.LogPixelsY(), 72);
    lf.weight = wFontBold ? draw::font_weight::Bold : draw::font_weight::DontCare;
    lf.italic = wFontItalic;
    lf.underline = wFontUnderline;
    lf.strikeOut = wFontStrikethrough;
    lf.charSet = 0;  // the control's own font, "Trebuchet MS" with character set 0
    // Antialiasing needs both the flag and more than 24 pixels: size 18 gives exactly 24 and stays
    // at Default, size 19 gives 25 and gets it.
    lf.quality = (wAntiAliased && std::abs(lf.height) > 24) ? draw::font_quality::Antialiased
                                                             : draw::font_quality::Default;
    const draw::Font previous = lHDC.SelectFont(draw::Font(lf));
    // Its captions are names, subtitle lines and states, which carry no
    // access key: an "&" in them is shown.
    const unsigned format = static_cast<unsigned>(wFormat) | draw::dt::NoPrefix;
    if (wShowShadow) {
        std::uint32_t shadow;
        if (lShadowColor == -1) {
            // -1 means that the shadow is derived from the text colour. The comparison is on the
            // whole number, so the blue byte decides almost alone: pure blue 0xFF0000 is above
            // 0x800000 and is darkened, pure red 0x0000FF is below and is lightened.
            shadow = lColor > 8388608u ? AdjustColorBrightness(lColor, -0.5f) : AdjustColorBrightness(lColor, 0.5f);
        } else {
            shadow = static_cast<std::uint32_t>(lShadowColor);
        }
        lHDC.DrawShadowText(lCaption, r, format, lColor, shadow, 1, 1);
    } else {
        // Read before SetTextColor below, so that the caller's colour can be put back after
        // drawing.
        const draw::ColorRef oldColour = lHDC.TextColor();
        lHDC.SetBkMode(draw::bk_mode::Transparent);
        r = r.Offset(OffsetX, OffsetY);
        lHDC.SetTextColor(lColor);
        lHDC.DrawText(lCaption, r, format);
        lHDC.SetTextColor(oldColour);
    }
    lHDC.SelectFont(previous);
}

// ---- the DIB gradient

std::int32_t BlendColors(std::int32_t color1, std::int32_t color2, float p) {
    std::int32_t r1, g1, b1, r2, g2, b2;
    ColorToRGB(static_cast<std::uint32_t>(color1), r1, g1, b1);
    ColorToRGB(static_cast<std::uint32_t>(color2), r2, g2, b2);
    // p = 0 gives the first colour and p = 1 the second; red 100 to 200 at p = 0.25 gives 125. p
    // is not clamped, so values outside 0 .. 1 can push a channel past its byte and into its
    // neighbour.
    auto mix = [p](std::int32_t a, std::int32_t b) {
        return static_cast<std::int64_t>(vb::CLng(static_cast<double>(p) * (b - a) + a));
    };
    const std::int64_t v = mix(r1, r2) + 256 * mix(g1, g2) + 65536 * mix(b1, b2);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

std::int32_t ContrastShade(std::int32_t colour, float f) {
    const auto c = static_cast<std::uint32_t>(colour);
    // The comparison is signed here, so a colour with its top bit set counts as negative and takes
    // +f.
    return static_cast<std::int32_t>(AdjustColorBrightness(c, colour > 8388608 ? -f : f));
}

std::int32_t ScaleCapped(std::int32_t value, float factor, std::int32_t cap) {
    // Only the upper side is limited: 10 at factor 1.5 with cap 12 gives 12, while a negative
    // product passes through.
    return std::min(vb::CLng(static_cast<double>(factor) * value), cap);
}

void FillCheckerPattern(draw::DeviceContext& dc, const draw::Rect& rect, std::int16_t cell, std::uint32_t colour1,
                        std::uint32_t colour2) {
    const auto side = static_cast<std::int16_t>(cell * 2);
    // The doubled size is narrowed to 16 bits, so a cell of 20000 wraps to a negative side and is
    // refused here; 16383 is the largest cell that passes.
    if (cell <= 0 || side <= 0) return;
    auto tile = draw::DeviceContext::CreateCompatibleBitmap(side, side);
    if (!tile) return;
    draw::DeviceContext t(tile);
    // One tile is two cells each way, with colour1 on the diagonal from the top left and colour2
    // on the other two cells. Repeating it continues the pattern without a seam.
    t.FillRect(draw::Rect{0, 0, cell, cell}, draw::Brush::Solid(colour1));
    t.FillRect(draw::Rect{cell, cell, side, side}, draw::Brush::Solid(colour1));
    t.FillRect(draw::Rect{cell, 0, side, cell}, draw::Brush::Solid(colour2));
    t.FillRect(draw::Rect{0, cell, cell, side}, draw::Brush::Solid(colour2));
    dc.FillRect(rect, draw::Brush::Pattern(tile));
}

void DrawLine(draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              std::int32_t width, std::uint32_t colour, std::int32_t rop) {
    draw::Pen old = dc.SelectPen(draw::Pen::Solid(colour, width));
    dc.MoveTo(X1, Y1);
    // rop is a ROP2 mode such as rop2::CopyPen, not a ternary code like rop::SrcCopy. It must be
    // set before LineTo, which paints with it.
    dc.SetRop2(rop);
    dc.LineTo(X2, Y2);
    dc.SelectPen(old);
}

void DrawGradient(draw::DeviceContext& hdc, std::int32_t X, std::int32_t Y, std::int32_t width,
                  std::int32_t height, float Angle, std::uint32_t color1, std::uint32_t color2,
                  GradientOverrun overrun) {
    if (width < 1 || height < 1) return;
    if (static_cast<std::int64_t>(width) * height > draw::Dib::kMaxPixels) return;
    // Turns Angle into a in 0 .. 359, then into a quadrant q and a rest e. Angle 90 gives q = 0
    // and runs from the bottom up; angle 0 gives a = 90, so q = 1, and runs from left to right.
    std::int64_t a = vb::Mod(static_cast<std::int64_t>(vb::CLng(90.0 - Angle)), std::int64_t{360});
    if (a < 0) a += 360;
    const std::int64_t q = a / 90, e = a % 90;
    const double ratio = q % 2 == 0 ? static_cast<double>(width) / height : static_cast<double>(height) / width;
    const double phi = std::atan(ratio) * static_cast<double>(57.2957763671875f);
    const double diag = std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height);
    // n is the length of the rectangle measured along the gradient, one table entry per pixel of
    // it. For 300 x 400 the diagonal is 500: angle 90 gives 500 * 0.8 = 400, the height, and angle
    // 0 gives 500 * 0.6 = 300, the width.
    const std::int64_t n = vb::CLngLng(diag * std::sin((90 - std::abs(e - phi)) * 0.01745329238474369));
    if (n < 1) return;
    // The other two quadrants are the same walk with the colours exchanged, so the index
    // arithmetic below needs only two cases.
    const std::uint32_t startC = q <= 1 ? color1 : color2, endC = q <= 1 ? color2 : color1;
    std::int32_t s[3], en[3];
    ColorToRGB(startC, s[0], s[1], s[2]);
    ColorToRGB(endC, en[0], en[1], en[2]);
    std::vector<std::uint32_t> table(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) {
        std::int64_t c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = n == 1 ? s[i] / 2 + en[i] / 2 : s[i] + (static_cast<std::int64_t>(en[i] - s[i]) * k) / (n - 1);
        table[static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(c[2]) | (static_cast<std::uint32_t>(c[1]) << 8) | (static_cast<std::uint32_t>(c[0]) << 16);
    }
    const double t = q % 2 == 0 ? e * 0.01745329238474369 : 1.5707963705062866 - e * 0.01745329238474369;
    // Index steps per column and per row, in thousandths, so the pixel loop needs integers only.
    // At 45 degrees both are 707, and the pixel 10 columns along the bottom row gets 7070 / 1000 =
    // entry 7.
    const std::int64_t dx = vb::CLngLng(1000 * std::sin(t)), dy = vb::CLngLng(1000 * std::cos(t));
    // Bottom-up rows: storage row j holds picture row height - 1 - j.
    // Every pixel is written below (or nothing is drawn), so the rows start unset.
    std::unique_ptr<std::uint32_t[]> bits(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    for (std::int32_t r = 0; r < height; ++r) {
        std::uint32_t* row = &bits[static_cast<std::size_t>(height - 1 - r) * width];
        // Even quadrants count rows from the bottom, odd ones from the top, which places entry 0
        // in the bottom left or top left corner.
        const std::int64_t base = q % 2 == 0 ? static_cast<std::int64_t>(height - 1 - r) * dy : static_cast<std::int64_t>(r) * dy;
        if (dx == 0) {
            // A gradient along the rows (the faces' bands): one colour per row.
            const std::int64_t idx = base / 1000;
            const bool inside = idx >= 0 && idx < n;
            // The transfer comes after the loops, so returning here leaves the target untouched
            // even when earlier rows were computed. Rounding in dx and dy adds up with distance,
            // which can carry an index past the table on large areas.
            if (!inside && overrun == GradientOverrun::EndDrawing) return;
            std::fill(row, row + width, inside ? table[static_cast<std::size_t>(idx)] : 0u);
            continue;
        }
        for (std::int32_t c = 0; c < width; ++c) {
            const std::int64_t idx = (base + c * dx) / 1000;
            if (idx < 0 || idx >= n) {
                if (overrun == GradientOverrun::EndDrawing) return;  // nothing is drawn
                row[c] = 0;
                continue;
            }
            row[c] = table[static_cast<std::size_t>(idx)];
        }
    }
    // The positive height declares bottom-up rows, matching the order in which bits was filled.
    draw::BitmapInfo info{width, height, 32};
    hdc.StretchDIBits(X, Y, width, height, 0, 0, width, height, bits.get(), info, draw::rop::SrcCopy);
}

// ---- GDI+ text

bool DrawTextGDIP(draw::DeviceContext& hdc, const std::string& Text, float X1, float Y1, float X2, float Y2,
                  const std::string& FontName, float FontSize, std::int32_t* FontStyle,
                  std::int32_t GradientMode, std::uint32_t color1, std::uint32_t color2,
                  std::uint32_t outlinecolor, std::uint32_t ShadowColor, std::uint8_t Alpha1,
                  std::uint8_t Alpha2, std::uint8_t OutlineAlpha, std::uint8_t ShadowAlpha, float outline,
                  bool showshadow, std::int32_t StringAlignment, std::int32_t shadowoffset,
                  float AngleRotate) {
    // Declared first so that it is destroyed last, after the Graphics, pens, brushes and paths
    // below. A failed session is the one case that returns false; later early exits return true
    // without drawing.
    GdipSession session;
    if (!session.Ok()) return false;
    const gdip::RectF layout{X1, Y1, X2 - X1, Y2 - Y1};
    auto g = gdip::Graphics::FromDC(hdc);
    std::int32_t localStyle = 0;
    std::int32_t& style = FontStyle ? *FontStyle : localStyle;
    // Accepted styles are 1, 2, 3, 4 and 8. Other values, including sums such as 5, become 0, and
    // the result is written back to the caller when FontStyle is given.
    const bool bold = style == 1 || style == 3, italic = style == 2 || style == 3;
    const bool underline = style == 4, strike = style == 8;
    style = (bold ? 1 : 0) + 2 * (italic ? 1 : 0) + 4 * (underline ? 1 : 0) + 8 * (strike ? 1 : 0);
    if (!g) return true;
    g->SetSmoothingMode(gdip::SmoothingMode::AntiAlias);
    if (AngleRotate != 0) g->RotateTransform(AngleRotate);
    const gdip::Pen outlinePen{Argb(OutlineAlpha, outlinecolor), outline, gdip::DashStyle::Solid};
    // The gradient starts at 0, 0 and not at the layout's corner, so X1 and Y1 affect which part
    // of it the text shows. TileFlipXY mirrors each repeat, which avoids a hard jump between
    // tiles.
    const gdip::Brush fill = gdip::Brush::LinearFromRect(
        gdip::RectF{0, 0, layout.width, layout.height}, Argb(Alpha1, color1), Argb(Alpha2, color2),
        static_cast<gdip::LinearGradientMode>(std::clamp(GradientMode, 0, 3)), gdip::WrapMode::TileFlipXY);
    auto family = gdip::FontFamily::FromName(FontName);
    if (!family) return true;
    const gdip::StringFormat format = gdip::StringFormat::FromKeypad(StringAlignment);
    if (showshadow) {
        const gdip::Pen shadowPen{Argb(ShadowAlpha, ShadowColor), outline, gdip::DashStyle::Solid};
        const gdip::Brush shadowBrush = gdip::Brush::Solid(Argb(ShadowAlpha, ShadowColor));
        // Drawn before the text so that the text lies on top. The one offset serves both axes: 2
        // moves a layout at 10, 20 to 12, 22.
        gdip::GraphicsPath shadowPath(gdip::FillMode::Winding);
        gdip::RectF moved = layout;
        moved.x += static_cast<float>(shadowoffset);
        moved.y += static_cast<float>(shadowoffset);
        shadowPath.AddString(Text, *family, style, FontSize, moved, format);
        if (outline > 0) g->DrawPath(shadowPen, shadowPath);
        g->FillPath(shadowBrush, shadowPath);
    }
    gdip::GraphicsPath path(gdip::FillMode::Winding);
    path.AddString(Text, *family, style, FontSize, layout, format);
    // The stroke is centred on the glyph outline, so filling afterwards covers its inner half. An
    // outline of 0 leaves only the fill.
    if (outline > 0) g->DrawPath(outlinePen, path);
    g->FillPath(fill, path);
    return true;
}

// ---- GDI+ rectangle

void WithGdipGraphics(draw::DeviceContext& dc, const std::function<void(gdip::Graphics&)>& paint) {
    // paint is not called when the session or the Graphics fails. It must not keep the reference,
    // because the Graphics ends with this function.
    GdipSession session;
    if (!session.Ok()) return;
    auto g = gdip::Graphics::FromDC(dc);
    if (g) paint(*g);
}

void DrawRectangleToGraphics(gdip::Graphics& graphics, float X1, float Y1, float X2, float Y2,
                             std::int32_t BrushType, const draw::Picture* sImageFill, float penWidth,
                             std::int32_t PenType, std::uint32_t StartColor, std::uint32_t EndColor,
                             std::uint32_t BorderColor, std::uint32_t BorderColor3D, std::int16_t RadiusTL,
                             std::int16_t RadiusTR, std::int16_t RadiusBL, std::int16_t RadiusBR,
                             std::int32_t LGMode, std::uint8_t AlphaStartColor, std::uint8_t AlphaEndColor,
                             std::uint8_t AlphaBorderColor, std::uint8_t AlphaBorderColor3D, bool Border3DEnabled,
                             std::int32_t PenDashStyle, std::int32_t ShadowDepth, std::uint32_t ShadowColor,
                             std::uint32_t ShadowBackColor, std::uint8_t AlphaShadowColor,
                             std::int32_t SmoothingMode) {
    gdip::Graphics* g = &graphics;
    g->SetSmoothingMode(static_cast<gdip::SmoothingMode>(std::clamp(SmoothingMode, 0, 4)));
    const gdip::Argb border = Argb(AlphaBorderColor, BorderColor), border3D = Argb(AlphaBorderColor3D, BorderColor3D);
    const gdip::Argb startC = Argb(AlphaStartColor, StartColor), endC = Argb(AlphaEndColor, EndColor);
    const float tl = RadiusTL, tr = RadiusTR, bl = RadiusBL, br = RadiusBR;
    const float x1 = Px(X1), y1 = Px(Y1), x2 = Px(X2), y2 = Px(Y2);

    gdip::GraphicsPath outlinePath(gdip::FillMode::Winding);
    // Walks the outline clockwise from the top left, with a quarter arc at each corner whose
    // radius is above 0. For X2 = 100 and RadiusTR = 10 the top line ends at 90, and the arc's box
    // starts at 80 and is 20 wide.
    if (static_cast<std::int16_t>(RadiusTL + RadiusTR + RadiusBL + RadiusBR) != 0) {
        outlinePath.AddLine(Px(X1 + tl), y1, Px(X2 - tr), y1);
        if (tr > 0) outlinePath.AddArc(Px(X2 - 2 * tr), y1, 2 * tr, 2 * tr, 270, 90);
        outlinePath.AddLine(x2, Px(Y1 + tr), x2, Px(Y2 - br));
        if (br > 0) outlinePath.AddArc(Px(X2 - 2 * br), Px(Y2 - 2 * br), 2 * br, 2 * br, 0, 90);
        outlinePath.AddLine(Px(X2 - br), y2, Px(X1 + bl), y2);
        if (bl > 0) outlinePath.AddArc(x1, Px(Y2 - 2 * bl), 2 * bl, 2 * bl, 90, 90);
        outlinePath.AddLine(x1, Px(Y2 - bl), x1, Px(Y1 + tl));
        if (tl > 0) outlinePath.AddArc(x1, y1, 2 * tl, 2 * tl, 180, 90);
    } else {
        outlinePath.AddLine(x1, y1, x2, y1);
        outlinePath.AddLine(x2, y1, x2, y2);
        outlinePath.AddLine(x2, y2, x1, y2);
        outlinePath.AddLine(x1, y2, x1, y1);
    }
    outlinePath.CloseFigure();

    // Stays empty for an unlisted BrushType or LGMode and for a missing image; the shadow and
    // border are still drawn then.
    std::optional<gdip::Brush> fill;
    switch (BrushType) {
        case 1: fill = gdip::Brush::Solid(startC); break;
        case 2: fill = gdip::Brush::PathGradient(outlinePath, startC, endC); break;
        case 3: {
            gdip::PointF a, b;
            bool any = true;
            switch (LGMode) {
                // Tile starts the gradient over beyond its end points, so they lie one pixel
                // outside the edges: 0 .. 20 becomes -1 .. 21, and the edge rows do not wrap to
                // the opposite colour.
                case 1: a = {X1, Y1 - 1}; b = {X1, Y2 + 1}; break;
                case 2: a = {X1, Y1 - 1}; b = {X2, Y1 + 1}; break;
                case 3: a = {X1 - 1, Y1 - 1}; b = {X2 + 1, Y2 + 1}; break;
                case 4: a = {X2 + 1, Y1 - 1}; b = {X1 - 1, Y2 + 1}; break;
                default: any = false; break;
            }
            if (any) fill = gdip::Brush::LinearFromPoints(a, b, startC, endC, gdip::WrapMode::Tile);
            break;
        }
        case 4:
            if (sImageFill && sImageFill->Bitmap()) {
                std::shared_ptr<gdip::Bitmap> texture(gdip::Bitmap::FromDib(*sImageFill->Bitmap()).release());
                if (texture) fill = gdip::Brush::Texture(texture, gdip::WrapMode::Clamp);
            }
            break;
        default: break;
    }

    // Equal edges are excluded because the focus scales divide by width and height. A depth of 5
    // on a width of 100 gives a scale of 0.9.
    if (ShadowDepth > 0 && X2 != X1 && Y2 != Y1) {
        const gdip::PointF centre{Px(X1 + (X2 - X1) / 2), Px((Y2 - Y1) / 2 + Y1)};
        gdip::Brush shadow = gdip::Brush::PathGradient(outlinePath, Argb(AlphaShadowColor, ShadowColor),
                                                       Argb(AlphaShadowColor, ShadowBackColor));
        shadow.SetCenterPoint(centre);
        shadow.SetFocusScales(1 - 2.0f * ShadowDepth / (X2 - X1), 1 - 2.0f * ShadowDepth / (Y2 - Y1));
        g->TranslateTransform(static_cast<float>(ShadowDepth), static_cast<float>(ShadowDepth));
        g->FillPath(shadow, outlinePath);
        // Undoes the shift, so that the fill and border land on the rectangle itself and cover
        // part of the shadow.
        g->TranslateTransform(-static_cast<float>(ShadowDepth), -static_cast<float>(ShadowDepth));
    }
    if (fill) g->FillPath(*fill, outlinePath);

    if (penWidth > 0 && PenType > 0) {
        const auto dash = static_cast<gdip::DashStyle>(std::clamp(PenDashStyle, 0, 4));
        // Only PenType 1 strokes the whole outline; a higher type draws just the 3D edges, if they
        // are enabled.
        if (PenType == 1) g->DrawPath(gdip::Pen{border, penWidth, dash}, outlinePath);
        if (Border3DEnabled) {
            const gdip::Pen pen3D{border3D, penWidth, dash};
            // Integer half of the pen width, by which the straight edges are lengthened at both
            // ends: 3 gives 1, and 1 gives 0.
            const float h = static_cast<float>(vb::CLng(penWidth) / 2);
            // Each arc gets its own path, since arcs in one path would be joined by lines.
            auto arc = [&](float x, float y, float d, float start, float sweep) {
                gdip::GraphicsPath p;
                p.AddArc(x, y, d, d, start, sweep);
                g->DrawPath(pen3D, p);
            };
            // The second border covers the right and bottom sides. It begins halfway round the top
            // right corner, at 315 degrees, and ends halfway round the bottom left one, at 90 +
            // 45.
            if (tr > 0) arc(Px(X2 - 2 * tr), y1, 2 * tr, 315, 45);
            g->DrawLine(pen3D, {x2, Px(Y1 + tr - h)}, {x2, Px(Y2 - br + h)});
            if (br > 0) arc(Px(X2 - 2 * br), Px(Y2 - 2 * br), 2 * br, 0, 90);
            g->DrawLine(pen3D, {Px(X1 + bl - h), y2}, {Px(X2 - br + h), y2});
            if (bl > 0) arc(x1, Px(Y2 - 2 * bl), 2 * bl, 90, 45);
        }
    }
}

void DrawPathGradient(draw::DeviceContext& lHDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                      std::int32_t Y2, std::uint32_t bColor) {
    WithGdipGraphics(lHDC, [&](gdip::Graphics& g) {
        // The third and fourth arguments are the ellipse's width and height.
        gdip::GraphicsPath ellipse;
        ellipse.AddEllipse(gdip::RectF{static_cast<float>(X1), static_cast<float>(Y1), static_cast<float>(X2),
                                       static_cast<float>(Y2)});
        // Both ends use the same colour, with alpha 150 and 0, so the ellipse fades out without
        // changing hue.
        g.FillPath(gdip::Brush::PathGradient(ellipse, Argb(150, bColor), Argb(0, bColor)), ellipse);
    });
}

}  // namespace vyx::controls
