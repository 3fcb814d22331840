// The menu of ctlButton::PopupMenu: "|"-separated items ("-" a separator),
// item i with command i + 1, and per-item flag lists for the check mark,
// the disabled and the greyed state.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/menu.h"

namespace vyx::controls {

// nullptr when the menu would hold no entry with a text (blank items and
// separators only). Disabled and greyed entries are shown, greyed; blank
// items are shown but cannot be chosen.
platform::ui::MenuPtr BuildPopupMenu(const std::string& bItems, std::int32_t bDefault, const std::string& bChecked,
                                     const std::string& bDisabled, const std::string& bGrayed);

}  // namespace vyx::controls
