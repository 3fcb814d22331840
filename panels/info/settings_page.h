// The settings window page (6): the offered settings groups in the left
// list, the rows of one group (edited in place) in the right list; and the
// left list's release router by page and mouse button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/info/info_panel.h"
#include "panels/info/media_info_page.h"

namespace vyx::panels::info {

struct SettingsGroupChoice {
    std::string Caption;  // the row's key
    std::int32_t Group = 0;
    bool operator==(const SettingsGroupChoice&) const = default;
};
// Every group caption with its code, in list order.
const std::vector<SettingsGroupChoice>& SettingsGroupTable();
// The groups offered for a variant, the ShowSetting value, AviSynth and the
// preview player's visibility, in list order.
std::vector<SettingsGroupChoice> OfferedSettingsGroups(std::int32_t variant, const std::string& showSetting,
                                                       bool aviSynth, bool playerVisible);

// Rebuilds the left list for page 6 (other pages: nothing here).
void FillSettingsGroupList(MainWindowView& view);
// The group list of page 4 (the profile groups) or 6 (the settings groups);
// any other page changes nothing.
void FillInfoGroupList(MainWindowView& view, int page);
void SettingsPage(InfoPanel& panel, MainWindowView& view);

// Where a release on the left list goes.
enum class ReleaseRoute { None, Links, ProfileChoice, ProfileBack, MediaRows, SettingsGroup };
ReleaseRoute RouteOfRelease(int page, int button);
// The left list's MouseUp: an empty key (or no row) does nothing on every
// page; the others go by the route.
void InfoListMouseUp(MainWindowView& view, int button, int index, const PopupChooser& choose);

}  // namespace vyx::panels::info
