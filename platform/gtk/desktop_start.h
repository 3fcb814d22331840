// What the program's main calls: the GTK host and desktop when a display is
// present; otherwise a clear notice (Chinese and English) and a failure code.
#pragma once

#include <functional>

#include "platform/ui/window_system.h"

namespace vyx::platform::gtk {

constexpr int kNoDisplayExitCode = 2;
extern const char* const kNoDisplayNotice;

// Runs `program` on a window system over a GtkHost, with the GTK desktop
// services installed; returns its result. Without a display prints
// kNoDisplayNotice to stderr and returns kNoDisplayExitCode.
int RunOnDesktop(int& argc, char**& argv, const std::function<int(ui::WindowSystem&)>& program);

}  // namespace vyx::platform::gtk
