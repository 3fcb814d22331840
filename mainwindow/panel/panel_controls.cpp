// The information panel's controls besides its buttons and lists: the two
// read-only text boxes, the compare and crop players, and the panel object
// that shows every page on picInfo.
#include <cmath>

#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"

namespace {
namespace ui = vyx::platform::ui;

int Px(double twips, double tpp) { return static_cast<int>(std::nearbyint(twips / tpp)); }

}  // namespace

void frmMain::CreatePanelControls() {
    auto* sys = ui::CurrentSystem();
    if (!sys || !picInfo) return;
    const double tx = sys->TwipsPerPixelX(), ty = sys->TwipsPerPixelY();
    const ui::Hwnd info = picInfo->hWnd();

    // Multi-line, locked, hidden until a page shows them.
    struct Box {
        std::unique_ptr<ui::EditBox>& box;
        int top;
    };
    for (const Box& b : {Box{ctlText1, 150}, Box{ctlText2, 690}}) {
        b.box = std::make_unique<ui::EditBox>();
        if (!b.box->Create(info, Px(1590, tx), Px(b.top, ty), Px(1350, tx), Px(495, ty), true)) {
            b.box.reset();
            continue;
        }
        b.box->SetLocked(true);
        sys->ShowWindow(b.box->hWnd(), ui::SW_HIDE);
    }

    struct Player {
        std::unique_ptr<vyx::controls::player::ctlDSPlayer>& player;
        const char* name;
        int top;
    };
    for (const Player& p : {Player{ctlDSPlayer2, "ctlDSPlayer2", 150}, Player{ctlDSPlayer3, "ctlDSPlayer3", 1230}}) {
        try {
            p.player = std::make_unique<vyx::controls::player::ctlDSPlayer>(PlayerServices);
            p.player->Create(info, this, p.name, static_cast<float>(Px(3030, tx)), static_cast<float>(Px(p.top, ty)),
                             static_cast<float>(Px(645, tx)), static_cast<float>(Px(1035, ty)));
            p.player->LoadNew();
            p.player->SetStatusBarHeight(28);
            p.player->SetModeStyle(3);
            p.player->SetStyle(10);
            p.player->SetShowBorder(false);
            p.player->SetVisible(false);
        } catch (...) {
            p.player.reset();
        }
    }

    try {
        PanelView = std::make_unique<vyx::mainwindow::MainWindowPanelView>(*this);
    } catch (...) {
        PanelView.reset();
    }
}
