// The notification-area icon's clicks and the status bar's buttons: the
// small button that pauses a copy or stops a folder search, and the mirror
// of the status bar's progress on the log page's first button.
#include "app/file_copy_progress.h"
#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "platform/runtime/vb.h"
#include "platform/ui/menu.h"

namespace {
namespace ui = vyx::platform::ui;
namespace mw = vyx::mainwindow;
using mw::Guarded;
}  // namespace

// A click toggles the window: in any state but minimised it is minimised and the handler ends,
// otherwise it is set to normal, brought back onto the screen and shown. The position check has to
// follow the change to normal, because the bounds it needs are those of the restored window.
void frmMain::ctlSysTrayBalloon1_Click() {
    if (Views.WindowState() != static_cast<int>(ui::WindowState::Minimized)) {
        Guarded([&] { Views.SetWindowState(static_cast<int>(ui::WindowState::Minimized)); });
        return;
    }
    Guarded([&] { Views.SetWindowState(static_cast<int>(ui::WindowState::Normal)); });
    Guarded([&] {
        const auto r = Views.WindowBounds();
        const int sw = Views.ScreenWidth(), sh = Views.ScreenHeight();
        int left = r.left, top = r.top;
        // Each axis is tested on its own and centred only when the window sticks out there. On a
        // screen 1920 wide, a window 1000 wide at left 1200 is past the limit of 920 and goes to
        // 460. A window wider than the screen gets a negative but stable left, so later clicks
        // find nothing to move.
        if (left < 0 || left > sw - r.width) left = (sw - r.width) / 2;
        if (top < 0 || top > sh - r.height) top = (sh - r.height) / 2;
        if (left != r.left || top != r.top) Views.MoveWindowTo(left, top);
    });
    // Form_Resize may have hidden the window when it was minimised, so setting the state alone
    // would not be enough to bring it back.
    Guarded([&] { Views.ShowWindow(); });
}

void frmMain::ctlSysTrayBalloon1_MouseUp(int Button) {
    // Button 2 is the right button; the menu is withheld while picInfo covers the working surface.
    if (Button != 2 || (picInfo && picInfo->Visible())) return;
    auto* sys = ui::CurrentSystem();
    if (!sys || !Menus.mnuFileBase) return;
    const ui::Point p = sys->CursorPos();
    Guarded([&] {
        ui::TrackPopupMenu(Menus.mnuFileBase, ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON | ui::TPM_RETURNCMD, p.x, p.y,
                           hWnd());
    });
}

void frmMain::ctlButton8_Click() {
    if (!ctlButton8) return;
    // The tag decides what the button does at the moment, and an unknown tag makes the click do
    // nothing. For a copy the caption names the next action: once a pause is requested it offers
    // to resume.
    const std::string tag = ctlButton8->Tag();
    if (tag == "filecopy") {
        modCopy::CopyPauseRequested = modCopy::CopyPauseRequested ? 0 : 1;
        Guarded([&] { ctlButton8->SetCaption(modCopy::CopyPauseRequested ? "恢复" : "暂停"); });
    } else if (tag == "searchfile") {
        // This only raises the flag; nothing here waits for the search to end.
        modMain::Program().bSearchFileCanceled = true;
    }
}

void frmMain::ctlButton6_ValueChange(int Index) {
    if (Index != 0 || !modMain::Program().LoadOver || InfoPage() != 11) return;
    Button* bar = ctlButton6[0];
    Button* mirror = ctlButton10[0];
    if (!bar || !mirror) return;
    Guarded([&] { mirror->SetRefresh(false); });
    Guarded([&] {
        mirror->SetMax(bar->Max());
        mirror->SetValue(bar->Value());
        // With a maximum of 0 there is no percentage to work out, so the caption keeps its last
        // text while the maximum and value are still copied.
        if (bar->Max() != 0) mirror->SetCaption(vyx::vb::Format(bar->Value() / bar->Max() * 100, "#0.00") + "%");
    });
    Guarded([&] { mirror->SetRefresh(true); });
}
