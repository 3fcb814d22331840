// The information panel's controls besides its buttons and lists: the two
// read-only text boxes, the compare and crop players with the crop frame over
// them, and the panel object that shows every page on picInfo.
#include "mainwindow/control_placing.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/panel/main_window_panel_view.h"

namespace {
namespace ui = vyx::platform::ui;

int Px(double twips, double tpp) { return vyx::mainwindow::TwipsToPixels(twips, tpp); }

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

    // The compare and crop players, then the crop frame over them.
    struct Player {
        std::unique_ptr<vyx::controls::player::ctlDSPlayer>& player;
        const char* name;
        int top;
    };
    for (const Player& p : {Player{ctlDSPlayer2, "ctlDSPlayer2", 150}, Player{ctlDSPlayer3, "ctlDSPlayer3", 1230}}) {
        try {
            p.player = vyx::mainwindow::PlaceMadeControl(
                std::make_unique<vyx::controls::player::ctlDSPlayer>(PlayerServices), info, this, p.name,
                {0, 3030, p.top, 645, 1035}, -1,
                ui::PropertyBag::Designed(
                    {{"StatusBarHeight", 28}, {"ModeStyle", 3}, {"Style", 10}, {"ShowBorder", false}}),
                false);
        } catch (...) {
            p.player.reset();
        }
    }
    ctlCustomFrame2 = vyx::mainwindow::PlaceControl<vyx::controls::ctlCustomFrame>(info, this, "ctlCustomFrame2",
                                                                           {0, 3120, 240, 465, 465}, -1, false);

    try {
        PanelView = std::make_unique<vyx::mainwindow::MainWindowPanelView>(*this);
    } catch (...) {
        PanelView.reset();
    }
}
