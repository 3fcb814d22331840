// The main window's side list: a few quick settings rows, or the quick-start
// wizard of the variant. Computed first as a record of the list's properties
// and rows, then applied to the list, so the choice is testable apart from
// any window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/list/list_item.h"
#include "panels/main_window_view.h"
#include "panels/settings/settings_builder.h"

namespace vyx::controls {
class ctlListbox;
}

namespace modCore {

// A property that is empty keeps the value the list had.
struct QuickPanelRecord {
    bool Wizard = true;
    bool ShowSystemScrollBar = false;
    bool ScrollEffect = false;
    bool ShowEffect = false;
    bool ShowGridLine = true;
    bool ShowHighlight = false;
    std::optional<bool> ShowListTip;
    std::int32_t ItemHeight = 0;
    std::int32_t ExpandItemHeight = 0;
    std::int32_t ListTipBoxHeight = 0;
    std::int32_t TitleStyle = 0;
    std::optional<std::int32_t> TitleWidth;
    bool Editable = false;
    std::optional<bool> Locked;
    std::optional<std::string> DefaultNullListText;
    std::optional<std::int32_t> Padding;
    std::optional<std::string> ListTitle;
    std::optional<std::string> ListTipText;
    std::vector<vyx::controls::AddItemArgs> Rows;
};

struct QuickPanelInputs {
    std::string OutputFormatCaption;  // the output-format button's caption
    float TwipsPerPixelX = 15;
    float TwipsPerPixelY = 15;
};

// Reads ShowSetting, ShowSystemScrollBar and the quick rows' values from the
// store, the variant and ShowSystemEffect from the context's state.
QuickPanelRecord ComputeQuickPanel(const SettingsContext& context, const QuickPanelInputs& inputs);

// Clears the list, sets the record's properties and adds its rows with
// drawing off; drawing comes back on only when `loadOver` (the load draws
// the list itself later).
void ApplyQuickPanel(vyx::controls::ctlListbox& list, const QuickPanelRecord& record, bool loadOver);

// The side list of the window rebuilt for the program's state.
void BuildQuickPanel(vyx::panels::MainWindowView& view);

}  // namespace modCore
