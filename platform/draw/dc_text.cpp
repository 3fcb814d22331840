// Text output of the device context: TextOut, DrawText, DrawShadowText.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/draw_switches.h"
#include "platform/draw/text_engine.h"
#include "platform/draw/text_layouts.h"

namespace vyx::platform::draw {
namespace {

// "&x" shows x (underlined on Windows, plain here), "&&" shows "&".
std::string StripPrefixes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // A doubled mark is consumed as a pair by the extra step, so "a&&b&c" gives "a&bc". A single
    // "&" is dropped, at the end of the text too.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

void SetSourceColor(cairo_t* cr, ColorRef c) {
    const ColorRef t = TranslateColor(c);
    cairo_set_source_rgb(cr, RedOf(t) / 255.0, GreenOf(t) / 255.0, BlueOf(t) / 255.0);
}

// Whether the context's clip cuts into the columns of `box` (logical).
bool ClipNarrows(const DeviceContext& dc, const Rect& box) {
    // The clip is held in device coordinates and `box` is logical, so the box is shifted by the
    // viewport origin before comparing. Rows play no part in the answer.
    if (!dc.ClipRegion()) return false;
    const Rect bounds = dc.ClipRegion()->Bounds();
    const int shift = dc.ViewportOrigin().x;
    return bounds.left > box.left + shift || bounds.right < box.right + shift;
}

}  // namespace

Size DeviceContext::GetTextExtent(std::string_view s) const {
    Size sz = text::Layout(font_.Log(), s).CeilSize();
    // The height is the font's line height whatever the text holds, so an empty string still
    // measures one line high.
    sz.cy = text::Metrics(font_.Log()).height;
    return sz;
}

std::pair<double, double> DeviceContext::MeasureText(std::string_view s) const {
    const text::LaidOut& laid = text::Layout(font_.Log(), s);
    // The width stays fractional: 1536 Pango units come back as 1.5 pixels, where GetTextExtent
    // would round up to 2.
    return {laid.logical.width / double(PANGO_SCALE), laid.lines * text::Metrics(font_.Log()).height};
}

TextMetrics DeviceContext::GetTextMetrics() const { return text::Metrics(font_.Log()); }

bool DeviceContext::TextOut(int x, int y, std::string_view s) {
    if (!target_) return false;
    const text::LaidOut& laid = text::Layout(font_.Log(), s);
    const Size sz = laid.CeilSize();
    const TextMetrics tm = text::Metrics(font_.Log());
    const bool updateCp = textAlign_ & text_align::UpdateCp;
    // In this mode the passed coordinates are ignored and the text starts at the position left by
    // MoveTo, LineTo or an earlier TextOut.
    if (updateCp) {
        x = pos_.x;
        y = pos_.y;
    }
    int left = x;
    // Center doubles as the mask of the horizontal bits. Its value includes the Right bit, so the
    // results are compared whole; a plain bit test for Right would also catch centred text.
    const unsigned h = textAlign_ & text_align::Center;
    if (h == text_align::Center)
        left = x - sz.cx / 2;
    else if (h == text_align::Right)
        left = x - sz.cx;
    int top = y;
    // Baseline includes the Bottom bit as well, so it has to be tested whole and before Bottom.
    if ((textAlign_ & text_align::Baseline) == text_align::Baseline)
        top = y - text::BaselinePixels(laid);
    else if (textAlign_ & text_align::Bottom)
        top = y - tm.height;
    const Rect box{left, top, left + sz.cx, top + std::max(sz.cy, tm.height)};
    if (bkMode_ == bk_mode::Opaque) FillRect(box, Brush::Solid(bkColor_));
    // WithCairo cuts the drawing to the box it is given. The margin of 4 leaves room for glyph ink
    // that reaches past the measured box.
    const Rect around = box.Inflate(4, 4);
    WithCairo(around, [&](cairo_t* cr) {
        SetSourceColor(cr, textColor_);
        text::ShowLayout(cr, laid, left, top, ClipNarrows(*this, around));
    });
    // With x = 10 and a width of 30, left-aligned text moves the position to 40 and right-aligned
    // text to -20, ready for the next piece. Centred text leaves it alone.
    if (updateCp && h != text_align::Center) pos_.x = h == text_align::Right ? x - sz.cx : x + sz.cx;
    return true;
}

int DeviceContext::DrawText(std::string_view input, Rect& rect, unsigned format) {
    // The marks go before layout, so they count neither in the measured size nor in the line
    // breaks.
    std::string s = (format & dt::NoPrefix) ? std::string(input) : StripPrefixes(input);
    if (format & dt::SingleLine) {
        // One line: each break (CR LF, CR or LF) shows as a blank, as a
        // one-line text box shows it, so the lines are not glued together.
        std::string one;
        // CR LF counts as one break, so "a\r\nb" becomes "a b", while "a\n\nb" gets two blanks.
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r' || s[i] == '\n') {
                one += ' ';
                if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            } else {
                one += s[i];
            }
        }
        s.swap(one);
    } else {
        std::string noCr;
        for (char c : s)
            if (c != '\r') noCr += c;
        s.swap(noCr);
    }
    // Pango measures in 1/1024 pixel ints: keep the box within that range.
    const int width = std::clamp(rect.Width(), 0, 1 << 20);
    const bool calc = format & dt::CalcRect;
    const bool wrap = (format & dt::WordBreak) && !(format & dt::SingleLine);
    // Measuring turns the ellipsis off, so CalcRect reports the size of the whole text and not of
    // a shortened one.
    const bool ellipsis = (format & (dt::EndEllipsis | dt::PathEllipsis | dt::WordEllipsis)) && !calc;
    const unsigned halign = format & (dt::Center | dt::Right);
    // Only text that both wraps and ends in an ellipsis passes the rectangle's height on to the
    // layout, at least 1.
    const int boxHeight = ellipsis && wrap ? std::clamp(rect.Height(), 1, 1 << 20) : 0;
    text::LayoutShape shape;
    if (wrap || ellipsis) shape.width = width;
    shape.wrap = wrap;
    if (ellipsis) {
        // PathEllipsis wins when several ellipsis flags are set.
        shape.ellipsize = (format & dt::PathEllipsis) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END;
        shape.height = boxHeight;
    }
    // With the Center and Right bits both set neither comparison matches, and the text goes left.
    shape.align = halign == dt::Center ? PANGO_ALIGN_CENTER : halign == dt::Right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    const text::LaidOut& laid = text::Layout(font_.Log(), s, shape);
    const PangoRectangle logical = laid.PixelLogical();
    const TextMetrics tm = text::Metrics(font_.Log());
    const int lines = laid.lines;
    // Empty text still takes one line. A single line is at least as high as the font's line;
    // several lines use the height Pango measured.
    const int textH = s.empty() ? tm.height : std::max(logical.height, lines == 1 ? tm.height : logical.height);
    const int textW = logical.width;

    // Measuring moves only the right and bottom edges of the caller's rectangle and returns before
    // anything is drawn, so it works without a bitmap.
    if (calc) {
        if (wrap) {
            rect.right = rect.left + std::max(textW, 0);
        } else {
            rect.right = rect.left + textW;
        }
        rect.bottom = rect.top + textH;
        return textH;
    }

    // Without a layout width Pango aligns lines within the text's own box;
    // place that box in the rectangle.
    const bool hasWidth = wrap || ellipsis;
    // With a layout width Pango has already aligned the lines, so x stays at the left edge.
    // Otherwise a 40 pixel text centred in a rectangle from 0 to 100 starts at 30, and taking off
    // logical.x puts the text's box there, not the layout's origin.
    int x = rect.left;
    if (!hasWidth) {
        if (halign == dt::Center)
            x = rect.left + (width - textW) / 2;
        else if (halign == dt::Right)
            x = rect.right - textW;
        x -= logical.x;
    }
    int y = rect.top;
    // Vertical placement counts for single-line text alone. A text 14 high in a rectangle 20 high
    // is centred 3 below the top; one higher than the rectangle starts above it.
    if (format & dt::SingleLine) {
        if (format & dt::VCenter)
            y = rect.top + (rect.Height() - textH) / 2;
        else if (format & dt::Bottom)
            y = rect.bottom - textH;
    }
    const Rect drawn{hasWidth ? rect.left + logical.x : x + logical.x, y, (hasWidth ? rect.left + logical.x : x + logical.x) + textW,
                     y + textH};
    if (target_) {
        // The clip is narrowed before the background is filled, so the rectangle limits both
        // background and glyphs. The copy puts the caller's clip back, including the state of
        // having none.
        const std::optional<Region> savedClip = clip_;
        if (!(format & dt::NoClip)) IntersectClipRect(rect);
        if (bkMode_ == bk_mode::Opaque) FillRect(drawn, Brush::Solid(bkColor_));
        const Rect around = drawn.Inflate(4, 4);
        WithCairo(around, [&](cairo_t* cr) {
            SetSourceColor(cr, textColor_);
            text::ShowLayout(cr, laid, x, y, ClipNarrows(*this, around));
        });
        clip_ = savedClip;
    }
    // For centred or bottom text the result runs from the rectangle's top to the text's lower
    // edge: 3 + 14 = 17 in the case above.
    if ((format & dt::SingleLine) && (format & (dt::VCenter | dt::Bottom))) return y - rect.top + textH;
    return textH;
}

int DeviceContext::DrawShadowText(std::string_view s, const Rect& rect, unsigned format, ColorRef textColor,
                                  ColorRef shadow, int ox, int oy) {
    // Both passes run without a background, since an opaque second pass would paint over the
    // shadow drawn just before. The old mode and colour are put back at the end.
    const int savedMode = SetBkMode(bk_mode::Transparent);
    const ColorRef savedColor = SetTextColor(shadow);
    Rect shadowRect = rect.Offset(ox, oy);
    DrawText(s, shadowRect, format & ~dt::CalcRect);
    SetTextColor(textColor);
    // DrawText can change the rectangle it is given, so each pass works on its own copy.
    Rect r = rect;
    const int h = DrawText(s, r, format);
    SetTextColor(savedColor);
    SetBkMode(savedMode);
    return h;
}

}  // namespace vyx::platform::draw
