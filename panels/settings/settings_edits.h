// What happens after a row of the settings page changes: the value is saved
// at once under the row's key and the live keys act on the running window;
// the command rows create or remove the shortcuts and zero crop or pad.
// The handlers run only while the panel shows the settings page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "panels/main_window_view.h"
#include "panels/settings/settings_row_spec.h"

namespace modCore {

inline constexpr int kSettingsPage = 6;

// One live key: the default its value is read back with (an empty literal
// with ReadBack false: not read) and what it does.
struct LiveKey {
    std::string_view Key;
    bool ReadBack;
    rows::TextRef Default;
    void (*Effect)(vyx::panels::MainWindowView& view, const std::string& value, std::int32_t row);
};
// Every live key, in the order they are compared.
std::span<const LiveKey> LiveKeys();

// The live key's effect with the value as stored now (the default when the
// store has none or could not take it). False for a key that is not live.
bool ApplyLiveKey(vyx::panels::MainWindowView& view, std::string_view key, std::int32_t row);

// ctlListbox5's ValueChange: saves the row's text under its key (rows with
// an empty key are not saved) and applies a live key.
void SettingsValueChange(vyx::panels::MainWindowView& view, std::int32_t index);
// ctlListbox5's MouseUp: runs the command of the selected row when the click
// is outside the caption column.
void SettingsMouseUp(vyx::panels::MainWindowView& view, int button, int shift, float x, float y,
                     std::int32_t index);
// ctlListbox5's MouseMove: the hand pointer over the shortcut rows.
void SettingsMouseMove(vyx::panels::MainWindowView& view, int button, int shift, float x, float y,
                       std::int32_t index);

// The shortcut of the folder (16 desktop, 9 SendTo): removed when a file or
// link of its name is there, else created for the program. A folder of that
// name is never removed. The box reports only what really happened; the
// rows are re-captioned from the disk either way.
void ToggleShortcut(vyx::panels::MainWindowView& view, std::int32_t folderId);

// The thumbnails of the task list made again after CheckMediaInfo was
// switched on, after asking.
void RefreshTaskThumbnails(vyx::panels::MainWindowView& view);

// ImageTransEffects' number for the shown word: its position in the
// transition list minus 2 ("随机平移" -2, "渐变" 1); an unknown word -2.
std::int32_t ImageTransitionNumber(std::string_view word);
// StatusRefreshInterval's milliseconds: the number rounded half to even;
// no number, 0 or a negative number give 0 (a timer that never fires).
std::int32_t RefreshIntervalOf(std::string_view text);

}  // namespace modCore
