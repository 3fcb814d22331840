/*
 * Turns the outside tool's console text into list rows and lays out the page that shows them. The
 * text is cut at CR LF, each piece is tested, and the accepted ones become rows sharing one title,
 * so the title tells when the rows were listed, not when the tool wrote them. The page fills the
 * left list this way only while the engine is idle.
 */
#include "panels/info/log_page.h"

#include <cstdio>

#include "app/catalogue/ui_text.h"
#include "app/program_state.h"
#include "controls/list/ctl_listbox.h"
#include "panels/info/page_list.h"
#include "platform/runtime/vb.h"
#include "platform/text/codec.h"
#include "platform/ui/scale.h"

namespace vyx::panels::info {

using modLanguage::UiText;
using modLanguage::UiTextId;

// Both words are six characters long, so one cut of six serves both tests. Trimming comes first,
// so a bare "error " loses its space, becomes "error" and is refused.
bool IsLogLine(std::string_view piece) {
    const std::string t = vb::Trim(piece);
    if (t.empty()) return false;
    const std::string head = vb::LCase(vb::Left(t, 6));
    return head == "frame=" || head == "error ";
}

std::string LogRowTitle(const std::tm& w) {
    char buf[40];
    // std::tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 prints as
    // 2024-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d, %02d-%02d-%02d", w.tm_year + 1900, w.tm_mon + 1, w.tm_mday,
                  w.tm_hour, w.tm_min, w.tm_sec);
    return buf;
}

std::string LogRowTitleNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LogRowTitle(local);
}

controls::AddItemArgs LogRowOf(std::string_view piece, const std::string& title) {
    controls::AddItemArgs r;
    // A chunk boundary may cut a character; the list keeps only valid text.
    r.Text = platform::text::SanitizeUtf8(vb::Trim(piece));
    r.Title = title;
    r.PBMax = 100;
    return r;
}

std::vector<controls::AddItemArgs> LogRows(std::string_view console, const std::string& title) {
    std::vector<controls::AddItemArgs> rows;
    if (vb::Trim(console).empty()) return rows;
    const std::vector<std::string> pieces = console.find("\r\n") == std::string_view::npos
                                                ? std::vector<std::string>{std::string(console)}
                                                : vb::Split(console, "\r\n");
    for (const std::string& p : pieces)
        if (IsLogLine(p)) rows.push_back(LogRowOf(p, title));
    return rows;
}

void LogPage(InfoPanel& panel, MainWindowView& view) {
    const int w = view.ClientWidth(), h = view.ClientHeight();
    const int listLeft = 30, listWidth = w - 60;
    if (controls::ctlListbox* list = view.Listbox(4)) {
        PlacePageList(*list, view, 180, 2400);
        if (!view.EngineProcessing()) {
            const auto rows = LogRows(view.ConsoleBuffer(), LogRowTitleNow());
            for (const controls::AddItemArgs& r : rows) list->AddItem(r);
            // The newest line is the last row, so that one is selected. With no rows there is
            // nothing to select.
            if (!rows.empty()) list->SetListIndex(list->ListCount() - 1);
        }
        list->SetRefresh(true);
        list->UserControl::SetVisible(true);
    }
    panel.SetButton(0, view.StartButtonCaption(), "cancelprocess");
    panel.SetButton(1, UiText(UiTextId::Copy), "copylog");
    panel.SetButton(2, UiText(UiTextId::Close), "cancel");
    panel.SetButtonCount(3);
    panel.MoveButton(0, listLeft, h + 25, 180, 25);
    // Placed back from the list's right edge: with w = 1000 that edge is 970, so the buttons start
    // at 604 and 790, each 180 wide with 6 between.
    for (int i = 1; i < 3; ++i)
        panel.MoveButton(i, listLeft + listWidth - (3 - i) * 180 - (2 - i) * 6, h + 25, 180, 25);
}

}  // namespace vyx::panels::info
