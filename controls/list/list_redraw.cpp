// The entry points the painter fills: RedrawList's gate and record, the
// commit-and-close of the in-place editors, and stopping the scroll and fade.
#include "controls/list/ctl_listbox.h"

namespace vyx::controls {

namespace ui = platform::ui;

void ctlListbox::RedrawList(float State, std::int32_t HotIndex, const std::string& Cause, bool Fade) {
    if (!mRefresh) return;
    try {
        ++redraw_.count;
        redraw_.cause = Cause;
        redraw_.fade = Fade;
        redraw_.state = State;
        redraw_.hotIndex = HotIndex;
    } catch (...) {
    }
}

void ctlListbox::SetVisible(bool visible) {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    const bool textShown = txtText.hWnd() && sys->HasVisibleStyle(txtText.hWnd());
    const bool comboShown = cmbCombo.hWnd() && sys->HasVisibleStyle(cmbCombo.hWnd());
    if (!textShown && !comboShown) return;
    for (Hwnd h : {txtText.hWnd(), cmbCombo.hWnd()})
        if (h) sys->ShowWindow(h, visible ? ui::SW_SHOWNA : ui::SW_HIDE);
    if (!visible) {
        cmbCombo.ShowDropDown(false);
        RedrawList(0, -1, "SetVisible", false);
    }
}

void ctlListbox::StopScroll() {
    tmrTimer.SetEnabled(false);
    if (tmrTimerDraw.Enabled()) {
        fadeAlpha_ = 255;
        tmrTimerDraw.SetEnabled(false);
    }
}

void ctlListbox::WheelStep(bool down) {
    // The animated scroll and the selection step come with the item store.
    (void)down;
}

}  // namespace vyx::controls
