// The redraw frame: GDI+ for the redraw, the back buffer and its background
// (or the kept one, when only some rows changed), the rows drawn and the grid
// line that closes each row.
#include <algorithm>
#include <utility>

#include "controls/common/parent_blend.h"
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/draw/gdip/gdip_types.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;
namespace ui = platform::ui;

// Can be called again at no cost: the flag guards against a second shutdown with the same token.
void ListPaintState::StopGdiPlus() {
    if (!gdipStarted) return;
    gdip::Shutdown(gdipToken);
    gdipToken = 0;
    gdipStarted = false;
}

ListPainter::ListPainter(ctlListbox& list, float state, std::int32_t hotIndex, bool fade)
    : l_(list), state_(state), hot_(hotIndex), fade_(fade) {
    // The back buffer belongs to the control and outlives a single painter, which is what makes a
    // redraw of changed rows possible. s_ holds a share of its own, so the state lasts as long as
    // this painter.
    if (!l_.backBuffer_) l_.backBuffer_ = std::make_shared<ListPaintState>();
    s_ = l_.backBuffer_;
}

// May return null, and callers test for it. GridLineFor relies on that when it asks for the row
// after the last one.
const ListItem* ListPainter::Item(std::int32_t index) const { return l_.Row(index); }

// Layout values come first, since every later step reads them. Then either the changed rows are
// redrawn in the kept buffer or a new buffer is built and filled from background to chrome. Both
// ways record what was drawn before they show it.
void ListPainter::Paint() {
    StartGdiPlus();
    tip_ = l_.mTipHeight;
    reserve_ = l_.stripWidth_;
    inset_ = l_.mShowBorder ? 1 : 0;
    b2_ = 2 * inset_;
    segmentAllowance_ = l_.mShowSegmentationLine ? 2 : 0;
    width_ = l_.ScaleWidth();
    height_ = l_.ScaleHeight();
    visible_ = static_cast<double>(height_) - tip_;
    ListPaintedFrom now = DrawnFrom();
    // Until this redraw has drawn, the kept picture stands for nothing.
    const std::optional<ListPaintedFrom> before = std::exchange(s_->drawnFrom, std::nullopt);
    // before is already taken out of the shared state, so if drawing throws on the way, the next
    // redraw finds no record and draws whole.
    if (before && DrawChangedRows(*before, now)) {
        s_->drawnFrom = std::move(now);
        Show(true);
        return;
    }
    if (!BuildBuffer()) {
        // Nothing to draw on (a control without area): nothing to show.
        l_.fadeAlpha_ = 255;
        // This path ends without Show, so the GDI+ session opened above is closed here.
        s_->StopGdiPlus();
        return;
    }
    const bool emptyPicture = Background();
    if (!emptyPicture) RowLoop();
    Chrome(emptyPicture);
    // Recorded before the pump that showing runs: a redraw from there records its own.
    s_->drawnFrom = std::move(now);
    Show();
}

void ListPainter::StartGdiPlus() {
    // A session that is already running is kept; starting another would overwrite the token needed
    // to close it. If startup fails the flag stays false and the gradient helpers take their other
    // route.
    if (!l_.mUseGDIPlus || s_->gdipStarted) return;
    std::uintptr_t token = 0;
    s_->gdipStarted = gdip::Startup(token) == gdip::Status::Ok;
    s_->gdipToken = s_->gdipStarted ? token : 0;
}

bool ListPainter::BuildBuffer() {
    // The context goes before the bitmap selected into it, and the row layouts go too because they
    // describe the old picture. A failure below leaves both pointers empty, which DrawChangedRows
    // tests before it trusts the kept buffer.
    s_->dc.reset();
    s_->bitmap.reset();
    s_->rows.clear();
    dc_ = nullptr;
    if (width_ <= 0 || height_ <= 0) return false;
    draw::DibPtr bitmap = draw::DeviceContext::CreateCompatibleBitmap(width_, height_);
    if (!bitmap) return false;
    auto dc = std::make_unique<draw::DeviceContext>();
    dc->SelectBitmap(bitmap);
    // Handed over only when both objects exist, so the shared state never holds one without the
    // other. dc_ merely borrows the context.
    s_->bitmap = std::move(bitmap);
    s_->dc = std::move(dc);
    dc_ = s_->dc.get();
    FillBack();
    // TextWidth and TextHeight measure in the control's font.
    dc_->SelectFont(l_.mFont.ToFont());
    l_.UserControl::SetBackColor(ui::PixelFromColorRef(draw::TranslateColor(l_.mBackColor)));
    return true;
}

void ListPainter::FillBack() {
    // Fills the full control area, but ClearToBack calls it under a clip, where only the changed
    // boxes are touched.
    dc_->SelectBrush(draw::Brush::Solid(l_.mBackColor));
    dc_->PatBlt(0, 0, width_, height_, draw::rop::PatCopy);
}

// Returns true when the default picture takes the place of the rows. A see-through background
// comes first, so the picture is not used with it.
bool ListPainter::Background() {
    bool emptyPicture = false;
    if (l_.mTransparentBack) {
        BlendParentBackground(l_, *dc_, 255);
    } else if (l_.mDefaultImage && l_.ListCount() == 0) {
        l_.RenderThumb(*dc_, l_.mDefaultImage, 0, 0, width_, height_ - tip_);
        emptyPicture = true;
    }
    dc_->SetStretchBltMode(draw::stretch_mode::Halftone);
    return emptyPicture;
}

