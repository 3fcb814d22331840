/*
 * Works out where a shortcut file lives, whether it is there, and what its command row says.
 * Presence is tested on the path that ShortcutFilePath builds, and an empty path stands for no
 * usable shortcut.
 */
#include "panels/settings/shortcut_files.h"

#include "app/catalogue/ui_text.h"
#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/system_routines.h"
#include "panels/settings/settings_row_spec.h"

namespace modCore {

using modLanguage::UiText;
using modLanguage::UiTextId;

std::string ShortcutFilePathIn(std::string_view folder, std::string_view displayName) {
    if (folder.empty()) return {};  // never a file at the root
    if (displayName.empty() || displayName == "." || displayName == ".." ||
        displayName.find('/') != std::string_view::npos || displayName.find('\0') != std::string_view::npos)
        return {};
    // Folder "/home/u/Desktop" and name "Tool" give "/home/u/Desktop/Tool.desktop".
    return modMain::cPath(folder) + std::string(displayName) + ".desktop";
}

std::string ShortcutFilePath(std::int32_t folderId, std::string_view displayName) {
    if (folderId != DesktopFolderId && folderId != SendToFolderId) return {};
    return ShortcutFilePathIn(modMain::GetSpecialFolder(0, folderId), displayName);
}

bool ShortcutFilePresent(std::int32_t folderId, std::string_view displayName) {
    const std::string path = ShortcutFilePath(folderId, displayName);
    // The empty path is ruled out first, so the disk is not asked about it.
    return !path.empty() && modMain::FileExists(path);
}

std::string ShortcutRowText(std::int32_t folderId, bool present) {
    if (folderId == DesktopFolderId)
        return UiText(present ? UiTextId::RemoveDesktopShortcut : UiTextId::CreateDesktopShortcut);
    return UiText(present ? UiTextId::RemoveSendToShortcut : UiTextId::AddSendToShortcut);
}

std::string_view ShortcutRowKey(std::int32_t folderId) {
    // The key is looked up in the row table by its default source, so it is spelled there only. An
    // id other than the desktop's is taken as SendTo.
    const auto wanted = folderId == DesktopFolderId ? rows::DefaultFrom::DesktopShortcut : rows::DefaultFrom::SendToShortcut;
    for (const rows::RowSpec& spec : rows::RowSpecs())
        if (spec.DefaultSource == wanted) return spec.Key;
    return {};
}

}  // namespace modCore
