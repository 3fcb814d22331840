// The settings rows onto a ctlListbox: each SettingRow becomes one AddItem
// with the row's fields and the list's defaults for every other parameter.
#pragma once

#include "controls/list/ctl_listbox.h"
#include "panels/settings/settings_list.h"

namespace modCore {

// The parameters of the list's AddItem for a row.
vyx::controls::AddItemArgs AddItemArgsOf(const SettingRow& row);

class ListboxRowSink : public SettingsRowSink {
public:
    explicit ListboxRowSink(vyx::controls::ctlListbox& list) : list_(list) {}
    void SetRefresh(bool on) override { list_.SetRefresh(on); }
    void Clear() override { list_.Clear(); }
    void AddRow(const SettingRow& row) override { list_.AddItem(AddItemArgsOf(row)); }
    void SetTextOfKey(std::string_view key, const std::string& text) override {
        list_.SetListFromKey(std::string(key), text);
    }

private:
    vyx::controls::ctlListbox& list_;
};

}  // namespace modCore
