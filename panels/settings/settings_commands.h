// Three commands that move settings or tasks in bulk: the reset of the
// format-dependent settings when another output format is chosen, the
// import of a preset file, and the task-list save and load of the File menu.
#pragma once

#include <string>
#include <string_view>

#include "panels/main_window_view.h"

namespace modCore {

// Puts the basic video and audio settings back to the defaults of the output
// format on the button (asking first when `ShowMSG`). Nothing during the
// window's load, nothing for a picture format.
void ResetSetting(vyx::panels::MainWindowView& view, bool ShowMSG);

// The command-line options of a preset file's key=value lines, joined by
// blanks: "key=value" gives "-key value" (the value as written), a line
// without "=" stands with its "-" turned into "+". Empty lines and lines
// beginning with "#", ";" or "/" are skipped, and a leading byte-order mark
// is dropped. "" for a missing, unreadable, binary or comment-only file.
std::string FFPresetToOptions(const std::string& presetFile);
// The same for a file's bytes (read by the ANSI rule).
std::string PresetBytesToOptions(std::string_view bytes);
inline constexpr std::size_t kMaxPresetBytes = std::size_t(1) << 20;

// A dropped preset file: its options wait in PendingPresetText and the
// Preset page opens; a file without options opens nothing.
void ImportPresetFile(vyx::panels::MainWindowView& view, const std::string& path);

// The File menu's task list: 0 save (asking before it replaces a file),
// 1 load (appended after the tasks in the list); other indexes nothing.
void mnuTask_Click(vyx::panels::MainWindowView& view, int index);

}  // namespace modCore
