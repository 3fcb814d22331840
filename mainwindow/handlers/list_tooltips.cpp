/*
 * Keeps one tip window per control, keyed by the control's window handle. Sync compares the
 * control's text with the stored one and then drops the tip, leaves it alone or builds a new one,
 * so repeated calls with the same text cost only a lookup.
 */
#include "mainwindow/handlers/list_tooltips.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;

void ListTooltips::Sync(const ui::UserControl& control) {
    const ui::Hwnd h = control.hWnd();
    const std::string& text = control.ToolTipText();
    auto it = tips_.find(h);
    if (text.empty()) {
        if (it != tips_.end()) tips_.erase(it);
        return;
    }
    if (it != tips_.end() && it->second.text == text) return;
    auto* sys = ui::CurrentSystem();
    if (!sys || !h) return;
    Tip tip;
    tip.text = text;
    tip.window = std::make_unique<ui::TooltipWindow>();
    ui::TooltipParams p;
    p.tool = h;
    p.toolRect = sys->ClientRect(h);
    p.text = text;
    p.maxWidth = 480;
    // On failure the earlier entry stays with its old text, so the next Sync sees a difference and
    // tries again.
    if (!tip.window->Create(p)) return;
    tips_[h] = std::move(tip);
}

const ui::TooltipWindow* ListTooltips::TipOf(ui::Hwnd tool) const {
    auto it = tips_.find(tool);
    return it == tips_.end() ? nullptr : it->second.window.get();
}

}  // namespace vyx::mainwindow
