// User profiles: thirty conversion settings saved as one XML file in the
// Profiles folder, listed in the Profiles menu and loaded back into the
// settings store after asking.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panels/main_window_view.h"
#include "panels/settings/format_defaults.h"

namespace modCore {

// The Profiles folder with a trailing "/": beside the program when that
// folder can be written, else in the user's data folder.
std::string ProfilesFolder();

// The local time the proposed names carry; tests install a fixed one
// (empty: the system clock).
void SetProfileClock(std::function<std::tm()> clock);
// "UserProfile, YYYY-MM-DD, HH-MM-SS.xml".
std::string ProposedProfileName(const std::tm& when);

// The thirty profile keys in file order.
std::span<const std::string_view> ProfileKeys();

// The whole profile text: header, one item per key with its stored value
// (or the default; OutputMode is always `outputMode`), closing lines; CR LF
// after every line.
std::string BuildProfileText(const std::string& outputMode, const FormatDefaults& defaults);

// The profile keys and values of a profile's bytes, in document order, or
// no value when the bytes are no profile of the variant `generator`: not
// XML, too big, not UTF-8, another generator, or any item without title or
// parameters. Keys that are not profile keys are left out.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadProfileItems(std::string_view bytes,
                                                                                std::string_view generator);
inline constexpr std::size_t kMaxProfileBytes = std::size_t(1) << 20;

// The user-settings menu: 0 save through the save dialog, 1 load through the
// open dialog; other indexes do nothing.
void mnuCustSetting_Click(vyx::panels::MainWindowView& view, int index);
// Saves a profile to `path` and rebuilds the menu; the boxes report it.
bool SaveUserProfile(vyx::panels::MainWindowView& view, const std::string& path);
// Reads the profile and, after asking, writes its values into the store.
// A bad file writes nothing and says so.
void LoadUserProfile(vyx::panels::MainWindowView& view, const std::string& path);

// The Profiles menu's items: every "*.xml" below the folder, sub-folders
// included, captioned with the name without folder and extension.
std::vector<vyx::panels::ProfileMenuEntry> ProfileMenuEntries(const std::string& folder);
// Rebuilds the menu and remembers its items.
void LoadProfileMenu(vyx::panels::MainWindowView& view);
// A Profiles menu item (1 to n): loads its file when it is still there.
void mnuConfiguration_Click(vyx::panels::MainWindowView& view, int index);

}  // namespace modCore