ListPainter::RowSpan ListPainter::DrawnRows() const {
    const std::int32_t count = l_.ListCount();
    const std::int32_t h = l_.mItemHeight;
    if (count <= 0 || h <= 0) return {};
    const std::int32_t first = l_.mScrollOffset / h;
    // One row more than fits, for the part of a row showing at the bottom. With 100 rows of height
    // 20, offset 50 and 200 usable pixels the first is 2 and the last 2 + 10 + 1 = 13. The sum is
    // 64-bit and capped at the last row.
    const std::int64_t last = std::min<std::int64_t>(count - 1, static_cast<std::int64_t>(first) + (height_ - tip_) / h + 1);
    return {first, static_cast<std::int32_t>(last)};
}

std::int32_t ListPainter::RowTop(std::int64_t index) const {
    // Row 5 at height 20, inset 1 and offset 50 starts at 51; row 2 starts at -9, partly above the
    // view. The 64-bit index keeps the product from overflowing.
    return static_cast<std::int32_t>(index * l_.mItemHeight + inset_ - l_.mScrollOffset);
}

// Without a region every drawn row is painted and its layout appended. With one, rows that miss
// the region are skipped and the others replace their kept layout, so no index is stored twice.
void ListPainter::RowLoop(const draw::Region* only) {
    const RowSpan drawn = DrawnRows();
    for (std::int64_t at = drawn.first; at <= drawn.last; ++at) {
        const auto i = static_cast<std::int32_t>(at);
        const ListItem* item = Item(i);
        if (!item) continue;
        Row r;
        r.index = i;
        r.item = item;
        r.H = l_.mItemHeight;
        r.T = RowTop(i);
        r.progressReserve = item->ShowProgressBar ? l_.mProgressBarHeight : 0;
        r.firstDrawn = i == drawn.first;
        r.lastDrawn = i == drawn.last;
        if (only) {
            // A row draws into its own box and, for some, the line above it.
            const std::int32_t above = DrawsAboveItsBox(r) ? 1 : 0;
            if (!only->IntersectsRect(draw::Rect{0, r.T - above, width_, r.T + r.H})) continue;
            PaintRow(r);
            const auto kept = std::find_if(s_->rows.begin(), s_->rows.end(),
                                           [&](const ListRowLayout& k) { return k.index == i; });
            if (kept != s_->rows.end()) *kept = r;
        } else {
            PaintRow(r);
            s_->rows.push_back(r);
        }
        // After the row, because the line lies on the last pixel row of its box and would be
        // painted over otherwise.
        DrawGridLine(i, r.lastDrawn);
    }
}

bool ListPainter::RowsOverflowForLines() const {
    // With a height of 202 and no tip, 10 rows of 20 fit exactly (200 is not less than 200), while
    // 11 overflow.
    return static_cast<std::int64_t>(height_) - tip_ - 2 <
           static_cast<std::int64_t>(l_.ListCount()) * l_.mItemHeight;
}

// The first matching rule wins, so the order matters. The style 25 and 26 exceptions have to come
// before the highlight rule, which would remove the same lines.
ListPainter::GridLine ListPainter::GridLineFor(std::int32_t index, bool lastDrawn) const {
    const ListItem* row = Item(index);
    if (!row || !l_.mShowGridLine) return GridLine::None;
    if (lastDrawn && RowsOverflowForLines()) return GridLine::None;
    const bool groupHeader = row->ItemMode == item_mode::GroupHeader;
    if (index == hot_ && state_ > 1 && l_.mShowItemHoverShadow && l_.mShowHighlight && !groupHeader)
        return GridLine::None;
    const std::int32_t selected = l_.mListIndex;
    if (l_.mStyle == 25 && index + 1 == selected) return GridLine::Padded;
    if (l_.mStyle == 26 && index == selected) return GridLine::Padded;
    if (groupHeader) return l_.mShowItemPressShadow ? GridLine::None : GridLine::Full;
    // A row's line lies at its bottom, so the highlight is bordered by the selected row's line and
    // by that of the row above; both go.
    if (l_.mShowHighlight && (index == selected || index + 1 == selected)) return GridLine::None;
    if (const ListItem* next = Item(index + 1); next && next->ItemMode == item_mode::GroupHeader)
        return GridLine::None;
    if (index == selected && l_.mShowItemPressShadow) return GridLine::None;
    return GridLine::Padded;
}

void ListPainter::DrawGridLine(std::int32_t index, bool lastDrawn) {
    const GridLine kind = GridLineFor(index, lastDrawn);
    if (kind == GridLine::None) return;
    const std::int64_t top = static_cast<std::int64_t>(index) * l_.mItemHeight + inset_;
    // The last pixel row of the box: row 5 at height 20, inset 1 and offset 50 covers 51 to 70,
    // and the line is at 70.
    const auto y = static_cast<std::int32_t>(top + l_.mItemHeight - l_.mScrollOffset - 1);
    const std::int32_t right = width_ - reserve_;
    if (kind == GridLine::Full)
        listpaint::DrawLine(*dc_, 0, y, right, y, l_.mGridLineColor, 1);
    else
        listpaint::DrawLine(*dc_, l_.mGridLinePadding, y, right - l_.mGridLinePadding, y, l_.mGridLineColor, 1);
}

double ListPainter::TextWidth(std::string_view text) const { return dc_->MeasureText(text).first; }

// Both measurements use the font selected in dc_, so BuildBuffer has to select the control's font
// before any text is measured.
double ListPainter::TextHeight(std::string_view text) const {
    // A text without line breaks is one line of the font: no layout needed.
    const bool breaks = text.find_first_of("\r\n") != std::string_view::npos ||
                        text.find("\xE2\x80\xA8") != std::string_view::npos ||
                        text.find("\xE2\x80\xA9") != std::string_view::npos;
    if (!breaks) return dc_->GetTextMetrics().height;
    return dc_->MeasureText(text).second;
}

}  // namespace vyx::controls
