// The chrome after the rows: the list title label or the scroll index box,
// the empty-list text, the tip box, the scroll thumb, the focus bar, the
// border and the see-through blend.
#include <algorithm>
#include <cmath>

#include "controls/common/parent_blend.h"
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;
using listpaint::IsLight;

namespace {

constexpr unsigned kChromeFormat = 16449;  // centre, expand tabs, path ellipsis

using listpaint::Rd;

}  // namespace

// Pads the number to the digits of the count, so the box keeps a steady width while scrolling: row
// 4 of 120 gives "005|120". Row -1, meaning no row, gives "000|120". The sum is made in 64 bits so
// that the largest row index cannot overflow.
std::string ListPainter::ScrollIndexText(std::int32_t row, std::int32_t count) {
    const std::size_t digits = std::to_string(count).size();
    std::string number = std::to_string(static_cast<std::int64_t>(row) + 1);
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return number + "|" + std::to_string(count);
}

// The order is the stacking order. The tip box covers rows and title that reach into its strip,
// the border goes over the finished content, and the blend comes last because it works on
// everything drawn before it. A picture standing in for an empty list suppresses the title but not
// the empty-list text.
void ListPainter::Chrome(bool emptyPicture) {
    if (!l_.mEditable && !emptyPicture) TitleOrScrollIndex();
    EmptyListText();
    TipBox();
    ScrollThumb();
    FocusBar();
    Border();
    Transparency();
}

void ListPainter::TitleOrScrollIndex() {
    // The index box replaces the title only while scrolling is under way; at rest the title comes
    // back, provided state_ is 0.
    const bool scrolling = l_.tmrTimer.Enabled() || l_.stripPressed_;
    if (l_.mShowScrollIndex && l_.ListCount() > 0 && scrolling)
        ScrollIndexBox();
    else if (!l_.mListTitle.empty() && state_ == 0)
        TitleLabel();
}

void ListPainter::ScrollIndexBox() {
    // Without a scroll limit the thumb has no travel to follow.
    if (l_.mScrollLimit <= 0) return;
    // How far the thumb has moved down its track. With 300 visible, a thumb of 50, b2_ of 2,
    // offset 100 and limit 400 this is 248 * 100 / 400 = 62.
    const double travel = (visible_ - l_.thumbLength_ - b2_) * l_.mScrollOffset / l_.mScrollLimit;
    const double lineHeight = TextHeight("M");
    // The thumb's middle, less half a text line, turned from a place in the view into one in the
    // whole list by adding the scroll offset. Going on from travel 62 with a line height of 16: 62
    // + 25 - 8 + 2 + 100 - 1 = 180, which is row 9 at an item height of 20.
    const double x = travel + l_.thumbLength_ / 2.0 - lineHeight / 2 + b2_ + l_.mScrollOffset - 1;
    std::int32_t row = l_.mItemHeight > 0 ? Rd(x) / l_.mItemHeight : -1;
    // A place past the last row or above the first becomes -1, which ScrollIndexText shows as
    // zeros.
    if (row >= l_.ListCount() || row < 0) row = -1;
    const std::string t = ScrollIndexText(row, l_.ListCount());
    const double th = TextHeight(t), tw = TextWidth(t), mw = TextWidth("M");
    draw::Rect box;
    box.top = Rd(travel + l_.thumbLength_ / 2.0 - th / 2 + b2_);
    box.bottom = Rd(box.top + th);
    // Within the title column the box ends at that column's right padding, otherwise beside the
    // scroll strip. Both are the text plus about four "M" widths wide.
    if (l_.mTitleWidth - 2 * l_.mpadding > 0 && l_.mScrollIndexStyle == 1 && l_.mTitleStyle > 0) {
        box.left = Rd(l_.mTitleWidth - l_.mpadding - tw - 4 * mw);
        box.right = l_.mTitleWidth - l_.mpadding - 1;
    } else {
        box.left = Rd(width_ - l_.mpadding - reserve_ - tw - 4 * mw);
        box.right = Rd(width_ - l_.mpadding - reserve_ - 1.0);
    }
    // Flat styles use one colour throughout; the others run from the shifted colour down to the
    // back colour.
    const bool flat = l_.mStyle == 0 || l_.mStyle == 10;
    const std::uint32_t c1 = ctlListbox::ShiftColor(l_.mBackColor, flat ? 0.1f : 0.2f);
    const std::uint32_t c2 = flat ? c1 : l_.mBackColor;
    // Alpha 150 at both ends lets the rows show through the box.
    listpaint::FillGradientPath(*dc_, static_cast<float>(box.left), static_cast<float>(box.top),
                                static_cast<float>(box.right - 1), static_cast<float>(box.bottom - 1), c1, c2, 150, 150,
                                s_->gdipStarted);
    listpaint::DrawTextEffect(*dc_, t, box, kChromeFormat, l_.mForeColor, l_.mTextEffectColor, l_.mTextEffect,
                              l_.mFont);
}

