// One row of the redraw, its steps in their fixed order: colours and
// background, then (clipped to the row) separator or group header, title
// column, check box and text rectangle, command box, tag labels and comment,
// colour swatch, main text and expander, progress bar.
#include <algorithm>

#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"

namespace vyx::controls {

namespace draw = platform::draw;

// Keeps a row's drawings inside its own box; the command box's frame may
// sit on the line above (the grid line of the row before).
using listpaint::ClipScope;

bool ListPainter::DrawsAboveItsBox(const Row& r) const {
    return r.item->ItemMode == item_mode::Command || l_.mStyle == 24;
}

void ListPainter::PaintRow(Row& r) {
    r.rowColor = RowColor(r);
    if (HasOwnBackground(r)) {
        HoverBands(r);
        StyleBackground(r);
        FocusRectangle(r);
    }
    TextColors(r);
    rowTextColor_ = r.textColor;

    const auto bottom = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(r.T) + r.H, height_));
    const draw::Rect box{0, r.T, width_ - reserve_, bottom};
    {
        const ClipScope clip(*dc_, box);
        if (SeparatorOrHeader(r)) return;
        TitleColumn(r);
        SegmentationLine(r);
        CheckBox(r);
        TextRectangle(r);
    }
    if (r.item->ItemMode == item_mode::Command) {
        const ClipScope clip(*dc_, draw::Rect{0, r.T - 1, width_ - reserve_, bottom});
        CommandBox(r);
    }
    const ClipScope clip(*dc_, box);
    double room[3] = {0, 0, 0};
    TagLabels(r, room);
    CommentLine(r);
    if (r.item->ItemMode == item_mode::Colour) ColorSwatch(r);
    MainText(r, room);
    ExpanderBox(r);
    ProgressBar(r);
}

}  // namespace vyx::controls
