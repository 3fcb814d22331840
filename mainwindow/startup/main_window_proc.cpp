// The main window's procedure: placement stored once the load is over, the
// snap to the work area of the monitor holding the window, the About
// command, and dropped files handed to the intake.
#include "app/program_state.h"
#include "app/settings/registry.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/startup/window_placement.h"
#include "platform/runtime/vb.h"
#include "platform/ui/messages.h"

namespace {
namespace ui = vyx::platform::ui;

void Store(std::string_view key, double twips) {
    modMain::ProgramState& p = modMain::Program();
    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, key,
                             vyx::vb::CStr(static_cast<std::int32_t>(twips)));
}
}  // namespace

void frmMain::HookMainWindow(bool install, bool addAboutItem) {
    auto* sys = ui::CurrentSystem();
    if (!sys) return;
    if (!install) {
        if (mainHook_ != 0) sys->RemoveHook(hWnd(), mainHook_);
        mainHook_ = 0;
        return;
    }
    if (mainHook_ != 0) return;
    // The desktop has no window menu of ours: the About command is offered
    // by a right click on the tool bar, as WM_SYSCOMMAND with wParam 0.
    if (addAboutItem) {
        if (Button* bar = ctlButton6[1]) {
            bar->MouseUp.Connect([this, bar](std::int16_t button, std::int16_t, float, float) {
                if (button != 2) return;
                if (bar->PopupMenu("关于") == 0) {
                    if (auto* s = ui::CurrentSystem()) s->SendMessage(hWnd(), ui::WM_SYSCOMMAND, 0, 0);
                }
            });
        }
    }
    mainHook_ = sys->AddHook(hWnd(), [this](ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l,
                                            const ui::NextProc& next) { return MainWindowProc(h, m, w, l, next); });
}

ui::LResult frmMain::MainWindowProc(ui::Hwnd h, ui::MessageId m, ui::WParam w, ui::LParam l,
                                    const ui::NextProc& next) {
    modMain::ProgramState& p = modMain::Program();
    try {
        switch (m) {
            case ui::WM_GETMINMAXINFO:
                if (!p.LoadOver) return 0;
                try {
                    modRegistry::SaveSetting(modRegistry::HKEY_CURRENT_USER, p.SettingsKeyPath, "WindowState",
                                             vyx::vb::CStr(static_cast<std::int32_t>(GetWindowState())));
                } catch (...) {}
                break;
            case ui::WM_SYSCOMMAND:
                // wParam 0 is the About item, also before the load is over.
                if (w != 0) break;
                try {
                    Views.ShowInfo(1, -1, true, 1);
                } catch (...) {}
                return 0;
            case ui::WM_EXITSIZEMOVE: {
                if (!p.LoadOver) return 0;
                auto* sys = ui::CurrentSystem();
                if (!sys) break;
                const double tx = sys->TwipsPerPixelX(), ty = sys->TwipsPerPixelY();
                const ui::Monitor mon = sys->MonitorOf(h);
                vyx::mainwindow::TwipsRect r{Left(), Top(), Width(), Height()};
                const vyx::mainwindow::TwipsRect s =
                    vyx::mainwindow::SnapToWorkArea(r, mon.bounds, mon.workArea, tx, ty);
                if (!(s == r)) Move(static_cast<float>(s.left), static_cast<float>(s.top), Width(), Height());
                if (GetWindowState() == ui::WindowState::Normal) {
                    Store("WindowPosX", s.left);
                    Store("WindowPosY", s.top);
                    if (!(picInfo && picInfo->Visible())) {
                        Store("WindowWidth", s.width);
                        Store("WindowHeight", s.height);
                    }
                }
                break;
            }
            case ui::WM_DROPFILES:
                DropFile(w, std::string());
                return 0;
            default:
                break;
        }
    } catch (...) {
    }
    return next(h, m, w, l);
}
