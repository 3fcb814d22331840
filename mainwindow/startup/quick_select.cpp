/*
 * Answers from its arguments alone: a non-empty command line or another variant refuses whatever
 * the rest says, and a settings reset makes the value of ShowTip irrelevant.
 */
#include "mainwindow/startup/quick_select.h"

#include "app/product_variant.h"

namespace vyx::mainwindow {

bool QuickSelectWanted(const std::string& commandText, int productVariant, const std::string& showTip,
                       bool settingsWereReset) {
    const bool variant = productVariant == modMain::SegmentVariant || productVariant == modMain::MainVariant ||
                         productVariant == modMain::TailoredVariant;
    return commandText.empty() && variant && (showTip == "是" || settingsWereReset);
}

}  // namespace vyx::mainwindow
