// A drop-down box drawn by the layer: an edit field (or, without it, a
// fixed text as a drop-down list has) and an arrow button; the arrow, F4 or
// Alt+Down open a scrolling popup list of the entries (hundreds are fine),
// drawn by the layer so it works headless. Used by the list control's
// editors and the button control's drop-down list: one copy for both.
//
// - AddItem(text, index): at the end when index is -1 or past the end.
// - ListIndex: -1 for none; setting it (by code or by the user) puts the
//   entry into Text and raises Click when it changed. Text set by code does
//   not raise Click; in a box without edit field it only takes an entry's
//   text (and selects that entry).
// - DroppedDown / ShowDropDown answer as CB_GETDROPPEDSTATE / CB_SHOWDROPDOWN
//   do (the same messages sent to hWnd work too). While open the popup holds
//   the mouse capture: a click outside closes it, a click on an entry
//   chooses it (ListIndex, Text, Click) and closes it; Up/Down/PageUp/
//   PageDown move the highlight, Enter chooses, Escape closes.
// - KeyPress: every character typed into the box (Enter is 13), also while
//   the popup is open; setting KeyAscii to 0 drops it. Change: the edit
//   field's text changed. DropDown: the popup is about to open. LostFocus:
//   the box (or its edit field) gave the focus away.
// - Colours are colour references (the high bit names a system colour).
// A handler may destroy the box: nothing touches it afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/color.h"
#include "platform/runtime/event.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/font_object.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

class ComboBox {
public:
    ComboBox();
    ~ComboBox();
    ComboBox(const ComboBox&) = delete;
    ComboBox& operator=(const ComboBox&) = delete;

    // editable false: the drop-down list (no edit field).
    bool Create(Hwnd parent, int x, int y, int width, int height, bool editable = true);
    Hwnd hWnd() const { return hwnd_; }
    bool Editable() const { return editable_; }
    // The edit field (nullptr without one).
    EditBox* Edit() { return edit_.get(); }

    void AddItem(std::string_view text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    std::string List(int index) const;  // "" outside the list
    void SetList(int index, std::string_view text);
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    std::string Text() const;
    void SetText(std::string_view text);

    const FontObject& Font() const { return font_; }
    void SetFont(const FontObject& f);
    draw::ColorRef BackColor() const { return backColor_; }
    void SetBackColor(draw::ColorRef c);
    draw::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(draw::ColorRef c);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);

    bool DroppedDown() const { return popup_ != 0; }
    void ShowDropDown(bool show);
    // Rows the popup shows at most.
    int MaxVisibleRows() const { return maxRows_; }
    void SetMaxVisibleRows(int n) { maxRows_ = n < 1 ? 1 : n; }

    // ---- the popup, for tests and painting checks
    Hwnd PopupHwnd() const { return popup_; }
    int TopIndex() const { return top_; }
    int HotIndex() const { return hot_; }
    int ItemHeight() const { return itemHeight_; }
    int VisibleRows() const;
    Rect ButtonRect() const;       // the arrow button, box client pixels
    Rect EntryRect(int index) const;  // popup client pixels; empty when not shown

    Event<> Click;
    Event<int& /*KeyAscii*/> KeyPress;
    Event<> Change;
    Event<> DropDown;
    Event<> LostFocus;

private:
    LResult Proc(Hwnd h, MessageId m, WParam w, LParam l);
    LResult PopupProc(Hwnd h, MessageId m, WParam w, LParam l);
    void Paint();
    void PaintPopup();
    bool OnKey(int& vk);  // true when the key was the box's own
    void Choose(int index);
    void MoveHot(int delta);
    void ScrollTo(int top);
    void MeasureItems();
    int StripWidth() const;
    void Invalidate();

    Hwnd hwnd_ = 0;
    Hwnd popup_ = 0;
    bool editable_ = true;
    bool locked_ = false;
    std::unique_ptr<EditBox> edit_;
    std::vector<std::string> items_;
    std::string text_;  // the text of a box without edit field
    int listIndex_ = -1;
    int top_ = 0;
    int hot_ = -1;
    int maxRows_ = 12;
    int itemHeight_ = 16;
    FontObject font_ = AmbientFont();
    draw::ColorRef backColor_ = draw::kSystemColorFlag | draw::sys_color::Window;
    draw::ColorRef foreColor_ = draw::kSystemColorFlag | draw::sys_color::WindowText;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<bool> popupAlive_;
};

}  // namespace vyx::platform::ui
