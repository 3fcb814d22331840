// The finished-file list page (12): the run's outputs that still exist, with
// a transfer folder and a copy button coloured by whether the ticked files
// fit there; or, when the run made nothing, a problem row and advice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/list/list_item.h"
#include "panels/info/info_panel.h"

namespace vyx::panels::info {

inline constexpr const char* kTransferFolderKey = "TransferFilesPath";

// One row per output whose file exists (folders and missing paths skipped).
std::vector<controls::AddItemArgs> FinishedFileRows(const std::vector<std::string>& outputs);
// The problem and advice rows of a run that made no file.
std::vector<controls::AddItemArgs> NoOutputRows(std::int32_t variant, bool avsEnabled, const std::string& outputMode);

// The copy button's colours for a check's answer: back colour, theme colour.
struct CopyButtonColours {
    std::int32_t Back = 0, Theme = 0;
};
CopyButtonColours CopyButtonColoursFor(bool fits);
// Ticked files of the left list fit strictly into the free space of the
// folder; an empty or missing folder has no free space.
bool TransferFits(std::uint64_t total, const std::string& folder);

// Sums the ticked, existing files of the left list, recolours the copy
// button (3) and answers whether they fit into the folder button's folder.
bool CheckTransferSpace(InfoPanel& panel, MainWindowView& view);

void FinishedFilesPage(InfoPanel& panel, MainWindowView& view);

// The left list's item set changed: on page 12 the space is checked again.
void FinishedListItemChange(InfoPanel& panel, MainWindowView& view);
// A page button's caption was set: the folder button stores its folder.
void PageButtonValueChange(InfoPanel& panel, int index);

}  // namespace vyx::panels::info
