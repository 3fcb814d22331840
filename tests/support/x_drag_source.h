// Another program's windows on the X display, as a user reaches them: found by
// their process id, clicked through the X server's test extension, and given
// a file by a small XDND drag source of our own (its own X connection).
#pragma once

#include <string>
#include <vector>

namespace vyx::testing {

struct XWindowArea {
    unsigned long window = 0;  // 0: none found
    int x = 0, y = 0;          // on the root window
    int width = 0, height = 0;
};

// The viewable top-level window whose _NET_WM_PID is `pid`, waiting up to
// `timeoutMs` for it to be mapped.
XWindowArea FindWindowOfProcess(int pid, int timeoutMs);

// The colour of a root-window pixel as 0xRRGGBB (0 without a display).
unsigned long RootPixel(int x, int y);

// A press and release of the first button at a root position.
void ClickAt(int rootX, int rootY);

// Drags `path` onto `window` at a root position: enter, position, drop, the
// selection handed over as text/uri-list, until the target reports it has
// finished. False when the target never accepted or finished in time.
bool DropFileByXdnd(unsigned long window, const std::string& path, int rootX, int rootY, int timeoutMs);
// The same with several paths in one drop, each as a file URI (escaped).
bool DropFilesByXdnd(unsigned long window, const std::vector<std::string>& paths, int rootX, int rootY,
                     int timeoutMs);

}  // namespace vyx::testing
