// The window's frame of the layout: the menu bar across the top, the two
// surfaces filling the client area below it, the tool bar across the top of
// the working surface and the status bar across its bottom. The controls
// between them keep their design places.
#include <algorithm>
#include <cmath>

#include "app/program_state.h"
#include "mainwindow/frm_main.h"
#include "platform/ui/menu_bar.h"

namespace {
namespace ui = vyx::platform::ui;
int Px(double twips, double tpp) { return static_cast<int>(std::nearbyint(twips / tpp)); }
}  // namespace

void frmMain::ArrangeControls(bool /*animate*/) {
    auto* sys = ui::CurrentSystem();
    if (!sys || !PicBack || GetWindowState() == ui::WindowState::Minimized) return;
    const int w = ScaleWidth(), h = ScaleHeight();
    const int top = ui::MenuBar::kHeight;
    if (w <= 0 || h <= top) return;  // smaller than the fixed parts: geometry kept
    const double ty = sys->TwipsPerPixelY();
    if (MenuBar.hWnd()) sys->MoveWindow(MenuBar.hWnd(), 0, 0, w, top, true);
    PicBack->MovePixels(0, top, w, h - top);
    // The surface's canvas follows its size: cleared to its colour again.
    PicBack->Cls();
    PicBack->Refresh();
    if (picInfo) picInfo->MovePixels(0, top, w, h - top);
    const int back = h - top;
    if (Button* bar = ctlButton6[1]) bar->MovePixels(0, 0, w, Px(870, ty));
    if (Button* bar = ctlButton6[0]) {
        const int bh = Px(360, ty);
        bar->MovePixels(0, std::max(0, back - bh), w, bh);
    }
}
