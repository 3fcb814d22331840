// ClickIt: what a click on a row does. The check box and the expander box
// take any button; a left click on the value part of an editable list opens
// the row's editor by ItemMode: the text box, the drop-down, or a dialog.
//
// Hit tests count every row ItemHeight high; the editors are placed by the
// real heights of the rows above (an expanded row counts ExpandItemHeight).
#include <algorithm>
#include <cmath>

#include "controls/list/ctl_listbox.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

constexpr int kCheckBoxSize = 12;
constexpr int kExpanderSize = 10;

int HalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// A colour the editors can take: plain or a system colour; -1 and other
// patterns leave the editor's colour as it was.
bool UsableColour(std::uint32_t c) { return (c >> 24) == 0 || (c >> 24) == 0x80; }

}  // namespace

void ctlListbox::RaiseValueChange(std::int32_t index) {
    std::int32_t i = index, count = ListCount();
    ValueChange(i, count);
}

void ctlListbox::ClickIt(std::int32_t bIndex, int Button, int /*Shift*/, float X, float Y) {
    std::weak_ptr<bool> alive = alive_;
    auto gone = [&] { return alive.expired(); };
    try {
        ListItem* row = Row(bIndex);
        if (!row || !mEnabled || !row->ItemEnabled) {
            RedrawList(0, -1, "ClickIt", false);
            return;
        }
        const int titleWidth = mTitleStyle > 0 ? mTitleWidth : 0;
        const double rowTop = static_cast<double>(bIndex) * mItemHeight - mScrollOffset;
        const int edge = std::max(9, ScaleWidth() - mpadding - stripWidth_);

        if (mShowCheckBox) {
            const double left = static_cast<double>(titleWidth) + mpadding;
            const double top = rowTop + HalfEven((mItemHeight - kCheckBoxSize) / 2.0);
            if (X > left && X < left + kCheckBoxSize && Y > top && Y < top + kCheckBoxSize) {
                row->Checked = !row->Checked;
                RaiseValueChange(bIndex);
                if (gone()) return;
                RedrawList(0, -1, "ClickIt", false);
                return;
            }
        }
        if (!mEditable && mExpandItemHeight > mItemHeight && X > edge - kExpanderSize && X < edge &&
            Y > rowTop + mpadding && Y < rowTop + mpadding + kExpanderSize) {
            row->ItemExpanded = !row->ItemExpanded;
            RaiseValueChange(bIndex);
            if (gone()) return;
            RedrawList(0, -1, "ClickIt", false);
            return;
        }

        const int tip = mShowListTip ? mListTipBoxHeight : 0;
        if (Button != 1 || !mEditable || !(X > titleWidth) || !(Y < ScaleHeight() - tip)) return;
        editIndex_ = bIndex;
        switch (row->ItemMode) {
        case item_mode::Text: OpenTextBox(bIndex, mLocked); break;
        case item_mode::ReadOnly: OpenTextBox(bIndex, true); break;
        case item_mode::Choice:
        case item_mode::FontName:
        case item_mode::ChoiceWithFolder: OpenDropDown(bIndex, row->ItemMode); break;
        case item_mode::Font: EditFont(bIndex); break;
        case item_mode::Colour: EditColour(bIndex); break;
        case item_mode::Folder: EditFolder(bIndex); break;
        case item_mode::File: EditFile(bIndex); break;
        default: break;
        }
    } catch (...) {
    }
}

void ctlListbox::ShowEditor(std::int32_t index, bool dropDown) {
    const ListItem* r = Row(index);
    if (!r || !constituentsMade_) return;
    editIndex_ = index;
    if (dropDown) {
        const std::int32_t mode = r->ItemMode;
        OpenDropDown(index, mode == item_mode::FontName || mode == item_mode::ChoiceWithFolder ? mode : item_mode::Choice);
    } else {
        OpenTextBox(index, r->ItemMode == item_mode::ReadOnly || mLocked);
    }
}

