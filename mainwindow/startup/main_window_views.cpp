#include "mainwindow/startup/main_window_views.h"

#include "mainwindow/frm_main.h"

namespace vyx::mainwindow {

namespace ui = platform::ui;

namespace {
frmMain::Button* StatusBarButton(frmMain& f) { return f.ctlButton6[0]; }
}  // namespace

std::string StatusBarAdapter::Caption() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Caption() : std::string();
}
void StatusBarAdapter::SetCaption(const std::string& v) {
    if (auto* b = StatusBarButton(form_)) b->SetCaption(v);
}
void StatusBarAdapter::SetRefresh(bool v) {
    if (auto* b = StatusBarButton(form_)) b->SetRefresh(v);
}
void StatusBarAdapter::SetMax(double v) {
    if (auto* b = StatusBarButton(form_)) b->SetMax(v);
}
double StatusBarAdapter::Max() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Max() : 0;
}
double StatusBarAdapter::Value() const {
    auto* b = StatusBarButton(form_);
    return b ? b->Value() : 0;
}
void StatusBarAdapter::SetValue(double v) {
    if (auto* b = StatusBarButton(form_)) b->SetValue(v);
}

void StopButtonAdapter::SetCaption(const std::string& v) {
    if (form_.ctlButton8) form_.ctlButton8->SetCaption(v);
}
std::string StopButtonAdapter::Tag() const { return form_.ctlButton8 ? form_.ctlButton8->Tag() : std::string(); }
void StopButtonAdapter::SetTag(const std::string& v) {
    if (form_.ctlButton8) form_.ctlButton8->SetTag(v);
}
void StopButtonAdapter::SetVisible(bool v) {
    if (form_.ctlButton8) form_.ctlButton8->SetVisible(v);
}

std::string MainWindowViews::FieldCaption(int index) const {
    auto* b = form_.ctlButton5[index];
    return b ? b->Caption() : std::string();
}
std::intptr_t MainWindowViews::WindowHandle() const { return static_cast<std::intptr_t>(form_.hWnd()); }
int MainWindowViews::WindowState() const { return static_cast<int>(form_.GetWindowState()); }
void MainWindowViews::SetWindowState(int state) { form_.SetWindowState(static_cast<ui::WindowState>(state)); }
taskrun::WindowRect MainWindowViews::WindowBounds() const {
    return {static_cast<int>(form_.Left()), static_cast<int>(form_.Top()), static_cast<int>(form_.Width()),
            static_cast<int>(form_.Height())};
}
void MainWindowViews::MoveWindowTo(int left, int top) {
    form_.Move(static_cast<float>(left), static_cast<float>(top), form_.Width(), form_.Height());
}
void MainWindowViews::ShowWindow() { form_.Show(); }
int MainWindowViews::ScreenWidth() const {
    auto* sys = ui::CurrentSystem();
    return sys ? static_cast<int>(sys->ScreenSize().cx * sys->TwipsPerPixelX()) : 0;
}
int MainWindowViews::ScreenHeight() const {
    auto* sys = ui::CurrentSystem();
    return sys ? static_cast<int>(sys->ScreenSize().cy * sys->TwipsPerPixelY()) : 0;
}

}  // namespace vyx::mainwindow
