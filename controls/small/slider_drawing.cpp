// ctlSlider's drawing pass: background, rail, thumb, value tip and the
// transparency overlay, drawn afresh on the control's persistent surface.
#include <cmath>

#include "app/colour_routines.h"
#include "controls/common/parent_blend.h"
#include "controls/small/slider.h"
#include "platform/runtime/vb.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr draw::ColorRef kWhite = 0xFFFFFF;
constexpr std::int32_t kLightAbove = 8388608;  // half of &HFFFFFF, rounded to even

draw::ColorRef Shade(draw::ColorRef c, float factor) {
    return static_cast<draw::ColorRef>(modMain::AdjustBrightness(static_cast<std::int32_t>(c), factor));
}
// The packed colour is compared as one number, so its highest byte, blue in a COLORREF, weighs
// most: 0xF5F5F5 and pure blue count as light, pure red does not.
bool IsLight(draw::ColorRef c) { return static_cast<std::int32_t>(c) > kLightAbove; }
draw::ColorRef Resolve(std::int32_t colour) { return draw::TranslateColor(static_cast<draw::ColorRef>(colour)); }

// The edge of a rail or thumb style; nothing for the styles without one.
std::optional<unsigned> EdgeOfStyle(std::int32_t style) {
    // Styles 98 and 99 also end in the default; PaintInto handles them itself. A new slider has
    // rail style 2, which has an edge, and thumb style 4, which has none.
    switch (style) {
    case 0: return draw::edge::Sunken;
    case 1: return draw::edge::Raised;
    case 2: return draw::edge::SunkenOuter;
    case 3: return draw::edge::RaisedInner;
    default: return std::nullopt;
    }
}

// A box of the border colour with an inside of the fill colour and white
// corners (white is the thumb pictures' transparent colour).
draw::PicturePtr MakeThumbPicture(int w, int h, draw::ColorRef fill, draw::ColorRef border) {
    draw::DibPtr bitmap = draw::DeviceContext::CreateCompatibleBitmap(w, h);
    if (!bitmap) return nullptr;
    {
        // The inner scope ends the device context before the bitmap is wrapped as a picture.
        draw::DeviceContext dc(bitmap);
        dc.SelectBrush(draw::Brush::Solid(border));
        dc.PatBlt(0, 0, w, h, draw::rop::PatCopy);
        dc.SelectBrush(draw::Brush::Solid(fill));
        // The fill is inset by one pixel on each side, leaving the border showing: an 8 by 16
        // thumb gets a 6 by 14 inside.
        dc.PatBlt(1, 1, w - 2, h - 2, draw::rop::PatCopy);
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w - 1, 0}, {0, h - 1}}) dc.SetPixel(x, y, kWhite);
    }
    return draw::Picture::FromDib(bitmap);
}

// A width or height of -1 is the picture's own.
void DrawPictureAt(draw::DeviceContext& dc, const draw::Picture& picture, int x, int y, int w, int h,
                   draw::ColorRef transparent) {
    // Bitmaps are drawn with the given colour left out; icons render themselves and ignore it.
    // Other picture types draw nothing.
    const int ow = picture.WidthPixels(), oh = picture.HeightPixels();
    if (w == -1) w = ow;
    if (h == -1) h = oh;
    if (picture.Type() == draw::PictureType::Bitmap) {
        if (!picture.Bitmap() || ow <= 0 || oh <= 0) return;
        draw::DeviceContext src(picture.Bitmap());
        dc.TransparentBlt(x, y, w, h, src, 0, 0, ow, oh, transparent);
    } else if (picture.Type() == draw::PictureType::Icon) {
        picture.Render(dc, x, y, w, h);
    }
}

}  // namespace

std::string ctlSlider::TipText() const {
    // At rest without the value tip, the plain TipString is shown. Otherwise TipAddString ends the
    // text, after the value if ShowValueTip is on: 40 with "%" gives "40%".
    if (!dragging_ && !p_.ShowValueTip) return p_.TipString;
    std::string value;
    if (p_.ShowValueTip) {
        const double v = p_.Value;
        // Whole values skip the pattern, because in VB "#.#" would turn 3 into "3." with a
        // trailing point. A value of 2.37 gives "2.4".
        value = v == std::floor(v) ? vb::CStr(v) : vb::Format(v, "#.#");
    }
    return value + p_.TipAddString;
}

