// Shortcuts to programs and files, kept as freedesktop ".desktop" files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace modMain {

// Writes a shortcut that runs `target` in `workingFolder`. A link path ending
// in ".lnk" is written as the same name with ".desktop", the form desktops
// show; its name is the file name without extension, its comment the
// description, its icon iconFile (the target when empty). Hotkey, window style
// and icon index have no counterpart and are not stored. False when the file
// cannot be written (the folder is missing).
bool CreateShortcutFile(std::string_view linkPath, std::string_view target, std::string_view workingFolder,
                        std::string_view hotkey, std::string_view description, std::int32_t windowStyle,
                        std::string_view iconFile, std::int16_t iconIndex);

// The program's own shortcut (the desktop's and the send-to menu's): as
// CreateShortcutFile, and it takes files: they are handed to the program as
// arguments, and the media and subtitle types the program reads are offered
// to it.
bool CreateProgramShortcut(std::string_view linkPath, std::string_view program, std::string_view workingFolder,
                           std::string_view description);

// What a shortcut points at (the program, or the file of a link entry); for a
// ".lnk" name that does not exist its ".desktop" twin is read. "" on failure.
std::string GetShortcutTarget(std::string_view linkPath);

}  // namespace modMain
