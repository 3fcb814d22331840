/*
 * Draws gradients, text with shadow or outline copies, lines and rectangles on a device context
 * the caller supplies, and narrows its clip for the length of a scope. Nothing is remembered
 * between calls: fonts, pens and brushes selected on the way are put back, so calls can follow
 * each other in any order. The caller says whether GDI+ is running or wanted, and the gradient
 * helpers choose their route from that. Errors are not caught here but passed on to the caller.
 */
#include "controls/list/paint/list_paint_primitives.h"

#include <cmath>
#include <cstdlib>

#include "platform/draw/drawing_routines.h"
#include "controls/list/ctl_listbox.h"
#include "platform/draw/gdip/gdip_brush.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/draw/gdip/gdip_path.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::listpaint {

namespace gdip = platform::draw::gdip;

namespace {

gdip::Argb Argb(std::uint8_t alpha, std::uint32_t colour) {
    // The colour holds red in its low byte while GDI+ takes red first, so the channels are picked
    // apart: 0xFF8000 becomes red 0, green 128, blue 255.
    return gdip::MakeArgb(alpha, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The copies each effect draws under the text.
struct EffectRecipe {
    // How many of the offsets are used; the remaining ones are zero and never read.
    int copies;
    draw::Point offsets[4];
    bool shifted;   // the copies in ShiftColor(EffectColor, shift), else EffectColor
    float shift;
};
// The effect number is the index, and DrawTextEffect lets through 1 to 5 only, so a new entry also
// needs that range widened. Effects 4 and 5 surround the text on its four diagonals and differ in
// the sign of the shift.
constexpr EffectRecipe kEffects[] = {
    {0, {}, false, 0},                                     // 0: none
    {1, {{-1, -1}}, true, 0.14f},                          // 1
    {1, {{1, 1}}, true, 0.14f},                            // 2
    {1, {{1, 1}}, false, 0},                               // 3
    {4, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}, true, 0.1f},   // 4
    {4, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}, true, -0.1f},  // 5
};

// Draws the text once, moved by dx and dy. Font and text colour are restored; the background mode
// stays transparent, which lets the copies underneath show between the letters.
void DrawOnce(draw::DeviceContext& dc, std::string_view text, const draw::Rect& rect, unsigned format,
              std::uint32_t colour, const draw::LogFont& font, int dx, int dy) {
    const draw::Font previous = dc.SelectFont(draw::Font(font));
    const draw::ColorRef oldColour = dc.TextColor();
    dc.SetBkMode(draw::bk_mode::Transparent);
    draw::Rect moved = rect.Offset(dx, dy);
    dc.SetTextColor(colour);
    // Rows, titles and comments are data without access keys: "&" shows.
    dc.DrawText(text, moved, format | draw::dt::NoPrefix);
    dc.SetTextColor(oldColour);
    dc.SelectFont(previous);
}

}  // namespace

// The old clip is read in the initialiser, before the body narrows it. Nested scopes have to end
// in reverse order, or an outer clip would be restored too early.
ClipScope::ClipScope(draw::DeviceContext& dc, const draw::Rect& box) : dc_(dc), saved_(dc.ClipRegion()) {
    dc_.IntersectClipRect(box);
}

ClipScope::ClipScope(draw::DeviceContext& dc, const draw::Region& area) : dc_(dc), saved_(dc.ClipRegion()) {
    // A context without a clip takes the area as it is; otherwise the two are intersected, so a
    // scope can never draw outside the one around it.
    const draw::Region clip = saved_ ? saved_->Intersected(area) : area;
    dc_.SelectClipRegion(&clip);
}

// A null region removes the clip, which is the right state when there was none before.
ClipScope::~ClipScope() { dc_.SelectClipRegion(saved_ ? &*saved_ : nullptr); }

void DrawGradient(draw::DeviceContext& dc, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                  float Angle, std::uint32_t Color1, std::uint32_t Color2, bool gdiplus) {
    if (!gdiplus) {
        controls::DrawGradient(dc, X, Y, Width, Height, Angle, Color1, Color2, GradientOverrun::BlackPixel);
        return;
    }
    auto g = gdip::Graphics::FromDC(dc);
    if (!g) return;
    const gdip::RectF r{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Width),
                        static_cast<float>(Height)};
    // GDI+ counts angles clockwise, hence the negation: 270 becomes -270, the same as 90, and the
    // gradient runs from top to bottom.
    const gdip::Brush brush = gdip::Brush::LinearFromRectAngle(r, Argb(255, Color1), Argb(255, Color2), -Angle);
    g->FillRectangle(brush, r);
}

