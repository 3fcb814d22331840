// Whether the load ends on the quick-select page.
#pragma once

#include <string>

namespace vyx::mainwindow {

// No command line, a variant that offers the page (segment, main,
// tailored), and ShowTip "是" or the settings just reset.
bool QuickSelectWanted(const std::string& commandText, int productVariant, const std::string& showTip,
                       bool settingsWereReset);

}  // namespace vyx::mainwindow
