// The profiles page (4): the built-in profile groups and, after a group is
// chosen, its profiles in the left list; the chosen profile's settings (or,
// at opening, the current ones) as editable rows in the right list. The
// rows are stored only by the page's OK command.
#pragma once

#include <string>
#include <vector>

#include "app/parameter_value_lists.h"
#include "panels/info/info_panel.h"
#include "panels/settings/format_defaults.h"
#include "panels/settings/settings_row.h"

namespace vyx::panels::info {

struct ProfileGroupChoice {
    std::string Caption;  // the row's key
    int Index = 0;        // the value of a profile line's first field
    bool operator==(const ProfileGroupChoice&) const = default;
};
// The sixteen groups in list order (not the order of their indexes).
const std::vector<ProfileGroupChoice>& ProfileGroupTable();

// A listed profile: its line in the profile list (the row's key) and name.
struct ProfileEntry {
    int Line = 0;
    std::string Name;
    bool operator==(const ProfileEntry&) const = default;
};
// The profiles of a group in file order: lines 1 to the last but one whose
// first field is exactly the group's index; a line without a name is skipped.
std::vector<ProfileEntry> ProfilesOfGroup(const std::vector<std::string>& lines, int groupIndex);

// The fifteen rows the right list shows when the page opens: the stored
// values of the twelve settings, with their defaults.
std::vector<modCore::SettingRow> CurrentSettingsRows(const modMain::ParameterValueLists& lists);

// The rows of one profile line: empty fields take the format's defaults; a
// line too short for a row leaves that row out. The encoder rows are left
// out, with a warning, when the tool lacks the format's default encoder.
struct ProfileRows {
    std::vector<modCore::SettingRow> Rows;
    bool VideoCodecMissing = false;
    bool AudioCodecMissing = false;
};
ProfileRows ProfileSettingsRows(const std::string& line, const modCore::FormatDefaults& defaults,
                                const std::string& coreVideoCodecs, const std::string& coreAudioCodecs,
                                const modMain::ParameterValueLists& lists);

// Rebuilds the left list with the sixteen group rows.
void FillProfileGroupList(MainWindowView& view);
void ProfilesPage(InfoPanel& panel, MainWindowView& view);
// A left release on the selected row: a group lists its profiles, the back
// row returns to the groups, a profile fills the right list.
void ProfileListLeftRelease(InfoPanel& panel, MainWindowView& view, int index);

}  // namespace vyx::panels::info
