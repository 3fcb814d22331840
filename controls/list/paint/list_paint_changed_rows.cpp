// A redraw of the rows whose own fields alone changed since the kept picture:
// their boxes are cleared as a new back buffer starts, then the rows that draw
// into them and the chrome are drawn again through that clip. Whatever reads
// more than the rows draws whole: a fade (it blends the canvas), the
// container's picture under the list, and the pointer's hover and press
// states (their bands and boxes reach into the rows around).
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"

namespace vyx::controls {

namespace draw = platform::draw;

bool ListPainter::DrawChangedRows(const ListPaintedFrom& before, const ListPaintedFrom& now) {
    if (!s_->dc || !s_->bitmap || s_->dc->Width() != width_ || s_->dc->Height() != height_) return false;
    if (FadesIn() || state_ != 0 || l_.mTransparent != 0 || l_.mTransparentBack) return false;
    const std::optional<std::vector<std::int32_t>> rows = RowsChangedAlone(before, now);
    if (!rows) return false;
    const draw::Rect control{0, 0, width_, height_};
    draw::Region area;
    for (const std::int32_t i : *rows) {
        const std::int32_t top = RowTop(i);
        const draw::Rect box = draw::Rect{0, top, width_, top + l_.mItemHeight}.Intersect(control);
        if (!box.IsEmpty()) area = area.United(draw::Region::FromRect(box));
    }
    if (area.IsEmpty()) return false;
    dc_ = s_->dc.get();
    const listpaint::ClipScope clip(*dc_, area);
    ClearToBack(area);
    Background();
    RowLoop(&area);
    Chrome(false);
    l_.redraw_.rows = *rows;
    ++l_.redraw_.partial;
    return true;
}

void ListPainter::ClearToBack(const draw::Region& area) {
    // Every byte zero, as in a new bitmap, then the back colour over it.
    s_->bitmap->Clear(area.Rects());
    FillBack();
}

}  // namespace vyx::controls