void ListPainter::TitleLabel() {
    const std::string& title = l_.mListTitle;
    const double right = static_cast<double>(width_) - l_.mpadding - reserve_;
    draw::Rect r;
    // The label is 20 pixels wider than its text, about 10 on each side once the text is centred.
    r.left = Rd(right - 21 - TextWidth(title));
    r.top = l_.mpadding;
    r.right = Rd(right - 1);
    r.bottom = Rd(l_.mpadding + TextHeight(title));
    if (l_.mStyle == 0 || l_.mStyle == 10)
        listpaint::DrawRoundRect(*dc_, r.left, r.top, r.right - 1, r.bottom - 1,
                                 ctlListbox::ShiftColor(l_.mBackColor, 0.1f), 1, true, 0);
    else
        ctlListbox::FillGradientRect(*dc_, r.left, r.top, r.right - 1, r.bottom - 1, 1,
                                     ctlListbox::ShiftColor(l_.mBackColor, 0.2f), l_.mBackColor);
    // The outline goes over the fill, so this call has to follow it. A corner size of 0 keeps the
    // corners square.
    listpaint::DrawRoundRect(*dc_, r.left, r.top, r.right - 1, r.bottom - 1, l_.mBorderColor, 1, false, 0);
    listpaint::DrawTextEffect(*dc_, title, r, kChromeFormat, l_.mForeColor, l_.mTextEffectColor, l_.mTextEffect,
                              l_.mFont);
}

void ListPainter::EmptyListText() {
    const std::string& text = l_.mDefaultText;
    if (text.empty() || l_.ListCount() != 0) return;
    const double tw = TextWidth(text), th = TextHeight(text);
    const draw::Rect box{Rd(width_ / 2.0 - tw / 2), Rd(height_ / 2.0 - th / 2), Rd(width_ / 2.0 + tw / 2),
                         Rd(height_ / 2.0 + th / 2)};
    // Not the fore colour itself but the nearer extreme: white for a light one, black for a dark
    // one. The effect colour passed below has no influence because effect 0 draws no copies.
    const std::uint32_t colour = IsLight(l_.mForeColor) ? 0xFFFFFFu : 0u;
    listpaint::DrawTextEffect(*dc_, text, box, kChromeFormat, colour, 0xFFFFFF, 0, l_.mFont);
}

void ListPainter::TipBox() {
    const std::string& text = l_.mListTipText;
    if (text.empty() || !l_.mShowListTip) return;
    // The box starts one pixel above the tip strip, and that pixel carries the dividing line. With
    // a height of 200 and a tip of 20, visible_ is 180 and the line is at 179.
    const std::int32_t y0 = Rd(visible_ - 1);
    const std::int32_t style = l_.mStyle;
    // Three ways to cover what lies beneath: opaque, fading in from alpha 180 to 255, or an even
    // 230. The colour is the back colour in each, so just the opacity differs.
    if (style == 0 || style == 16 || style == 18)
        listpaint::DrawRoundRect(*dc_, 0, y0, width_, height_, l_.mBackColor, 1, true, 0);
    else if (style == 25 || style == 26)
        listpaint::FillGradientPath(*dc_, 0, static_cast<float>(y0), static_cast<float>(width_),
                                    static_cast<float>(height_), l_.mBackColor, l_.mBackColor, 180, 255,
                                    s_->gdipStarted);
    else
        listpaint::FillGradientPath(*dc_, 0, static_cast<float>(y0), static_cast<float>(width_),
                                    static_cast<float>(height_), l_.mBackColor, l_.mBackColor, 230, 230,
                                    s_->gdipStarted);
    listpaint::DrawLine(*dc_, 0, y0, width_, y0, l_.mBorderColor, 1);
    const double tw = TextWidth(text), th = TextHeight(text);
    const double middle = height_ - tip_ / 2.0;
    const draw::Rect box{Rd(width_ / 2.0 - tw / 2), Rd(middle - th / 2), Rd(width_ / 2.0 + tw / 2),
                         Rd(middle + th / 2)};
    listpaint::DrawTextEffect(*dc_, text, box, kChromeFormat, l_.mForeColor, 0xFFFFFF, 0, l_.mFont);
}

