/*
 * Turns what the painter is about to draw from into a record that can be compared with the one of
 * the kept picture. DrawnFrom fills the frame from the list and the painter, then copies the drawn
 * rows in order; RowsChangedAlone compares two such records position by position. It relies on
 * equal frames, since only then does the same position mean the same list row in both.
 */
#include "controls/list/paint/list_painted_from.h"

#include <algorithm>

#include "controls/list/paint/list_painter.h"
#include "platform/draw/draw_switches.h"

namespace vyx::controls {

namespace draw = platform::draw;

// The row table expands into the initialiser list, so a field added there is copied and compared
// without a change here.
ListDrawnRow::ListDrawnRow(const ListItem& item)
    : Value(item.Value)
#define VYX_ITEM_FIELD(type, row, arg, init) , row(item.row)
#define VYX_ITEM_IMAGE(type, row, arg) , row(item.row)
#define VYX_ITEM_ARG(type, arg, init)
#include "controls/list/list_item_fields.inc"
#undef VYX_ITEM_FIELD
#undef VYX_ITEM_IMAGE
#undef VYX_ITEM_ARG
{
}

std::optional<std::vector<std::int32_t>> RowsChangedAlone(const ListPaintedFrom& before, const ListPaintedFrom& now) {
    if (!(before.frame == now.frame) || before.rows.size() != now.rows.size()) return std::nullopt;
    std::vector<std::int32_t> changed;
    for (std::size_t k = 0; k < now.rows.size(); ++k) {
        const ListDrawnRow& was = before.rows[k];
        const ListDrawnRow& is = now.rows[k];
        if (was == is) continue;
        // Tested before the drawn-rows check, so a new mode in the extra row after the last drawn
        // one also forces a whole redraw.
        if (was.ItemMode != is.ItemMode) return std::nullopt;
        // The row after the drawn ones shows nothing of itself.
        if (k < static_cast<std::size_t>(now.frame.drawnRows))
            changed.push_back(now.frame.firstRow + static_cast<std::int32_t>(k));
    }
    // Also reached when only the extra row differs in something other than its mode.
    if (changed.empty()) return std::nullopt;
    return changed;
}

ListPaintedFrom ListPainter::DrawnFrom() const {
    ListPaintedFrom p;
    ListPaintedFrom::Frame& f = p.frame;
#define VYX_LIST_PROP(type, name, key, ctor, load, setter) f.look.name = l_.m##name;
#include "controls/list/list_properties.inc"
#undef VYX_LIST_PROP
    f.width = width_;
    f.height = height_;
    f.count = l_.ListCount();
    f.listIndex = l_.mListIndex;
    f.scrollOffset = l_.mScrollOffset;
    f.scrollLimit = l_.mScrollLimit;
    f.tip = tip_;
    f.strip = reserve_;
    f.thumbLength = l_.thumbLength_;
    f.hoverZone = l_.mHoverZone;
    f.hot = hot_;
    f.state = state_;
    f.stripPressed = l_.stripPressed_;
    f.scrolling = l_.tmrTimer.Enabled();
    f.systemBar = SystemBarShown();
    f.gdipUnavailable = draw::GdiPlusUnavailable();
    f.fontsMissing = draw::FontsMissing();
    f.visualStylesOff = draw::VisualStylesOff();
    const RowSpan drawn = DrawnRows();
    f.firstRow = drawn.first;
    f.drawnRows = drawn.last - drawn.first + 1;
    // One row more than drawn, if the list has it: rows 3 to 7 of 10 give drawnRows 5 and six
    // records, of 8 only five.
    const std::int32_t end = f.drawnRows > 0 ? std::min(drawn.last + 1, l_.ListCount() - 1) : drawn.last;
    for (std::int32_t i = drawn.first; i <= end; ++i)
        if (const ListItem* item = Item(i)) p.rows.emplace_back(*item);
    return p;
}

}  // namespace vyx::controls
