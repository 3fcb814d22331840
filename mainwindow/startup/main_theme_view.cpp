/*
 * Lets the theme pass work on the main window without knowing the form's members. ApplyMainTheme
 * wraps the form in a view and hands it to modCore::ApplyTheme, which asks for controls by role or
 * number and paints or repaints through the same view. The view keeps no state besides its
 * reference to the form, so the form must outlive it.
 */
#include "mainwindow/startup/main_theme_view.h"

#include "mainwindow/frm_main.h"
#include "platform/draw/brush.h"
#include "platform/draw/color.h"
#include "platform/draw/device_context.h"
#include "platform/ui/messages.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;
namespace draw = platform::draw;
using modCore::ThemeButtons;

// Maps a role to its control array. Notice and StatusButton are single controls, so the index is
// ignored for them.
controls::ctlButton* MainThemeView::Button(ThemeButtons group, int index) {
    switch (group) {
        case ThemeButtons::ToolBar: return form_.ctlButton1[index];
        case ThemeButtons::TimeField: return form_.ctlButton2[index];
        case ThemeButtons::Transport: return form_.ctlButton3[index];
        case ThemeButtons::Palette: return form_.ctlButton4[index];
        case ThemeButtons::SettingsRow: return form_.ctlButton5[index];
        case ThemeButtons::Bars: return form_.ctlButton6[index];
        case ThemeButtons::PanelCommands: return form_.ctlButton10[index];
        case ThemeButtons::Notice: return form_.ctlButton7.get();
        case ThemeButtons::StatusButton: return form_.ctlButton8.get();
    }
    return nullptr;
}

int MainThemeView::PanelCommandCount() { return form_.ctlButton10.Count(); }

// Lists are numbered from 1; another number gives null.
controls::ctlListbox* MainThemeView::List(int number) {
    switch (number) {
        case 1: return form_.ctlListbox1.get();
        case 2: return form_.ctlListbox2.get();
        case 3: return form_.ctlListbox3.get();
        case 4: return form_.ctlListbox4.get();
        case 5: return form_.ctlListbox5.get();
        default: return nullptr;
    }
}

controls::player::ctlDSPlayer* MainThemeView::Player() { return form_.ctlDSPlayer1.get(); }
controls::ctlSlider* MainThemeView::Slider() { return form_.ctlSlider1.get(); }
controls::ctlCustomFrame* MainThemeView::CropFrame() { return form_.ctlCustomFrame1.get(); }

void MainThemeView::PaintBackBox(std::int32_t backColor, std::int32_t textColor) {
    ui::UserControl* box = form_.PicBack.get();
    if (!box) return;
    // The colour is translated once and used in two forms: as a pixel value for the box's property
    // and as a colour reference for the brush.
    const auto back = draw::TranslateColor(static_cast<draw::ColorRef>(backColor));
    box->SetBackColor(ui::PixelFromColorRef(back));
    box->SetForeColor(ui::PixelFromColorRef(draw::TranslateColor(static_cast<draw::ColorRef>(textColor))));
    if (draw::DeviceContext* dc = box->CanvasDC()) {
        // Fills the form's whole scale area, so the canvas shows the new colour without waiting
        // for another paint.
        dc->FillRect(draw::Rect{0, 0, form_.ScaleWidth(), form_.ScaleHeight()}, draw::Brush::Solid(back));
        box->Refresh();
    }
}

std::uintptr_t MainThemeView::WindowHandle() { return static_cast<std::uintptr_t>(form_.hWnd()); }

void MainThemeView::RepaintWindow() {
    auto* sys = ui::CurrentSystem();
    if (!sys || !form_.hWnd()) return;
    // Invalidating marks the window as stale; UpdateWindow then has it painted at once rather than
    // with later messages.
    sys->InvalidateRect(form_.hWnd());
    sys->UpdateWindow(form_.hWnd());
}

void MainThemeView::Pump() {
    if (auto* sys = ui::CurrentSystem()) sys->DoEvents();
}

bool MainThemeView::Sizable() {
    auto* sys = ui::CurrentSystem();
    // Reads the live window style, so the answer follows a border changed at run time; without a
    // system or window it is false.
    return sys && form_.hWnd() && (sys->GetWindowLong(form_.hWnd(), ui::GWL_STYLE) & ui::WS_THICKFRAME) != 0;
}

void ApplyMainTheme(frmMain& f, bool RedrawBack, bool Effects, bool HalfTransparent) {
    MainThemeView view(f);
    modCore::ApplyTheme(view, RedrawBack, Effects, HalfTransparent);
}

}  // namespace vyx::mainwindow