// constituentsMade_ is tested before the scroll bar is asked for its handle, and the handle has to
// be a living window before its style is read.
bool ListPainter::SystemBarShown() const {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys && l_.constituentsMade_ && sys->IsWindow(l_.ctlScrollbar1.hWnd()) &&
           sys->HasVisibleStyle(l_.ctlScrollbar1.hWnd());
}

void ListPainter::ScrollThumb() {
    if (SystemBarShown() || reserve_ <= 0) return;
    const bool over = l_.mHoverZone == 1;
    const float f = over && l_.stripPressed_ ? 0.2f : 0.15f;
    // The shift is negative on a light back colour and positive on any other, so the thumb stands
    // out from both. It is stronger while the strip is pressed with the pointer over it.
    const std::uint32_t colour = ctlListbox::ShiftColor(l_.mBackColor, IsLight(l_.mBackColor) ? -f : f);
    // Skipped for a see-through list, where the fill would hide the container's background already
    // drawn there.
    if (!l_.mTransparentBack)
        ctlListbox::FillGradientRect(*dc_, Rd(width_ - reserve_), inset_, width_ - inset_, Rd(visible_) - inset_, 0,
                                     l_.mBackColor, l_.mBackColor);
    const double travel =
        l_.mScrollLimit > 0 ? (visible_ - l_.thumbLength_ - b2_) * l_.mScrollOffset / l_.mScrollLimit : 0.0;
    // Under the pointer the thumb is at least 9 pixels wide: a strip of 6 grows to 9, reaching
    // leftwards over the rows.
    const std::int32_t w = over ? std::max(9, reserve_) : reserve_;
    draw::Rect r{Rd(static_cast<double>(width_) - w + 1), Rd(travel + b2_), Rd(width_ - b2_),
                 Rd(travel + l_.thumbLength_)};
    // The control keeps the rectangle as drawn, including the extra width under the pointer. It is
    // not updated when this method returns early.
    l_.thumbRect_ = r;
    listpaint::DrawGradient(*dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, 270, colour, colour,
                            l_.mUseGDIPlus && s_->gdipStarted);
}

void ListPainter::FocusBar() {
    const std::int32_t right = Rd(width_ - reserve_ - 1.0);
    const std::int32_t bottom = Rd(visible_ - 1);
    draw::Rect r;
    // A bar two pixels thick along the left, right, top or bottom edge, in that order. With width
    // 200 and a strip of 10, style 2 covers 187 to 189, clear of the scroll strip. Other styles
    // draw no bar.
    switch (l_.mFocusStyle) {
        case 1: r = {0, 0, 2, bottom}; break;
        case 2: r = {Rd(width_ - reserve_ - 3.0), 0, right, bottom}; break;
        case 3: r = {0, 0, right, 2}; break;
        case 4: r = {0, Rd(visible_ - 3), right, bottom}; break;
        default: return;
    }
    listpaint::DrawRoundRect(*dc_, r.left, r.top, r.right, r.bottom, l_.mFocusColor, 1, true, 0);
}

void ListPainter::Border() {
    if (!l_.mShowBorder) return;
    draw::Rect r{0, 0, width_, height_};
    // Indexed by border style minus one, so the order of the entries fixes what styles 1 to 4 look
    // like.
    static constexpr unsigned kEdges[] = {draw::edge::Bump, draw::edge::Etched, draw::edge::Raised,
                                          draw::edge::Sunken};
    const std::int32_t style = l_.mBorderStyle;
    if (style >= 1 && style <= 4) {
        dc_->DrawEdge(r, kEdges[style - 1], draw::edge::Rect);
    } else if (style == 0) {
        const std::uint32_t c = l_.mBorderColor;
        // The four lines run clockwise, each starting where the one before ended. A line leaves
        // out its end pixel, so the next start fills the corner; turning one line round would open
        // a gap.
        listpaint::DrawLine(*dc_, r.left, r.top, r.right - 1, r.top, c, 1);
        listpaint::DrawLine(*dc_, r.right - 1, r.top, r.right - 1, r.bottom - 1, c, 1);
        listpaint::DrawLine(*dc_, r.right - 1, r.bottom - 1, r.left, r.bottom - 1, c, 1);
        listpaint::DrawLine(*dc_, r.left, r.bottom - 1, r.left, r.top, c, 1);
    }
}

void ListPainter::Transparency() {
    // A blend over the finished picture. DrawChangedRows refuses this setting because it keeps old
    // pixels, which have been blended once already.
    if (l_.mTransparent != 0) BlendParentBackground(l_, *dc_, l_.mTransparent);
}

}  // namespace vyx::controls