void ctlListbox::ColourEditor(std::int32_t index, bool dropDown) {
    const ListItem* r = Row(index);
    if (!r) return;
    // An item's ForeColor counts only together with a BackColor of its own.
    const bool own = r->BackColor != -1;
    const auto back = own ? static_cast<std::uint32_t>(r->BackColor) : mBackColor;
    const auto fore = own ? static_cast<std::uint32_t>(r->ForeColor) : mForeColor;
    if (dropDown) {
        if (UsableColour(back)) cmbCombo.SetBackColor(back);
        if (UsableColour(fore)) cmbCombo.SetForeColor(fore);
    } else {
        if (UsableColour(back)) txtText.SetBackColor(back);
        if (UsableColour(fore)) txtText.SetForeColor(fore);
    }
}

void ctlListbox::PlaceEditor(Hwnd editor, std::int32_t index, int height) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !editor) return;
    const int titleWidth = mTitleStyle > 0 ? mTitleWidth : 0;
    const int checkWidth = mShowCheckBox ? kCheckBoxSize + mpadding : 0;
    const int left = titleWidth + mpadding + checkWidth;
    const int width = std::max(9, ScaleWidth() - mpadding - left - stripWidth_);
    const int top = ItemRowBottom(index - 1) - mScrollOffset + HalfEven((mItemHeight - height) / 2.0) +
                    (mShowBorder ? 1 : 0);
    sys->MoveWindow(editor, left, top, width, std::max(1, height));
}

void ctlListbox::OpenTextBox(std::int32_t index, bool readOnly) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const ListItem* r = Row(index);
    if (!sys || !r || !constituentsMade_) return;
    std::weak_ptr<bool> alive = alive_;
    const std::string text = r->Text;
    ColourEditor(index, false);
    ui::FontObject f = txtText.Font();
    if (f.Bold) {
        f.SetBold(false);
        txtText.SetFont(f);
    }
    // The box is as high as the text "M" in the control's font.
    static draw::DibPtr scratch = draw::Dib::Create(1, -1);
    draw::DeviceContext measure(scratch);
    draw::Font old = measure.SelectFont(mFont.ToFont());
    const int height = measure.GetTextExtent("M").cy;
    measure.SelectFont(old);
    PlaceEditor(txtText.hWnd(), index, height);
    txtText.SetText(text);  // a changed text raises ValueChange through Change
    if (alive.expired()) return;
    txtText.SetLocked(readOnly);
    txtText.SetSelStart(0);
    txtText.SetSelLength(vb::Len(text));
    sys->ShowWindow(txtText.hWnd(), ui::SW_SHOWNA);
    // The keys typed next are for the box: it takes the focus from the list.
    if (!alive.expired() && sys->IsWindow(txtText.hWnd())) sys->SetFocus(txtText.hWnd());
}

void ctlListbox::OpenDropDown(std::int32_t index, std::int32_t mode) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    const ListItem* r = Row(index);
    if (!sys || !r || !constituentsMade_) return;
    std::weak_ptr<bool> alive = alive_;
    const std::string text = r->Text;
    const std::string items = r->ComboBoxItems;
    ColourEditor(index, true);
    ui::FontObject f = cmbCombo.Font();
    if (f.Bold) {
        f.SetBold(false);
        cmbCombo.SetFont(f);
    }
    cmbCombo.Clear();
    for (const std::string& e : ComboBoxEntries(mode, items)) cmbCombo.AddItem(e);
    if (mode == item_mode::FontName || (mode == item_mode::Choice && items == "#Font#")) SortComboItems(cmbCombo);
    PlaceEditor(cmbCombo.hWnd(), index, sys->WindowRect(cmbCombo.hWnd()).Height());
    cmbCombo.SetText(text);
    if (mode == item_mode::ChoiceWithFolder) {
        if (!mLocked) sys->ShowWindow(cmbCombo.hWnd(), ui::SW_SHOWNA);
    } else {
        sys->ShowWindow(cmbCombo.hWnd(), mLocked ? ui::SW_HIDE : ui::SW_SHOWNA);
    }
    if (alive.expired()) return;
    ToggleDropDown();
}

}  // namespace vyx::controls
