// The main window. This first version is the window alone: it carries the
// program's title, takes over from the splash window and ends the program
// when it closes.
#pragma once

#include <memory>

#include "platform/ui/form.h"

class frmMain : public vyx::platform::ui::Form {
public:
    frmMain();
    ~frmMain() override;

    // The load: builds and shows the window, closes the splash.
    void LoadMain();

    // The main window of the running program (nullptr before it is opened).
    static frmMain* Current();
    static void Open();
    static void Release();
};
