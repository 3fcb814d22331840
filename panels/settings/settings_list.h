// Filling the settings list of the settings page with the rows of a group,
// and re-captioning its two shortcut rows. The list is reached through a row
// sink, so the builder stays apart from the list control; the main window
// installs a ListboxRowSink over its settings list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "panels/settings/settings_builder.h"
#include "panels/settings/settings_row.h"

namespace modCore {

// What the builder does with a list. Calls may re-enter the builder (a list
// raising its value-change event inside SetTextOfKey): implementations hold
// nothing across them.
class SettingsRowSink {
public:
    virtual ~SettingsRowSink() = default;
    virtual void SetRefresh(bool on) = 0;
    virtual void Clear() = 0;
    virtual void AddRow(const SettingRow& row) = 0;
    // The text of the first row with this key; nothing when no row has it.
    virtual void SetTextOfKey(std::string_view key, const std::string& text) = 0;
};

// The settings page's list (nullptr: none yet, the builders then only record the group).
void SetSettingsListSink(SettingsRowSink* sink);
SettingsRowSink* SettingsListSink();

// Sets Program().CurrentSettingsGroup, then fills the list with drawing off:
// Refresh False, Clear, one AddRow per row, Refresh True (always attempted).
void BuildSettingsList(std::int32_t group);
void BuildSettingsList(std::int32_t group, SettingsRowSink& sink, const SettingsContext& context);

// Sets the captions of the two shortcut rows by the files on disk; a list
// showing another group has no such rows and stays as it is.
void RefreshShortcutItems();
void RefreshShortcutItems(SettingsRowSink& sink, const SettingsContext& context);

}  // namespace modCore
