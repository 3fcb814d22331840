/*
 * Runs the caller's program on GTK and turns the outcome into an exit code: the program's own
 * result, 0 for an empty function, 1 for an escaped exception. The host is declared first and so
 * outlives the objects built on it.
 */
#include "platform/gtk/desktop_start.h"

#include <cstdio>

#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_host.h"

namespace vyx::platform::gtk {

const char* const kNoDisplayNotice =
    "VYX 需要图形桌面才能运行：没有找到可用的显示（DISPLAY）。\n"
    "VYX needs a graphical desktop to run: no usable display (DISPLAY) was found.\n";

int RunOnDesktop(int& argc, char**& argv, const std::function<int(ui::WindowSystem&)>& program) {
    if (!DisplayAvailable(&argc, &argv)) {
        std::fputs(kNoDisplayNotice, stderr);
        return kNoDisplayExitCode;
    }
    try {
        GtkHost host;
        GtkDesktop desktop(host);
        ui::ScopedDesktop scoped(desktop);
        ui::WindowSystem sys(host);
        return program ? program(sys) : 0;
    } catch (...) {
        return 1;
    }
}

}  // namespace vyx::platform::gtk
