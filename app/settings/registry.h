// Settings access for the whole program: every setting is one text value under
// the settings key path (HKEY_CURRENT_USER); a few platform values are read
// from HKEY_LOCAL_MACHINE. With a settings file the value lives in that INI
// file instead, in the section named by the key path. Nothing is cached and no
// routine reports a failure: a read that fails gives the caller's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modRegistry {

inline constexpr std::int32_t HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t HKEY_LOCAL_MACHINE = static_cast<std::int32_t>(0x80000002u);

// "Software\Tellarin\<settings name, blanks as _>\Settings".
std::string BuildSettingsKeyPath(std::string_view settingsName);

// The stored text, cut before its first NUL; `defaultValue` when the value is
// missing or not a text value. An empty stored text reads as "".
std::string GetSetting(std::int32_t hive, std::string_view keyPath, std::string_view name,
                       std::string_view defaultValue, std::string_view settingsFile = {});
// Stores the text as it is (UTF-8, nothing lost).
void SaveSetting(std::int32_t hive, std::string_view keyPath, std::string_view name, std::string_view value,
                 std::string_view settingsFile = {});
// Removes the key with all its values (with a settings file: the section).
void DeleteSetting(std::int32_t hive, std::string_view keyPath, std::string_view settingsFile = {});

}  // namespace modRegistry
