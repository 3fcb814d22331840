// The conversion log page (11): the progress and error lines of the outside
// tool's console text. The line test and the row form are shared with the
// console handler that appends rows while a run goes on.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "controls/list/list_item.h"
#include "panels/info/info_panel.h"

namespace vyx::panels::info {

// A piece of console text (between two CR LF) that, trimmed of spaces, begins
// with "frame=" or "error " in any letter case. Pieces may hold lone CRs.
bool IsLogLine(std::string_view piece);
// "YYYY-MM-DD, HH-MM-SS" of a local time.
std::string LogRowTitle(const std::tm& when);
// The row of a log line: the trimmed piece (a cut UTF-8 sequence at its end
// made valid), titled with the listing time.
controls::AddItemArgs LogRowOf(std::string_view piece, const std::string& title);
// The rows of a console text: its CR LF pieces that are log lines, in order
// (a text without CR LF is one piece).
std::vector<controls::AddItemArgs> LogRows(std::string_view console, const std::string& title);
// The title for rows listed now.
std::string LogRowTitleNow();

void LogPage(InfoPanel& panel, MainWindowView& view);

}  // namespace vyx::panels::info
