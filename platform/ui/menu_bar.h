// A form's menu bar, drawn by the layer: a strip of top-level menus whose
// drop-downs open on a click, on Alt with the access key, or move left and
// right with the arrow keys. The chosen item's Click is raised and its id
// posted to the form as WM_COMMAND.
#pragma once

#include "platform/ui/menu.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class MenuBar {
public:
    MenuBar();
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // A child window across `parent` at (x, y), `width` wide.
    bool Create(Hwnd parent, int x, int y, int width);
    Hwnd hWnd() const { return hwnd_; }
    static constexpr int kHeight = 22;

    // The top-level menus: items whose submenu is the drop-down (an item
    // without one is a command of the bar itself).
    Menu& Menus() { return *menus_; }
    // Redraw after captions, visibility or enabled states changed.
    void Refresh();

    // Opens the drop-down of shown entry `index`; returns the chosen id (0 none).
    int OpenMenu(int index);
    // Alt+key: opens the entry with that access key. False when none has it.
    bool HandleAccessKey(int ch);
    // The screen rectangle of shown entry `index` (empty when none).
    Rect EntryRect(int index) const;
    int EntryAt(Point screen) const;
    int ShownCount() const;

private:
    LResult Proc(Hwnd h, MessageId m, WParam w, LParam l);
    void Paint();
    std::vector<MenuItemPtr> Shown() const { return menus_->ShownItems(); }
    void Layout();

    Hwnd hwnd_ = 0;
    Hwnd parent_ = 0;
    MenuPtr menus_ = Menu::Create();
    std::vector<Rect> rects_;  // client pixels of the shown entries
    int hot_ = -1;
    int open_ = -1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui
