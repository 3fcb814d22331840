#include "mainwindow/frm_main.h"

#include "app/diagnostics_log.h"
#include "app/program_state.h"
#include "app/splash_window.h"

namespace {
namespace ui = vyx::platform::ui;

std::unique_ptr<frmMain>& Instance() {
    static std::unique_ptr<frmMain> form;
    return form;
}
}  // namespace

frmMain::frmMain() : Form("VyxMainWindow") {
    UnloadEvent.Connect([](int&) {
        // The last window closing ends the message loop.
        if (auto* sys = ui::CurrentSystem()) sys->PostQuitMessage(0);
    });
}

frmMain::~frmMain() {
    if (Loaded()) Unload(ui::UnloadMode::FormCode);
}

void frmMain::LoadMain() {
    try {
        ui::WindowSystem* sys = ui::CurrentSystem();
        if (!sys) return;
        modMain::ProgramState& p = modMain::Program();
        const int w = 800, h = 560;
        ui::Rect work = sys->WorkArea();
        Create(p.WindowTitle, work.left + (work.Width() - w) / 2, work.top + (work.Height() - h) / 2, w, h,
               ui::WS_POPUP | ui::WS_CAPTION | ui::WS_CLIPCHILDREN | ui::WS_MINIMIZEBOX);
        p.SettingsWereReset = false;
        if (p.SplashShown) modMain::frmStartUp::CloseSplash();
        Show();
        p.LoadTime = modMain::TickCount();
    } catch (...) {
    }
}

frmMain* frmMain::Current() { return Instance().get(); }

void frmMain::Open() {
    try {
        Instance() = std::make_unique<frmMain>();
        Instance()->LoadMain();
    } catch (...) {
    }
}

void frmMain::Release() { Instance().reset(); }
