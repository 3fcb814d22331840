// The program's shortcuts on the desktop and in the SendTo folder: where each
// lives and the caption of its command row. The rows, the refresh of their
// captions and the create/remove command all take the path from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modCore {

inline constexpr std::int32_t DesktopFolderId = 16;  // the user's desktop folder
inline constexpr std::int32_t SendToFolderId = 9;    // $XDG_DATA_HOME/applications

// "<folder>/<display name>.desktop", the entry CreateShortcutFile writes for
// the ".lnk" name. "" when the folder is unknown or the name could leave it
// (empty, "/", "." or ".."): such a shortcut counts as absent and nothing is
// tested, made or removed outside the folder.
std::string ShortcutFilePath(std::int32_t folderId, std::string_view displayName);
// The same for a folder already looked up ("" stays "").
std::string ShortcutFilePathIn(std::string_view folder, std::string_view displayName);

// A file or a folder of that name counts as present.
bool ShortcutFilePresent(std::int32_t folderId, std::string_view displayName);

// "移除桌面快捷方式" / "在桌面创建快捷方式" for the desktop, "移除发送到菜单快捷方式" /
// "增加快捷方式到发送到菜单" for SendTo.
std::string ShortcutRowText(std::int32_t folderId, bool present);

// The command key of the folder's row ("CreateShortcut1" desktop, "CreateShortcut2" SendTo).
std::string_view ShortcutRowKey(std::int32_t folderId);

}  // namespace modCore
