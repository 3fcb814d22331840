// The left list of a page as the list pages lay it out, read-only.
#pragma once

#include "panels/main_window_view.h"

namespace vyx::controls {
class ctlListbox;
}

namespace vyx::panels::info {

// 30 pixels in from the left, top and right of the client area and `bottom`
// above its bottom; rows as high as two lines of the interface font plus
// extraTwips, titles titleTwips wide; not editable, locked, no empty text.
void PlacePageList(controls::ctlListbox& list, MainWindowView& view, int extraTwips, int titleTwips,
                   int bottom = 132);

}  // namespace vyx::panels::info
