// The rows of a settings group, computed without a window: what the settings
// list shows for the group under the running variant and the settings as
// stored at this moment. Building only reads; nothing is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/parameter_value_lists.h"
#include "app/program_state.h"
#include "panels/settings/settings_row.h"

namespace modCore {

// What the rows depend on besides the settings store.
struct SettingsContext {
    const modMain::ProgramState* State = nullptr;       // variant, switches, name, processors, key path
    const modMain::ParameterValueLists* Lists = nullptr;
    std::function<std::int32_t()> CurrentYear;                // empty: the local date's year
    std::function<bool(std::int32_t folderId)> ShortcutPresent;  // empty: the shortcut file on disk
    std::string SettingsFile;                                 // GetSetting's file argument
};

// Program(), ParameterLists(), the local clock and the files on disk.
SettingsContext ProgramSettingsContext();

// Whether the shortcut in that folder (16 desktop, 9 SendTo) is there, by the
// context's probe.
bool ShortcutPresent(const SettingsContext& context, std::int32_t folderId);

// The screenshot sheet's footer while none was stored: a notice naming the
// year in four digits and the sheet's title. The settings row, the sheet made
// by the screenshot button and the engine of a run all use it.
std::string ScreenshotFooterText(std::int32_t year);
std::string ScreenshotFooterText();  // the local date's year

// True for the numbers that select a group (0 to 13 and 99).
bool IsSettingsGroup(std::int32_t group);
// The group's caption, "" for a number that is no group.
std::string SettingsGroupCaption(std::int32_t group);

// The rows in the order the list shows them; none for a number that is no
// group. Each value is read from the store when its row's turn comes and is
// shown exactly as stored; a value that is missing or not text gives the
// row's default.
std::vector<SettingRow> BuildSettingsRows(std::int32_t group, const SettingsContext& context);
// The same rows handed over one by one, each as soon as its value is read (a
// list fills while it reads). `add` may not throw across.
void ForEachSettingsRow(std::int32_t group, const SettingsContext& context,
                        const std::function<void(const SettingRow&)>& add);

}  // namespace modCore
