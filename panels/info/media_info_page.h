// The media-information page (5): one row for the engine's current file and
// one per line of its stream description; a right click on a video or audio
// row makes that stream the selected task's "-map" choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/list/list_item.h"
#include "panels/info/info_panel.h"

namespace vyx::controls {
class ctlListbox;
}

namespace vyx::panels::info {

// The rows of the left list: "filepath" first, then one per non-empty stream
// line (a text without CR LF is one line, kept whole). Lines are used as
// given; the first of "Video:", "Audio:", "Subtitle:" found (case as
// written) gives the key mediainfo1..3, none of them mediainfo4.
std::vector<controls::AddItemArgs> MediaInfoRows(std::string_view filename, std::string_view streamInfo);
// The key a stream line gets.
std::string StreamRowKey(std::string_view line);
// Streams of a kind ("Video:" / "Audio:") among the description's lines.
int StreamCountOf(std::string_view streamInfo, std::string_view kindWord);
// True for one digit, a point, one digit ("0.1").
bool IsSimpleStreamNumber(std::string_view n);

// The tags a stream choice writes on a task: kind 1 video (tag 1), 2 audio
// (tag 2). The text is empty unless the source is a video file.
struct StreamChoiceTags {
    std::string Text;
    std::string Comment;
};
StreamChoiceTags StreamChoiceFor(int kind, std::string_view number, std::string_view sourcePath);
// Writes the choice on the selected row of the task list (no row: nothing).
void ApplyStreamChoice(controls::ctlListbox& tasks, int kind, std::string_view number, std::int32_t color);

void MediaInfoPage(InfoPanel& panel, MainWindowView& view);

// Shows a popup menu: its items and per-item disabled (and grayed) flags;
// gives the chosen index, -1 when dismissed.
using PopupChooser = std::function<int(const std::vector<std::string>& items, const std::vector<bool>& disabled)>;
// A button release on the left list while page 5 is open: only the right
// button (2) acts, by the row's key.
void MediaInfoListMouseUp(MainWindowView& view, int button, int index, const PopupChooser& choose);

}  // namespace vyx::panels::info
