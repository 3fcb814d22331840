/*
 * Sizes and styles a page's list control as a read-only list, from the caller's twips and the
 * interface font size.
 */
#include "panels/info/page_list.h"

#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {

void PlacePageList(controls::ctlListbox& list, MainWindowView& view, int extraTwips, int titleTwips, int bottom) {
    const float ty = platform::ui::TwipsPerPixelY(), tx = platform::ui::TwipsPerPixelX();
    list.MovePixels(30, 30, view.ClientWidth() - 60, view.ClientHeight() - bottom);
    // Twips become pixels here: at 15 twips per pixel, font size 9 and 150 extra twips give (270 +
    // 150) / 15 = 28.
    const int item = vb::CLng((ty * 2 * modMain::Program().UiFontSize + extraTwips) / ty);
    list.SetItemHeight(item);
    list.SetExpandItemHeight(item);
    list.SetTitleStyle(2);
    list.SetTitleWidth(vb::CLng(titleTwips / tx));
    list.SetEditable(false);
    list.SetLocked(true);
    list.SetDefaultNullListText("");
}

}  // namespace vyx::panels::info
