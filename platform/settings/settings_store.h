// The program's registry: typed values under key paths, one text file per
// hive in the configuration folder. Every write rewrites the file atomically
// (temp file, fsync, rename), so a crash leaves either the old or the new file.
// Nothing is cached across a change of the file: each read checks the file's
// identity, so a value written by another instance is seen at the next read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/settings_document.h"

namespace vyx::platform::settings {

enum class Hive { CurrentUser, LocalMachine };

// $VYX_CONFIG_HOME, else $XDG_CONFIG_HOME/vyx, else ~/.config/vyx (no trailing "/").
std::string ConfigFolder();
// CurrentUser: <config folder>/user.settings. LocalMachine: with
// VYX_CONFIG_HOME set <config folder>/machine.settings, else
// /etc/vyx/machine.settings.
std::string HiveFilePath(Hive hive);

std::optional<StoredValue> ReadValue(Hive hive, std::string_view keyPath, std::string_view name);
// False when nothing was changed (LocalMachine is read-only, unstorable key,
// file-system failure); the file is then as it was.
bool WriteValue(Hive hive, std::string_view keyPath, std::string_view name, const StoredValue& value);
bool DeleteKey(Hive hive, std::string_view keyPath);
bool DeleteValue(Hive hive, std::string_view keyPath, std::string_view name);

// The desktop wallpaper ("Control Panel\Desktop", "Wallpaper") is answered by
// the desktop's own setting where one can be read. Without VYX_CONFIG_HOME the
// default source asks GNOME's picture-uri; with it (tests) the file answers.
using WallpaperSource = std::function<std::optional<std::string>()>;
void SetWallpaperSource(WallpaperSource source);  // empty: the default source
std::optional<std::string> ReadGnomeWallpaper();

}  // namespace vyx::platform::settings
