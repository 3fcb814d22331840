/*
 * Routes each read, write and delete either to an INI file or to the settings store. A non-empty
 * settingsFile decides this first, and the hive is then ignored; otherwise HiveOf translates the
 * hive number for the store. Exceptions stop at the three public access routines, so a failed read
 * yields the default and a failed write or delete passes silently.
 */
#include "app/settings/registry.h"

#include <optional>

#include "platform/ini/profile_file.h"
#include "platform/settings/settings_store.h"

namespace modRegistry {
namespace {

namespace store = vyx::platform::settings;
namespace ini = vyx::platform::ini;

// A settings file is an INI file whose sections are the key paths. Values are
// read whole: a fixed read buffer would cut long texts.
std::string IniGetSetting(std::string_view keyPath, std::string_view name, std::string_view defaultValue,
                          std::string_view settingsFile) {
    return ini::ReadProfileString(std::string(settingsFile), keyPath, name, defaultValue);
}
void IniSaveSetting(std::string_view keyPath, std::string_view name, std::string_view value,
                    std::string_view settingsFile) {
    ini::WriteProfileString(std::string(settingsFile), keyPath, name, value);
}
void IniDeleteSection(std::string_view keyPath, std::string_view settingsFile) {
    const std::string path(settingsFile);
    auto doc = ini::LoadIniFile(path);
    // The file is written back only when it loaded and DeleteSection returned true; otherwise it
    // stays untouched.
    if (doc && doc->DeleteSection(keyPath)) ini::SaveIniFile(path, *doc);
}

std::optional<store::Hive> HiveOf(std::int32_t hive) {
    if (hive == HKEY_CURRENT_USER) return store::Hive::CurrentUser;
    if (hive == HKEY_LOCAL_MACHINE) return store::Hive::LocalMachine;
    return std::nullopt;
}

}  // namespace

std::string BuildSettingsKeyPath(std::string_view settingsName) {
    std::string name(settingsName);
    // Only the blank is replaced: "A B" becomes "A_B", while a backslash in the name would stay
    // and split the path further.
    for (char& c : name)
        if (c == ' ') c = '_';
    return "Software\\Tellarin\\" + name + "\\Settings";
}

std::string GetSetting(std::int32_t hive, std::string_view keyPath, std::string_view name,
                       std::string_view defaultValue, std::string_view settingsFile) {
    try {
        if (!settingsFile.empty()) return IniGetSetting(keyPath, name, defaultValue, settingsFile);
        auto h = HiveOf(hive);
        // An unknown hive number reads as the default; in the two routines below it makes the call
        // do nothing.
        if (!h) return std::string(defaultValue);
        auto value = store::ReadValue(*h, keyPath, name);
        if (!value || value->type != store::ValueType::String) return std::string(defaultValue);
        std::string text = std::move(value->data);
        // A std::string can hold NUL characters, so the cut is made by hand: "ab", NUL, "cd" reads
        // as "ab". Texts from an INI file return above and do not pass this step.
        if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        return text;
    } catch (...) {
        return std::string(defaultValue);
    }
}

void SaveSetting(std::int32_t hive, std::string_view keyPath, std::string_view name, std::string_view value,
                 std::string_view settingsFile) {
    try {
        if (!settingsFile.empty()) {
            IniSaveSetting(keyPath, name, value, settingsFile);
            return;
        }
        if (auto h = HiveOf(hive))
            store::WriteValue(*h, keyPath, name, store::StoredValue{store::ValueType::String, std::string(value)});
    } catch (...) {
    }
}

void DeleteSetting(std::int32_t hive, std::string_view keyPath, std::string_view settingsFile) {
    try {
        if (!settingsFile.empty()) {
            IniDeleteSection(keyPath, settingsFile);
            return;
        }
        if (auto h = HiveOf(hive)) store::DeleteKey(*h, keyPath);
    } catch (...) {
    }
}

}  // namespace modRegistry
