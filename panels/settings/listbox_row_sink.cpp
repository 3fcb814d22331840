/*
 * Turns a settings row into the arguments of the list's AddItem, field by field; whatever is not
 * set here keeps the list's default.
 */
#include "panels/settings/listbox_row_sink.h"

namespace modCore {

vyx::controls::AddItemArgs AddItemArgsOf(const SettingRow& row) {
    vyx::controls::AddItemArgs a;
    a.ListKey = row.ListKey;
    a.Text = row.Text;
    a.Title = row.Title;
    a.ComboBoxItems = row.ComboBoxItems;
    a.ModeStyle = static_cast<std::int32_t>(row.ModeStyle);
    // An empty filter must not overwrite the default one.
    if (!row.SelectFileFilter.empty()) a.SelectFileFilter = row.SelectFileFilter;
    a.SelectFileClear = row.SelectFileClear;
    a.AddString = row.AddString;
    return a;
}

}  // namespace modCore
