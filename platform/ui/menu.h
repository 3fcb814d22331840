// Menus drawn by the window layer: a menu is a list of items (captions with
// an "&" access key, checked, enabled, visible, default, separators,
// submenus). TrackPopupMenu shows one modally and returns the chosen
// command; a desktop may answer from a script instead (headless tests).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace vyx::platform::ui {

constexpr MessageId WM_INITMENUPOPUP = 0x0117;
constexpr MessageId WM_MENUSELECT = 0x011F;
constexpr MessageId WM_ENTERMENULOOP = 0x0211;
constexpr MessageId WM_EXITMENULOOP = 0x0212;

// TrackPopupMenu flags.
constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
constexpr std::uint32_t TPM_RIGHTBUTTON = 0x0002;
constexpr std::uint32_t TPM_NONOTIFY = 0x0080;
constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

class Menu;
using MenuPtr = std::shared_ptr<Menu>;

struct MenuItem {
    int id = 0;
    std::string caption;   // "&" before the access key, "&&" for "&"; "-" is a separator
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool isDefault = false;  // drawn bold
    MenuPtr submenu;
    std::string name;        // the menu's form name (mnuFile), free for callers
    int index = -1;          // index in a control-array group
    Event<> Click;           // raised after the menu closed with this item chosen

    bool IsSeparator() const { return caption == "-"; }
};
using MenuItemPtr = std::shared_ptr<MenuItem>;

class Menu {
public:
    static MenuPtr Create() { return std::make_shared<Menu>(); }

    MenuItem& Append(std::string caption, int id = 0);
    MenuItem& AppendSubmenu(std::string caption, MenuPtr submenu);
    MenuItem& AppendSeparator() { return Append("-"); }
    MenuItem& Insert(std::size_t pos, std::string caption, int id = 0);
    void Remove(std::size_t pos);
    void Clear() { items_.clear(); }

    std::size_t Count() const { return items_.size(); }
    MenuItem& Item(std::size_t i) { return *items_.at(i); }
    const std::vector<MenuItemPtr>& Items() const { return items_; }
    // The first item with this id, submenus included; nullptr when none.
    MenuItem* FindById(int id);
    // Items that are shown (visible, and no separator at the edges or twice in a row).
    std::vector<MenuItemPtr> ShownItems() const;
    // Commands (id, caption without "&") of this menu and its submenus.
    MenuEntries Entries() const;

private:
    std::vector<MenuItemPtr> items_;
};

// The access key of a caption (lower-case code point), 0 when none.
int AccessKey(std::string_view caption);
// The caption without its "&" marks ("&&" becomes "&").
std::string CaptionText(std::string_view caption);

// Shows `menu` with its top-left corner at the screen point (moved inside
// the work area), owned by `owner`. Returns the chosen command id, 0 when
// dismissed (Esc, a click outside, an empty menu). Without TPM_RETURNCMD
// the choice is also posted to the owner as WM_COMMAND. The chosen item's
// Click is raised after the menu closed.
int TrackPopupMenu(const MenuPtr& menu, std::uint32_t flags, int x, int y, Hwnd owner);

namespace detail {
// Used by the menu bar: tracks `menu` as the drop-down of bar entry `barIndex`.
// `barHit` maps a screen point to the bar entry under it (-1 none). Returns
// the chosen id, 0 when dismissed; `switchTo` receives the bar entry to open
// next (-1 none) when the user moved to another entry.
// `closed` runs once the drop-down is gone, before a chosen item's Click.
int TrackBarMenu(const MenuPtr& menu, int x, int y, Hwnd owner, int barIndex, int barCount,
                 const std::function<int(Point)>& barHit, int& switchTo,
                 const std::function<void()>& closed = {});
}  // namespace detail

}  // namespace vyx::platform::ui
