// The two one-choice pages: more formats (7) lists the extended output
// formats with their descriptions; the optical-disc page (8) lists the
// optical drives, each with its medium's label when it has one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/list/list_item.h"
#include "panels/info/info_panel.h"

namespace vyx::panels::info {

// One row per "|" entry of the list, an empty entry as "不指定".
std::vector<controls::AddItemArgs> MoreFormatRows(std::string_view moreFormatList);
// One row per drive: its device path, then a blank and the label unless the
// drive has no medium or only a label of blanks.
std::vector<controls::AddItemArgs> DiscRows(const std::vector<std::string>& drives,
                                            std::optional<std::string> (*label)(const std::string&));

void MoreFormatsPage(InfoPanel& panel, MainWindowView& view);
void DiscPage(InfoPanel& panel, MainWindowView& view);

}  // namespace vyx::panels::info
