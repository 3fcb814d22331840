// The events of the two in-place editors: what commits the edited value,
// what drops it, and how the editors' keys and mouse actions reach the host
// as the list's own events (Index = the selected row).
//
// The text box commits through SetVisible (Enter, focus loss, a press on
// the list) into the row it was opened on; a double click hides it first,
// so the focus loss that follows finds nothing to commit. The drop-down
// commits a chosen entry into the selected row.
#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

namespace ui = platform::ui;

void ctlListbox::ConnectEditorEvents() {
    std::weak_ptr<bool> alive = alive_;
    auto live = [alive] { return !alive.expired(); };

    txtText.Change.Connect([this, live] {
        // The value itself changes only at the commit.
        if (live()) RaiseValueChange(mListIndex);
    });
    txtText.Click.Connect([this, live] {
        if (live() && mEnabled) Click();
    });
    txtText.DblClick.Connect([this, live] {
        if (!live()) return;
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) {
            // Hiding the box takes its focus away: that loss must not commit.
            droppingEdit_ = true;
            sys->ShowWindow(txtText.hWnd(), ui::SW_HIDE);
            if (!live()) return;
            droppingEdit_ = false;
        }
        if (live() && mEnabled) DblClick();
    });
    txtText.KeyDown.Connect([this, live](int& KeyCode, int Shift) {
        if (!live() || !mEnabled) return;
        int code = KeyCode;
        KeyDown(code, Shift);
    });
    txtText.KeyUp.Connect([this, live](int& KeyCode, int Shift) {
        if (!live() || !mEnabled) return;
        int key = KeyCode;
        KeyUp(key, Shift != 0);
    });
    txtText.KeyPress.Connect([this, live](int& KeyAscii) {
        if (live() && KeyAscii == 13 && mListIndex >= 0 && mEditable) txtText_LostFocus();
    });
    txtText.LostFocus.Connect([this, live] {
        if (live()) txtText_LostFocus();
    });
    txtText.MouseDown.Connect([this, live](int Button, int Shift, float X, float Y) {
        if (live() && mEnabled) MouseDown(Button, Shift, X, Y, mListIndex);
    });
    txtText.MouseMove.Connect([this, live](int Button, int Shift, float X, float Y) {
        if (live() && mEnabled) MouseMove(Button, Shift, X, Y, mListIndex);
    });
    txtText.MouseUp.Connect([this, live](int Button, int Shift, float X, float Y) {
        if (live() && mEnabled) MouseUp(Button, Shift, X, Y, mListIndex);
    });

    cmbCombo.Click.Connect([this, live] {
        if (live()) cmbCombo_Click();
    });
    cmbCombo.KeyPress.Connect([this, live](int& KeyAscii) {
        if (live()) cmbCombo_KeyPress(KeyAscii);
    });
}

void ctlListbox::txtText_LostFocus() {
    if (droppingEdit_) return;
    try {
        ui::WindowSystem* sys = ui::WindowSystem::Current();
        if (sys && txtText.hWnd() && sys->HasVisibleStyle(txtText.hWnd())) SetVisible(false);
    } catch (...) {
    }
}

void ctlListbox::cmbCombo_Click() {
    std::weak_ptr<bool> alive = alive_;
    try {
        ui::WindowSystem* sys = ui::WindowSystem::Current();
        if (!sys) return;
        cmbCombo.ShowDropDown(false);
        sys->ShowWindow(cmbCombo.hWnd(), ui::SW_HIDE);
        ListItem* row = Row(mListIndex);
        if (!row || !mEditable) return;
        const std::string chosen = cmbCombo.Text();
        if (chosen == row->Text) return;
        row->Text = chosen;
        RedrawList(0, -1, "cmbCombo_Click", false);
        if (alive.expired()) return;
        RaiseValueChange(mListIndex);
    } catch (...) {
    }
}

void ctlListbox::cmbCombo_KeyPress(int KeyAscii) {
    std::weak_ptr<bool> alive = alive_;
    try {
        if (KeyAscii != 13 || mListIndex < 0 || !mEditable) return;
        SetVisible(false);
        if (alive.expired()) return;
        RedrawList(0, -1, "cmbCombo_KeyPress", false);
        if (alive.expired()) return;
        // Raised even when nothing changed: the host takes Enter as a confirmation.
        RaiseValueChange(mListIndex);
    } catch (...) {
    }
}

}  // namespace vyx::controls
