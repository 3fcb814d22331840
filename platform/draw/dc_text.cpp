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

namespace vyx::platform::draw {
namespace {

// "&x" shows x (underlined on Windows, plain here), "&&" shows "&".
std::string StripPrefixes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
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

// The last layouts DrawText made, kept per thread: a control drawn again
// with the same text (a progress bar's fill steps, a state picture, a list's
// rows between two redraws) shapes it once. A layout is only read once made.
// Room for a window's worth of texts: a status bar's new caption every
// report must not push a list's rows out before its next redraw.
class LayoutMemo {
public:
    struct Shaped {
        PangoLayout* layout = nullptr;
        PangoRectangle logical{};
        int lines = 1;
    };
    ~LayoutMemo() {
        for (Entry& e : entries_) g_object_unref(e.shaped.layout);
    }
    // The layout of `text` in `font` for a box of `width` x `height` and the
    // DrawText `format`; `make` builds one not kept. `missing` is the "font
    // missing" switch, which changes the family a face resolves to.
    template <typename Make>
    const Shaped& Get(const LogFont& font, bool missing, const std::string& text, int width, int height,
                      unsigned format, Make make) {
        const std::size_t hash = Hash(font, missing, text, width, height, format);
        ++clock_;
        for (Entry& e : entries_) {
            if (e.hash == hash && e.format == format && e.width == width && e.height == height &&
                e.missing == missing && e.text == text && e.font == font) {
                e.used = clock_;
                return e.shaped;
            }
        }
        Entry fresh{hash, font, missing, text, width, height, format, clock_, make()};
        if (entries_.size() < kEntries) return entries_.emplace_back(std::move(fresh)).shaped;
        // Full: the entry used longest ago makes room.
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.used < b.used; });
        g_object_unref(oldest->shaped.layout);
        *oldest = std::move(fresh);
        return oldest->shaped;
    }

private:
    struct Entry {
        std::size_t hash;
        LogFont font;
        bool missing;
        std::string text;
        int width, height;
        unsigned format;
        std::uint64_t used;
        Shaped shaped;
    };
    static std::size_t Hash(const LogFont& font, bool missing, const std::string& text, int width, int height,
                            unsigned format) {
        std::size_t h = std::hash<std::string>{}(text);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<std::string>{}(font.faceName));
        mix(static_cast<std::size_t>(font.height) * 31 + static_cast<std::size_t>(font.weight));
        mix((font.italic ? 1u : 0u) | (font.underline ? 2u : 0u) | (font.strikeOut ? 4u : 0u) | (missing ? 8u : 0u));
        mix(static_cast<std::size_t>(static_cast<unsigned>(width)) << 20 ^ static_cast<unsigned>(height));
        mix(format);
        return h;
    }
    static constexpr std::size_t kEntries = 160;
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

struct Placed {
    PangoLayout* layout = nullptr;
    int x = 0, y = 0;     // where the layout's top-left goes (logical)
    Size size;            // logical extent of the text
    int inkLeft = 0;      // left of the logical box relative to x
};

}  // namespace

Size DeviceContext::GetTextExtent(std::string_view s) const {
    PangoLayout* layout = text::MakeLayout(font_.Log(), s);
    Size sz = text::LayoutSize(layout);
    g_object_unref(layout);
    sz.cy = text::Metrics(font_.Log()).height;
    return sz;
}

std::pair<double, double> DeviceContext::MeasureText(std::string_view s) const {
    PangoLayout* layout = text::MakeLayout(font_.Log(), s);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double lines = std::max(1, pango_layout_get_line_count(layout));
    g_object_unref(layout);
    return {logical.width / double(PANGO_SCALE), lines * text::Metrics(font_.Log()).height};
}

TextMetrics DeviceContext::GetTextMetrics() const { return text::Metrics(font_.Log()); }

bool DeviceContext::TextOut(int x, int y, std::string_view s) {
    if (!target_) return false;
    PangoLayout* layout = text::MakeLayout(font_.Log(), s);
    const Size sz = text::LayoutSize(layout);
    const TextMetrics tm = text::Metrics(font_.Log());
    const bool updateCp = textAlign_ & text_align::UpdateCp;
    if (updateCp) {
        x = pos_.x;
        y = pos_.y;
    }
    int left = x;
    const unsigned h = textAlign_ & text_align::Center;
    if (h == text_align::Center)
        left = x - sz.cx / 2;
    else if (h == text_align::Right)
        left = x - sz.cx;
    int top = y;
    if ((textAlign_ & text_align::Baseline) == text_align::Baseline)
        top = y - text::BaselinePixels(layout);
    else if (textAlign_ & text_align::Bottom)
        top = y - tm.height;
    const Rect box{left, top, left + sz.cx, top + std::max(sz.cy, tm.height)};
    if (bkMode_ == bk_mode::Opaque) FillRect(box, Brush::Solid(bkColor_));
    WithCairo(box.Inflate(4, 4), [&](cairo_t* cr) {
        SetSourceColor(cr, textColor_);
        cairo_move_to(cr, left, top);
        pango_cairo_show_layout(cr, layout);
    });
    g_object_unref(layout);
    if (updateCp && h != text_align::Center) pos_.x = h == text_align::Right ? x - sz.cx : x + sz.cx;
    return true;
}