// Each layer is painted over the one before, so the order of the blocks below decides what covers
// what.
void ctlSlider::PaintInto(draw::DeviceContext& dc) {
    const int sw = dc.Width(), sh = dc.Height();
    const draw::ColorRef back = Resolve(p_.BackColor), fore = Resolve(p_.ForeColor);
    const bool light = IsLight(back);
    // The sign of the factor flips with the background's lightness, and the text shadow takes the
    // opposite sign to the rail.
    const draw::ColorRef rail = Shade(back, light ? -0.2f : 0.2f);
    const draw::ColorRef shadow = Shade(back, light ? 0.3f : -0.3f);
    // The disabled colour wins over dragging, and ForeColor appears unshaded only during a drag.
    draw::ColorRef text = !p_.Enabled ? draw::TranslateColor(0x80000011u)
                          : dragging_ ? fore
                                      : Shade(fore, IsLight(fore) ? -0.1f : 0.1f);

    // Background.
    if (p_.TransparentBack) {
        BlendParentBackground(*this, dc, 255);
    } else {
        dc.SelectBrush(draw::Brush::Solid(back));
        dc.PatBlt(0, 0, sw, sh, draw::rop::PatCopy);
    }

    // Rail.
    if (PictureRailMode()) {
        // Padding is taken off both ends along the rail: a width of 120 with padding 3 draws the
        // picture from 3, 114 wide.
        const int pad = p_.Padding;
        if (p_.Orientation == 0) p_.RailPicture->Render(dc, pad, 0, sw - 2 * pad, sh);
        else if (p_.Orientation == 1) p_.RailPicture->Render(dc, 0, pad, sw, sh - 2 * pad);
    } else if (p_.RailStyle == 98) {
        // An outline through both corner points, as a box line draws it.
        dc.FrameRect({railRect_.left, railRect_.top, railRect_.right + 1, railRect_.bottom + 1},
                     draw::Brush::Solid(rail));
    } else if (auto e = EdgeOfStyle(p_.RailStyle)) {
        // The call gets a copy, so railRect_ stays as LayoutPass set it.
        draw::Rect r = railRect_;
        dc.DrawEdge(r, *e, draw::edge::Rect);
    }

    // Thumb.
    if (p_.Enabled) {
        if (p_.SliderIcon && p_.SliderStyle == 99) {
            DrawPictureAt(dc, *p_.SliderIcon, thumbLeft_, thumbTop_, -1, -1, kWhite);
        } else if (auto thumb = MakeThumbPicture(thumbWidth_, thumbHeight_, back, rail)) {
            DrawPictureAt(dc, *thumb, thumbLeft_, thumbTop_, -1, -1, kWhite);
            if (auto e = EdgeOfStyle(p_.SliderStyle)) {
                draw::Rect r{thumbLeft_, thumbTop_, thumbLeft_ + thumbWidth_, thumbTop_ + thumbHeight_};
                dc.DrawEdge(r, *e, draw::edge::Rect);
            }
        }
    }

    // Tip text.
    if (!p_.TipString.empty() || p_.ShowValueTip) {
        const std::string tip = TipText();
        dc.SelectFont(draw::Font::FromPoints("Trebuchet MS", 8.25));
        dc.SetBkMode(draw::bk_mode::Transparent);
        const unsigned format = draw::dt::SingleLine | draw::dt::VCenter | draw::dt::Center | draw::dt::NoPrefix;
        // The shadow goes first, one pixel right and down, so the text itself lies on top. Both
        // passes write tipRect_, which ends as the whole surface.
        if (p_.Enabled) {
            dc.SetTextColor(shadow);
            tipRect_ = {1, 1, sw + 1, sh + 1};
            draw::Rect r = tipRect_;
            dc.DrawText(tip, r, format);
        }
        dc.SetTextColor(text);
        tipRect_ = {0, 0, sw, sh};
        draw::Rect r = tipRect_;
        dc.DrawText(tip, r, format);
    }

    // Overlay of the container's picture, on every pass.
    BlendParentBackground(*this, dc, p_.Transparent);
}

void ctlSlider::DrawSlider() {
    // Counts each call, even when there is no surface to paint.
    ++drawCount_;
    if (ui::Surface* s = Canvas(); s && !s->Empty())
        ui::PaintSurface(*s, [this](draw::DeviceContext& dc) { PaintInto(dc); });
    // Refresh may lead to the control's end, so the guard is taken before it. Pumped messages can
    // also re-enter this method or destroy the control, so callers must check their own guard
    // before using members again.
    std::weak_ptr<bool> alive = alive_;
    Refresh();
    if (!alive.expired()) PumpMessages();
}

}  // namespace vyx::controls
