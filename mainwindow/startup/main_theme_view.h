// The main window as the theme pass sees it: its real controls by role.
#pragma once

#include "theme/apply_theme.h"

class frmMain;

namespace vyx::mainwindow {

class MainThemeView : public modCore::ThemeView {
public:
    explicit MainThemeView(frmMain& f) : form_(f) {}
    controls::ctlButton* Button(modCore::ThemeButtons group, int index) override;
    int PanelCommandCount() override;
    controls::ctlListbox* List(int number) override;
    controls::player::ctlDSPlayer* Player() override;
    controls::ctlSlider* Slider() override;
    controls::ctlCustomFrame* CropFrame() override;
    void PaintBackBox(std::int32_t backColor, std::int32_t textColor) override;
    std::uintptr_t WindowHandle() override;
    void RepaintWindow() override;
    void Pump() override;
    bool Sizable() override;

private:
    frmMain& form_;
};

// The theme pass on the main window.
void ApplyMainTheme(frmMain& f, bool RedrawBack, bool Effects, bool HalfTransparent);

}  // namespace vyx::mainwindow