int DeviceContext::DrawText(std::string_view input, Rect& rect, unsigned format) {
    std::string s = (format & dt::NoPrefix) ? std::string(input) : StripPrefixes(input);
    if (format & dt::SingleLine) {
        // One line: each break (CR LF, CR or LF) shows as a blank, as a
        // one-line text box shows it, so the lines are not glued together.
        std::string one;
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
    const bool ellipsis = (format & (dt::EndEllipsis | dt::PathEllipsis | dt::WordEllipsis)) && !calc;
    const unsigned halign = format & (dt::Center | dt::Right);
    const int boxHeight = ellipsis && wrap ? std::clamp(rect.Height(), 1, 1 << 20) : 0;
    thread_local LayoutMemo memo;
    const LayoutMemo::Shaped& shaped =
        memo.Get(font_.Log(), FontsMissing(), s, wrap || ellipsis ? width : -1, boxHeight, format, [&] {
            LayoutMemo::Shaped made;
            PangoLayout* layout = text::MakeLayout(font_.Log(), s);
            if (wrap || ellipsis) pango_layout_set_width(layout, width * PANGO_SCALE);
            if (wrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            if (ellipsis) {
                pango_layout_set_ellipsize(layout,
                                           (format & dt::PathEllipsis) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
                if (wrap) pango_layout_set_height(layout, boxHeight * PANGO_SCALE);
            }
            pango_layout_set_alignment(layout, halign == dt::Center  ? PANGO_ALIGN_CENTER
                                               : halign == dt::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_LEFT);
            pango_layout_get_pixel_extents(layout, nullptr, &made.logical);
            made.lines = std::max(1, pango_layout_get_line_count(layout));
            made.layout = layout;
            return made;
        });
    PangoLayout* layout = shaped.layout;
    const PangoRectangle logical = shaped.logical;
    const TextMetrics tm = text::Metrics(font_.Log());
    const int lines = shaped.lines;
    const int textH = s.empty() ? tm.height : std::max(logical.height, lines == 1 ? tm.height : logical.height);
    const int textW = logical.width;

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
    int x = rect.left;
    if (!hasWidth) {
        if (halign == dt::Center)
            x = rect.left + (width - textW) / 2;
        else if (halign == dt::Right)
            x = rect.right - textW;
        x -= logical.x;
    }
    int y = rect.top;
    if (format & dt::SingleLine) {
        if (format & dt::VCenter)
            y = rect.top + (rect.Height() - textH) / 2;
        else if (format & dt::Bottom)
            y = rect.bottom - textH;
    }
    const Rect drawn{hasWidth ? rect.left + logical.x : x + logical.x, y, (hasWidth ? rect.left + logical.x : x + logical.x) + textW,
                     y + textH};
    if (target_) {
        const std::optional<Region> savedClip = clip_;
        if (!(format & dt::NoClip)) IntersectClipRect(rect);
        if (bkMode_ == bk_mode::Opaque) FillRect(drawn, Brush::Solid(bkColor_));
        WithCairo(drawn.Inflate(4, 4), [&](cairo_t* cr) {
            SetSourceColor(cr, textColor_);
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        });
        clip_ = savedClip;
    }
    if ((format & dt::SingleLine) && (format & (dt::VCenter | dt::Bottom))) return y - rect.top + textH;
    return textH;
}

int DeviceContext::DrawShadowText(std::string_view s, const Rect& rect, unsigned format, ColorRef textColor,
                                  ColorRef shadow, int ox, int oy) {
    const int savedMode = SetBkMode(bk_mode::Transparent);
    const ColorRef savedColor = SetTextColor(shadow);
    Rect shadowRect = rect.Offset(ox, oy);
    DrawText(s, shadowRect, format & ~dt::CalcRect);
    SetTextColor(textColor);
    Rect r = rect;
    const int h = DrawText(s, r, format);
    SetTextColor(savedColor);
    SetBkMode(savedMode);
    return h;
}

}  // namespace vyx::platform::draw