void FillGradientPath(draw::DeviceContext& dc, float Left, float Top, float Right, float Bottom, std::uint32_t Color1,
                      std::uint32_t Color2, std::uint8_t Alpha1, std::uint8_t Alpha2, bool gdiplusRunning) {
    std::uintptr_t token = 0;
    bool own = false;
    if (!gdiplusRunning) {
        // Without GDI+ there is no substitute, so nothing is drawn.
        if (gdip::Startup(token) != gdip::Status::Ok) return;
        own = true;
    }
    // Graphics, path and brush live inside this block and are destroyed at its end, ahead of the
    // shutdown below. GDI+ objects must not outlive their session.
    if (auto g = gdip::Graphics::FromDC(dc)) {
        g->SetSmoothingMode(gdip::SmoothingMode::AntiAlias);
        const auto px = [](float v) { return static_cast<float>(vb::CLng(v)); };
        const float l = px(Left), t = px(Top), r = px(Right), b = px(Bottom);
        gdip::GraphicsPath path;
        path.AddLine(l, t, r, t);
        path.AddLine(r, t, r, b);
        path.AddLine(r, b, l, b);
        path.AddLine(l, b, l, t);
        path.CloseFigure();
        // The gradient runs straight down, from one pixel above the box to one below: 9 to 31 for
        // a box from 10 to 30. The tiled brush would start over past its ends, and the extra
        // pixels keep that outside the path.
        const gdip::Brush brush = gdip::Brush::LinearFromPoints(gdip::PointF{px(Left - 1), px(Top - 1)},
                                                                gdip::PointF{px(Left - 1), px(Bottom + 1)},
                                                                Argb(Alpha1, Color1), Argb(Alpha2, Color2),
                                                                gdip::WrapMode::Tile);
        g->FillPath(brush, path);
    }
    if (own) gdip::Shutdown(token);
}

// The weight comes from Bold alone; a bold control font does not carry over.
draw::LogFont EffectFont(const platform::ui::FontObject& controlFont, const std::string& FontName, float FontSize,
                         bool Bold) {
    const std::string& name = FontName.empty() ? controlFont.Name : FontName;
    const std::int32_t points = vb::CLng(FontSize == -1 ? controlFont.Size : FontSize);
    draw::LogFont lf;
    // Negative, so the value means the height of the characters and not of the line cell. 9 points
    // give 9 * 96 / 72 = 12, stored as -12.
    lf.height = -draw::MulDiv(points, 96, 72);
    lf.weight = Bold ? draw::font_weight::Bold : draw::font_weight::Normal;
    // 18 points make 24 pixels and keep the default quality; 19 points make 25 and are
    // antialiased.
    lf.quality = std::abs(lf.height) > 24 ? draw::font_quality::Antialiased : draw::font_quality::Default;
    lf.charSet = controlFont.Charset;
    lf.faceName = vb::Left(name, 31);
    return lf;
}

int DrawTextEffect(draw::DeviceContext& dc, std::string_view Text, const draw::Rect& rect, unsigned Format,
                   std::uint32_t TextColor, std::uint32_t EffectColor, std::int32_t Effect,
                   const platform::ui::FontObject& controlFont, const std::string& FontName, float FontSize,
                   bool Bold) {
    const draw::LogFont font = EffectFont(controlFont, FontName, FontSize, Bold);
    int draws = 0;
    // Guards the table index; any other number draws the text alone.
    if (Effect >= 1 && Effect <= 5) {
        const EffectRecipe& e = kEffects[Effect];
        const std::uint32_t k = e.shifted ? ctlListbox::ShiftColor(EffectColor, e.shift) : EffectColor;
        for (int i = 0; i < e.copies; ++i, ++draws)
            DrawOnce(dc, Text, rect, Format, k, font, e.offsets[i].x, e.offsets[i].y);
    }
    // Drawn last so that the text lies on top of its copies.
    DrawOnce(dc, Text, rect, Format, TextColor, font, 0, 0);
    return draws + 1;
}

void DrawLine(draw::DeviceContext& dc, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2,
              std::uint32_t Color, std::int32_t Width) {
    const draw::Pen previous = dc.SelectPen(draw::Pen::Solid(draw::TranslateColor(Color), Width));
    dc.MoveTo(X1, Y1);
    dc.LineTo(X2, Y2);
    dc.SelectPen(previous);
}

void DrawRoundRect(draw::DeviceContext& dc, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                   std::int32_t Bottom, std::uint32_t Color, std::int32_t PenWidth, bool Fill,
                   std::int32_t CornerSize) {
    const draw::Pen previousPen = dc.SelectPen(draw::Pen::Solid(draw::TranslateColor(Color), PenWidth));
    if (Fill) {
        // An empty or inverted rectangle fills nothing.
        if (Right > Left && Bottom > Top) dc.FillRect(draw::Rect{Left, Top, Right, Bottom}, draw::Brush::Solid(Color));
    } else {
        // The null brush leaves the inside of the outline untouched, so a fill drawn earlier stays
        // visible.
        const draw::Brush previousBrush = dc.SelectBrush(draw::Brush::Null());
        dc.RoundRect(Left, Top, Right, Bottom, CornerSize, CornerSize);
        dc.SelectBrush(previousBrush);
    }
    dc.SelectPen(previousPen);
}

}  // namespace vyx::controls::listpaint
