// PopupMenu: a menu of "|"-separated items with per-item flag lists, shown
// modally where the caller says; the chosen index comes back.
#include "controls/button/button_popup_menu.h"

#include "controls/button/ctl_button.h"
#include "platform/runtime/vb.h"
#include "platform/ui/menu.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

// A flag list is taken as given when it is one digit or holds a "|";
// anything else sets no flag.
std::string FlagList(const std::string& list, std::size_t items) {
    const bool digit = list.size() == 1 && list[0] >= '0' && list[0] <= '9';
    if (digit || list.find('|') != std::string::npos) return list;
    return std::string(items - 1, '|');
}

// Item i's flag. Several items: field i of the list (fields past the last
// one given carry no flag). One item: the whole list.
bool FlagOf(const std::string& list, std::size_t i, bool severalItems) {
    if (!severalItems) return vb::Val(list) > 0;
    std::vector<std::string> fields = vb::Split(list, "|");
    return i < fields.size() && vb::Val(fields[i]) > 0;
}

}  // namespace

platform::ui::MenuPtr BuildPopupMenu(const std::string& bItems, std::int32_t bDefault, const std::string& bChecked,
                                     const std::string& bDisabled, const std::string& bGrayed) {
    if (vb::Trim(bItems).empty()) return nullptr;
    std::vector<std::string> items = vb::Split(bItems, "|");
    for (auto& it : items) it = vb::Trim(it);
    const std::size_t n = items.size();
    const bool several = bItems.find('|') != std::string::npos;
    const std::string checked = FlagList(bChecked, n), disabled = FlagList(bDisabled, n),
                      grayed = FlagList(bGrayed, n);
    ui::MenuPtr menu = ui::Menu::Create();
    bool entries = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (items[i] == "-") {
            menu->AppendSeparator();
            continue;
        }
        ui::MenuItem& entry = menu->Append(items[i], static_cast<int>(i + 1));
        entry.checked = FlagOf(checked, i, several);
        entry.isDefault = static_cast<std::int64_t>(i) == bDefault;
        // Greyed replaces the disabled state; neither can be chosen.
        entry.enabled = !FlagOf(disabled, i, several) && !FlagOf(grayed, i, several) && !items[i].empty();
        entries = entries || !items[i].empty();
    }
    // A menu whose entries are all disabled or greyed still shows them;
    // one of separators and blanks alone shows nothing.
    return entries ? menu : nullptr;
}

std::int32_t ctlButton::PopupMenu(const std::string& bItems, std::int32_t bDefault, const std::string& bChecked,
                                  const std::string& bDisabled, const std::string& bGrayed, std::int32_t X,
                                  std::int32_t Y, std::int64_t bControlHwnd) {
    try {
        ui::MenuPtr menu = BuildPopupMenu(bItems, bDefault, bChecked, bDisabled, bGrayed);
        ui::WindowSystem* sys = ui::WindowSystem::Current();
        if (!menu || !sys) return -1;
        int x = X, y = Y;
        if (bControlHwnd == -1) {
            const ui::Point cursor = sys->CursorPos();
            if (X == -1) x = cursor.x;
            if (Y == -1) y = cursor.y;
        } else {
            // Just below that window, left-aligned with it.
            const ui::Rect r = sys->WindowRect(static_cast<Hwnd>(bControlHwnd));
            x = r.left;
            y = r.bottom;
        }
        const int command = ui::TrackPopupMenu(menu, ui::TPM_RETURNCMD | ui::TPM_RIGHTBUTTON, x, y, hWnd());
        const ui::MenuItem* chosen = command > 0 ? menu->FindById(command) : nullptr;
        if (!chosen || !chosen->enabled || chosen->IsSeparator()) return -1;
        return command - 1;
    } catch (...) {
        return -1;
    }
}

}  // namespace vyx::controls
