// The menus' rows that decide something: the after-run word of each item,
// the priority class of each item and the window capture's proposed name.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vyx::mainwindow {

// "无", "关机" … "打开" for items 0-9; "无" for any other.
std::string AfterRunWord(int index);
// The process priority class of items 0-5 (idle … real time); idle above.
std::int32_t PriorityClassOfItem(int index);
// "<name>.<major>.<minor>.Build.<revision>., UI, YYYY-MM-DD, HH-MM-SS.png".
std::string CaptureFileName(const std::string& displayName, const std::tm& when);

}  // namespace vyx::mainwindow
