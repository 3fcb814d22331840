// The user's special folders: XDG user folders (~/.config/user-dirs.dirs),
// XDG base folders, and the Windows special-folder numbers callers ask for.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::platform::system {

enum class SpecialFolder {
    Home, Desktop, Documents, Downloads, Music, Pictures, Videos, Templates,
    SendTo,        // where "open with" entries live: $XDG_DATA_HOME/applications
    Programs,      // the same folder, as the start-menu programs folder
    Startup,       // $XDG_CONFIG_HOME/autostart
    AppData,       // $XDG_CONFIG_HOME
    LocalAppData,  // $XDG_DATA_HOME
    Fonts,         // $XDG_DATA_HOME/fonts
};

// The Windows special-folder number (CSIDL: 16 desktop folder, 9 SendTo,
// 14 videos, ...) as one of ours; no value for numbers without a counterpart.
std::optional<SpecialFolder> SpecialFolderFromNumber(int csidl);

// Parses the text of user-dirs.dirs: XDG_<NAME>_DIR="$HOME/..." or an
// absolute path, shell-quoted. Keys are the <NAME> parts ("DESKTOP", ...).
std::map<std::string, std::string> ParseUserDirs(std::string_view text, std::string_view home);

// The folder's path without trailing "/" (not created when missing). User
// folders missing from user-dirs.dirs fall back to $HOME/<English name>.
// Empty when no home folder is known.
std::string SpecialFolderPath(SpecialFolder folder);

std::string HomeFolder();        // $HOME, else the password entry
std::string ConfigHome();        // $XDG_CONFIG_HOME or ~/.config
std::string DataHome();          // $XDG_DATA_HOME or ~/.local/share

}  // namespace vyx::platform::system
