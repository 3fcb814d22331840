// The tooltips of the main window's lists: each list's ToolTipText shown by
// a tip window that watches the list, made again when the text changes and
// gone while the text is empty.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/tooltip_window.h"
#include "platform/ui/user_control.h"

namespace vyx::mainwindow {

class ListTooltips {
public:
    // Follows the control's ToolTipText.
    void Sync(const platform::ui::UserControl& control);
    // The tip watching `tool`; null when it has none.
    const platform::ui::TooltipWindow* TipOf(platform::ui::Hwnd tool) const;

private:
    struct Tip {
        std::string text;
        std::unique_ptr<platform::ui::TooltipWindow> window;
    };
    std::map<platform::ui::Hwnd, Tip> tips_;
};

}  // namespace vyx::mainwindow
