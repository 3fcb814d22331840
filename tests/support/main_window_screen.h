// The main window's tests on the real screen: the program state of a private
// settings folder with the main-window variant and its tip off, then the
// GTK host and its window system. Made after VYX_NEED_DISPLAY().
//
//   vyx::testing::MainWindowOnScreen screen("VYX_MainWindow_Gtk_Test");
//   frmMain* f = vyx::testing::LoadMainWindow(screen.dir.path());
//   screen.Settle(400);
#pragma once

#include <string>

#include "tests/support/gtk_form.h"
#include "tests/support/program_state_scope.h"
#include "tests/support/test_media.h"

namespace vyx::testing {

// The settings folder and the program state, made before the screen and
// restored after it is gone.
struct MainWindowProgram {
    explicit MainWindowProgram(const std::string& settingsName) : program(dir.file("config"), settingsName) {
        UseMainWindowVariant(program.State());
        program.Store("ShowTip", "否");
    }
    modMain::ProgramState& State() const { return program.State(); }

    TempDir dir;
    ProgramStateScope program;
};

struct MainWindowOnScreen : MainWindowProgram, GtkScreen {
    explicit MainWindowOnScreen(const std::string& settingsName) : MainWindowProgram(settingsName) {}
};

}  // namespace vyx::testing
