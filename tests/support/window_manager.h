// A window manager on the test's X display, and what it shows of a window:
// the frame's sizes and title-bar commands, the maximised state and the
// client area's place, read from the X server on a connection of our own.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace vyx::testing {

// Starts openbox on $DISPLAY unless a window manager runs there already, and
// ends the one it started. Running() is false when none runs (openbox is
// missing or did not come up).
class WindowManagerScope {
public:
    WindowManagerScope();
    ~WindowManagerScope();
    WindowManagerScope(const WindowManagerScope&) = delete;
    WindowManagerScope& operator=(const WindowManagerScope&) = delete;
    bool Running() const { return running_; }

private:
    int pid_ = -1;
    bool running_ = false;
};

struct XFrame {
    bool ok = false;  // the window exists
    int x = 0, y = 0, width = 0, height = 0;  // the client area on the root window
    bool hasMin = false, hasMax = false;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // _NET_WM_ALLOWED_ACTIONS, as the window manager set them (managed: it
    // has set them).
    bool managed = false;
    bool canResize = false, canMaximize = false, canMinimize = false, canClose = false;
    bool maximized = false;  // _NET_WM_STATE holds both maximised states
    bool iconified = false;  // _NET_WM_STATE holds the hidden state (minimised)
    bool viewable = false;   // mapped and shown on the screen
    // The title-bar commands the window asks for (_MOTIF_WM_HINTS functions,
    // all when it names none); some managers keep minimise and close anyway.
    bool asksResize = true, asksMaximize = true, asksMinimize = true, asksClose = true;
};

XFrame ReadXFrame(unsigned long window);
// The X window of a GTK window (0: none yet).
unsigned long XidOf(GtkWindow* window);

// A double click of the first button at a root position (a title bar's).
void DoubleClickAt(int rootX, int rootY);
// Drags with the first button held from one root position to another, in
// ten steps with a rest of `restMs` after each (a hand's pace when long).
void DragFromTo(int fromX, int fromY, int toX, int toY, int restMs = 30);
// Asks the window manager to minimise the window, as a task bar does.
void IconifyByWindowManager(unsigned long window);

}  // namespace vyx::testing
