// The main window. This first version is the window alone: it carries the
// program's title, takes over from the splash window and ends the program
// when it closes.
#pragma once

#include "platform/ui/form.h"

class frmMain : public vyx::platform::ui::Form, public vyx::platform::ui::DefaultInstance<frmMain> {
public:
    frmMain();
    ~frmMain() override;

    // The load: builds and shows the window, closes the splash.
    void LoadMain();

    // Makes the main window of the running program (Current()) and loads it.
    static void Open();
};
