#include "mainwindow/frm_main.h"

#include "app/diagnostics_log.h"
#include "app/program_state.h"
#include "app/splash_window.h"

namespace {
namespace ui = vyx::platform::ui;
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
        if (!ui::CurrentSystem()) return;
        modMain::ProgramState& p = modMain::Program();
        CreateCentred(p.WindowTitle, 800, 560,
                      ui::WS_POPUP | ui::WS_CAPTION | ui::WS_CLIPCHILDREN | ui::WS_MINIMIZEBOX);
        p.SettingsWereReset = false;
        if (p.SplashShown) modMain::frmStartUp::CloseSplash();
        Show();
        p.LoadTime = modMain::TickCount();
    } catch (...) {
    }
}

void frmMain::Open() {
    try {
        Make()->LoadMain();
    } catch (...) {
    }
}
