// How the main window follows its size and state: a resize lays it out
// again, the first minimise shows a balloon (and hides the window when the
// user wants it and a tray icon can bring it back), a border drag moves the
// palette squares and the player's status bar, the end of a drag re-themes.
#include <algorithm>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/handlers/handler_steps.h"
#include "mainwindow/layout/main_layout.h"
#include "platform/ui/desktop_services.h"

namespace {
namespace ui = vyx::platform::ui;
using vyx::taskrun::RunSetting;
using vyx::mainwindow::Guarded;

}  // namespace

// The player's event is connected only if the player already exists, so this has to run after it
// is created. The handlers hold a pointer to the form and must not be raised once it is gone.
void frmMain::ConnectSizing() {
    ctlButton6.On(&Button::ResizeEvent, [this](int i) { Guarded([&] { ctlButton6_Resize(i); }); });
    ctlButton1.On(&Button::ExitSized, [this](int i) { Guarded([&] { ctlButton1_ExitSized(i); }); });
    if (ctlDSPlayer1) ctlDSPlayer1->ResizeEvent.Connect([this] { Guarded([&] { ctlDSPlayer1_Resize(); }); });
}

// Minimising only deals with the balloon and hiding; any other state puts the surfaces in order,
// lays the controls out without animation and then applies the theme to the new geometry.
void frmMain::Form_Resize() {
    auto* sys = ui::CurrentSystem();
    if (!sys || !PicBack) return;
    if (GetWindowState() == ui::WindowState::Minimized) {
        // The flag is set before the balloon is tried, so it is attempted once even if that fails.
        // A minimise on page 11 leaves the flag unset, and a later one can still show the tip.
        if (InfoPage() != 11 && !MinimizeTipShown) {
            MinimizeTipShown = true;
            Guarded([&] {
                if (ctlSysTrayBalloon1)
                    ctlSysTrayBalloon1->BalloonTipShow(modMain::Program().WindowTitle, "点击这里显示", 1, 5000);
            });
        }
        // Hidden only when a tray icon can bring the window back.
        if (RunSetting("HideWindowWhenMinimized", "否") == "是" && ui::Desktop().TrayIconShown()) Guarded([&] { Hide(); });
        // There is nothing to lay out while minimised; ArrangeControls would return at once in
        // this state too.
        return;
    }
    Guarded([&] {
        sys->BringWindowToTop(PicBack->hWnd());
        // Raised second so that a visible picInfo ends up above PicBack, which fills the same
        // rectangle.
        if (picInfo && picInfo->Visible()) sys->BringWindowToTop(picInfo->hWnd());
    });
    Guarded([&] { ArrangeControls(false); });
    Guarded([&] { Views.ApplyTheme(false, false, false); });
}

// Reached both from the bar's resize event and directly from ArrangeControls. It works in twips,
// so the window's pixel width, borders included, and the bar's pixel height are converted first.
void frmMain::ctlButton6_Resize(int Index) {
    if (Index != 0) return;
    auto* sys = ui::CurrentSystem();
    Button* bar = ctlButton6[0];
    if (!sys || !bar) return;
    const double tx = sys->TwipsPerPixelX(), ty = sys->TwipsPerPixelY();
    const ui::Rect outer = sys->WindowRect(hWnd());
    const double outerWidth = (outer.right - outer.left) * tx;
    // The first square's visibility stands for all six and decides whether ctlButton8 must leave
    // room for them.
    const bool squares = ctlButton4[0] && ctlButton4[0]->Visible();
    const double width8 = ctlButton8 ? ctlButton8->Width() : 1200;
    const vyx::mainwindow::StatusBarPlaces places =
        vyx::mainwindow::PlaceStatusBar(outerWidth, bar->Height() * ty, squares, width8);
    for (int i = 0; i < 6; ++i) {
        Button* b = ctlButton4[i];
        const auto& r = places.squares[static_cast<std::size_t>(i)];
        if (b) Guarded([&] { b->Move(float(r.left), float(r.top), float(r.width), float(r.height)); });
    }
    if (ctlButton8) {
        const auto& r = places.button8;
        Guarded([&] { ctlButton8->Move(float(r.left), float(r.top), float(r.width), float(r.height)); });
    }
}

void frmMain::ctlButton1_ExitSized(int Index) {
    if (Index != 0) return;
    // The player's refresh is switched on before the theme is applied, so that it is no longer
    // held back when its look changes.
    if (ctlDSPlayer1) Guarded([&] { ctlDSPlayer1->SetRefresh(true); });
    Guarded([&] { Views.ApplyTheme(true, true, true); });
}

void frmMain::ctlDSPlayer1_Resize() {
    vyx::controls::player::ctlDSPlayer* pl = ctlDSPlayer1.get();
    // Changing the status bar's height below can raise this event again; the flag turns such
    // nested calls away, which would otherwise start a second run of steps inside the first.
    if (!pl || playerResizing_) return;
    playerResizing_ = true;
    Guarded([&] {
        if (ctlSlider1) ctlSlider1->SetValue(100);
        // The player is tested again after calls that can run other handlers, because pl is a
        // plain pointer and does not keep it alive.
        if (!ctlDSPlayer1) return;
        // The progress bar setting is enough by itself; the second setting counts only while the
        // player is enlarged. Both are taken as on when not set.
        const bool wanted = RunSetting("PlayerProgressBar", "是") == "是" ||
                            (PlayerEnlarged() && RunSetting("AlwaysShowStatusBarWhenMaximize", "是") == "是");
        auto* sys = ui::CurrentSystem();
        const double ty = sys ? sys->TwipsPerPixelY() : 15;
        const int target = wanted ? vyx::mainwindow::PlayerStatusBarHeight(pl->Height(), ty) : 0;
        // An unwanted bar has target 0 and shrinks there in steps. From 30 to 36 the heights are
        // 30, 32, 34 and 36; if the height is already right the list is empty and nothing is set.
        for (int h : vyx::mainwindow::StatusBarSteps(pl->StatusBarHeight(), target)) {
            pl->SetStatusBarHeight(h);
            if (!ctlDSPlayer1) return;
        }
    });
    if (ctlDSPlayer1) playerResizing_ = false;
}
