// The settings pages' reads and writes of the store and their message boxes:
// every box is titled with the display name and centred over the main window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/msgbox_ex.h"
#include "app/program_state.h"
#include "app/settings/registry.h"

namespace modCore::dialogs {

inline constexpr std::int32_t kOkInfo = 64;
inline constexpr std::int32_t kOkError = 16;
inline constexpr std::int32_t kYesNoQuestion = 4 + 32;
inline constexpr std::int32_t kSecondDefault = 256;
inline constexpr std::int32_t kYes = 6;

inline std::string Stored(std::string_view key, std::string_view fallback) {
    return modRegistry::GetSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, fallback);
}
inline void Store(std::string_view key, std::string_view value) {
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, modMain::Program().SettingsKeyPath, key, value);
}

inline std::int32_t Box(const std::string& prompt, std::int32_t style) {
    return modMsgBoxEx::MsgBoxEx(prompt, style, modMain::Program().DisplayName, -1, -1, 0);
}
inline void Inform(const std::string& prompt) { Box(prompt, kOkInfo); }
inline void Fail(const std::string& prompt) { Box(prompt, kOkError); }
// Yes or No; `noByDefault` makes No the default button.
inline bool AskYes(const std::string& prompt, bool noByDefault) {
    return Box(prompt, kYesNoQuestion + (noByDefault ? kSecondDefault : 0)) == kYes;
}

}  // namespace modCore::dialogs
