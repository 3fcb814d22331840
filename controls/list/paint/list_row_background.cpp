// A row's colour, its own background (hover shadow bands, the Style's band
// recipe or the visual style, the focus rectangle) and its text colours.
#include <algorithm>

#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "controls/list/paint/list_style_bands.h"
#include "platform/draw/visual_styles.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
using listpaint::IsLight;

namespace {

constexpr std::uint32_t kGrayText = 0x80000011u;

using listpaint::Rd;

}  // namespace

// The first match wins: an item's own BackColor (-1 means none) beats the selection colour, and a
// group header never takes the selection colour.
std::uint32_t ListPainter::RowColor(const Row& r) const {
    const ListItem& it = *r.item;
    const bool header = it.ItemMode == item_mode::GroupHeader;
    if (it.BackColor != -1) return static_cast<std::uint32_t>(it.BackColor);
    if (l_.mShowHighlight && r.index == l_.mListIndex && !header) return l_.mItemColorPressed;
    if (header && !l_.mTransparentBack) return ctlListbox::ShiftColor(l_.mBackColor, -0.035f);
    return l_.mBackColor;
}

// Decides whether PaintRow runs HoverBands, StyleBackground and FocusRectangle at all, so a row
// failing this gets no focus rectangle either. Its conditions mirror the cases of RowColor, plus
// the hot row, which keeps its base colour but still needs a background.
bool ListPainter::HasOwnBackground(const Row& r) const {
    const ListItem& it = *r.item;
    const bool header = it.ItemMode == item_mode::GroupHeader;
    return (r.index == hot_ && l_.mShowHighlight && !header) || it.BackColor != -1 ||
           (l_.mShowHighlight && r.index == l_.mListIndex && !header) || (header && !l_.mTransparentBack);
}

void ListPainter::HoverBands(const Row& r) {
    if (!(state_ > 1 && l_.mShowItemHoverShadow && l_.mShowHighlight && r.index == hot_ &&
          r.item->ItemMode != item_mode::GroupHeader))
        return;
    // Judged on the untranslated colour, so a row in a system colour counts as dark and gets a
    // white shadow.
    const std::uint32_t shadow = IsLight(r.rowColor) ? 0x000000u : 0xFFFFFFu;
    const std::int32_t w = width_ - reserve_;
    const std::uint32_t back = draw::TranslateColor(l_.mBackColor);
    // Both bands reach past the row, and PaintRow has set no row clip yet: with T 40 and H 20 they
    // cover 37 to 49 and 49 to 61. StyleBackground must follow, as it paints over their inner
    // parts. The first drawn row has no upper band.
    if (!r.firstDrawn) l_.DrawGradient(*dc_, 0, r.T - 3, w, 13, 270, back, shadow);
    if (!(r.lastDrawn && RowsOverflowForLines()))
        l_.DrawGradient(*dc_, 0, static_cast<std::int32_t>(static_cast<std::int64_t>(r.T) + r.H - 11), w, 13, 270,
                        shadow, back);
}

void ListPainter::StyleBackground(const Row& r) {
    const std::int64_t T = r.T, H = r.H;
    const std::int32_t W = width_ - reserve_;
    // Style 24 bypasses the band recipe. The part starts one pixel above the row, and a header's
    // also runs under the scroll strip.
    if (l_.mStyle == 24) {
        // The visual style's plain part; nothing when visual styles are off.
        const bool header = r.item->ItemMode == item_mode::GroupHeader;
        const draw::ThemeHandle theme = draw::OpenThemeData(l_.hWnd(), header ? "Header" : "Button");
        if (!theme) return;
        const draw::Rect rc{0, r.T - 1, header ? width_ : W, static_cast<std::int32_t>(T + H - 1)};
        draw::DrawThemeBackground(theme, *dc_, 1, 1, rc, &rc);
        draw::CloseThemeData(theme);
        return;
    }
    const auto end = [&](const listpaint::BandEnd& e) -> std::uint32_t {
        switch (e.kind) {
            case listpaint::BandEnd::Back: return draw::TranslateColor(l_.mBackColor);
            case listpaint::BandEnd::Row: return draw::TranslateColor(r.rowColor);
            default: return ctlListbox::ShiftColor(r.rowColor, e.shift);
        }
    };
    for (const listpaint::Band& b : listpaint::StyleBands(l_.mStyle)) {
        const listpaint::BandBox box = listpaint::PlaceBand(b, T, H, width_, reserve_);
        // A low row or narrow list can leave a band without any area; it is skipped. The others
        // are drawn in recipe order, so a later band covers an earlier one where they overlap.
        if (box.height < 1 || box.width < 1) continue;
        l_.DrawGradient(*dc_, box.x, box.y, box.width, box.height, 270, end(b.from), end(b.to));
    }
}

void ListPainter::FocusRectangle(const Row& r) {
    if (!l_.mShowFocus || r.index != l_.mListIndex) return;
    // The title column counts only with a title style set: width 60 with the segmentation line
    // gives 62, without a title style 2.
    const std::int32_t left = (l_.mTitleStyle > 0 ? l_.mTitleWidth : 0) + (l_.mShowSegmentationLine ? 2 : 1);
    dc_->DrawFocusRect(draw::Rect{left, r.T, Rd(static_cast<double>(width_) - reserve_ - 1),
                                  static_cast<std::int32_t>(static_cast<std::int64_t>(r.T) + r.H - 2)});
}

// Sets the colours the later steps of the row read, so it runs before them; PaintRow also keeps
// textColor for use after the row loop. List and item must both be enabled, otherwise text, mark
// and outline share one grey.
void ListPainter::TextColors(Row& r) const {
    const ListItem& it = *r.item;
    if (l_.mEnabled && it.ItemEnabled) {
        if (it.ForeColor != -1)
            r.textColor = static_cast<std::uint32_t>(it.ForeColor);
        else
            r.textColor = r.index == l_.mListIndex && !l_.mEditable ? l_.mForeColorSelected : l_.mForeColor;
        // Light text is shifted down and dark text up, the outline further than the mark.
        const bool light = IsLight(r.textColor);
        r.markColor = ctlListbox::ShiftColor(r.textColor, light ? -0.15f : 0.15f);
        r.outlineColor = ctlListbox::ShiftColor(r.textColor, light ? -0.25f : 0.25f);
        if (it.ItemMode == item_mode::Colour) r.swatchColor = ctlListbox::TextToColor(it.Text);
    } else {
        r.textColor = r.markColor = r.outlineColor = kGrayText;
        r.swatchColor = 0xC0C0C0;
    }
    r.swatchFrame = 0x404040;
}

}  // namespace vyx::controls
