/*
 * Builds two choice pages of the information panel, one for further output formats and one for
 * optical drives. Each page places the shared list box, fills it from a row builder and then sets
 * a confirm and a cancel button. The row builders touch no window, so rows can be made from plain
 * data alone.
 */
#include "panels/info/choice_pages.h"

#include "app/catalogue/ui_text.h"
#include "app/format_descriptions.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/page_list.h"
#include "platform/files/drives.h"
#include "platform/runtime/vb.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

// The command word of the first button differs from page to page, while the second always sends
// "cancel".
void TwoButtons(InfoPanel& panel, MainWindowView& view, const std::string& ok, const std::string& word,
                const std::string& cancel) {
    panel.SetButton(0, ok, word);
    panel.SetButton(1, cancel, "cancel");
    panel.SetButtonCount(2);
    const int left = 30, width = view.ClientWidth() - 60;
    // Sets the pair flush right with a gap of 6. For a client width of 600 the first button starts
    // at 30 + 540 - 360 - 6 = 204 and ends at 384; the second runs from 390 to 570.
    for (int i = 0; i < 2; ++i)
        panel.MoveButton(i, left + width - (2 - i) * 180 - (1 - i) * 6, view.ClientHeight() + 25, 180, 25);
}

}  // namespace

std::vector<controls::AddItemArgs> MoreFormatRows(std::string_view list) {
    std::vector<controls::AddItemArgs> rows;
    // An empty list gives no rows, whereas an empty entry inside a list, as in "mp4||avi", gives a
    // row of its own.
    if (list.empty()) return rows;
    for (std::string e : vb::Split(list, "|")) {
        // The replacement word also becomes the row's key, the same text RunTaskList compares with
        // to clear the output mode.
        if (e.empty()) e = UiText(UiTextId::Unspecified);
        controls::AddItemArgs r;
        r.ListKey = e;
        r.Text = modMain::GetFormatDescription(e);
        r.Title = e;
        r.PBMax = 100;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<controls::AddItemArgs> DiscRows(const std::vector<std::string>& drives,
                                            std::optional<std::string> (*label)(const std::string&)) {
    std::vector<controls::AddItemArgs> rows;
    for (const std::string& d : drives) {
        controls::AddItemArgs r;
        r.Text = d;
        // The label reader may be null, and a drive may have no label; both leave the drive's name
        // alone. "D:" with the label "MOVIE" reads "D: MOVIE", and a label of blanks only is
        // dropped.
        const std::optional<std::string> l = label ? label(d) : std::nullopt;
        if (l && !vb::Trim(*l).empty()) r.Text += " " + *l;
        r.TextComment = UiText(UiTextId::OpticalDrive);
        r.ShowTextComment = true;
        r.PBMax = 100;
        rows.push_back(std::move(r));
    }
    return rows;
}

void MoreFormatsPage(InfoPanel& panel, MainWindowView& view) {
    // Without the list box the page still gets its buttons, so it can be left.
    if (controls::ctlListbox* list = view.Listbox(4)) {
        PlacePageList(*list, view, 300, 1500);
        for (const auto& r : MoreFormatRows(modMain::Program().MoreFormatList)) list->AddItem(r);
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    TwoButtons(panel, view, UiText(UiTextId::Ok), "chooseformat", UiText(UiTextId::Exit));
}

void DiscPage(InfoPanel& panel, MainWindowView& view) {
    if (controls::ctlListbox* list = view.Listbox(4)) {
        PlacePageList(*list, view, 450, 0);
        for (const auto& r : DiscRows(platform::files::OpticalDrives(), &platform::files::ReadIsoVolumeLabel))
            list->AddItem(r);
        // Refreshing is turned on and the list shown only after the last row is in, so it appears
        // already filled.
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    TwoButtons(panel, view, UiText(UiTextId::Ok), "dvdchoose", UiText(UiTextId::Cancel));
}

}  // namespace vyx::panels::info
