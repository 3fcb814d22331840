/*
 * Lets tests run under a window manager and see and drive windows through X11 itself,
 * independently of the toolkit's own view. WindowManagerScope uses the manager already running or
 * starts openbox and waits until it announces itself. ReadXFrame collects geometry, size hints and
 * window manager properties into one snapshot, while the input helpers send XTest events with
 * pauses between them. Each of these opens its own XConnection and gives up quietly when there is
 * no display.
 */
#include "tests/support/window_manager.h"

#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/support/test_media.h"
#include "tests/support/x_connection.h"

extern char** environ;

namespace vyx::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Returns the values of a 32-bit property, or an empty vector when it is absent or has another
// type or format. Xlib delivers format 32 as an array of longs even where a long has 64 bits,
// hence the element type. At most 1024 values are read.
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        out.assign(v, v + count);
    }
    if (data) XFree(data);
    return out;
}

bool Holds(Display* d, const std::vector<unsigned long>& atoms, const char* name) {
    const Atom a = XInternAtom(d, name, False);
    for (unsigned long v : atoms)
        if (v == a) return true;
    return false;
}

bool WindowManagerRuns(Display* d) {
    return !Property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

// A press and release as a hand does it: after the pointer rested.
void Press(Display* d, bool down) {
    XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
    XSync(d, False);
}

// Screen -1 means the screen the pointer is on. XSync returns once the server has processed the
// motion, so a following Rest counts from there.
void MoveTo(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
}

void Rest(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

WindowManagerScope::WindowManagerScope() {
    XConnection c;
    if (!c.d) return;
    // A manager that already runs is only used: pid_ is not set here, so the destructor has no
    // process of ours to end.
    if (WindowManagerRuns(c.d)) {
        running_ = true;
        return;
    }
    if (!HaveTool("openbox")) return;
    // Selected before the spawn so that no property change during startup is missed; these events
    // wake the poll below.
    XSelectInput(c.d, DefaultRootWindow(c.d), PropertyChangeMask);
    XSync(c.d, False);
    std::vector<char*> argv{const_cast<char*>("openbox"), const_cast<char*>("--sm-disable"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "openbox", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // After a failed spawn the pid is unspecified, and the destructor must not signal it.
        pid_ = -1;
        return;
    }
    // Up once it names its check window on the root window.
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!WindowManagerRuns(c.d) && Clock::now() < until) {
        pollfd p{ConnectionNumber(c.d), POLLIN, 0};
        // Polls only when Xlib's queue is empty, since events already read from the socket would
        // not wake it. The 200 ms limit lets the loop check its deadline.
        if (XPending(c.d) == 0) ::poll(&p, 1, 200);
        // The events' contents do not matter, but left queued they would keep XPending above zero
        // and make the loop spin.
        while (XPending(c.d) > 0) {
            XEvent e;
            XNextEvent(c.d, &e);
        }
    }
    running_ = WindowManagerRuns(c.d);
}

WindowManagerScope::~WindowManagerScope() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child, so openbox has exited by the time the scope is gone.
    int st = 0;
    ::waitpid(pid_, &st, 0);
}

XFrame ReadXFrame(unsigned long window) {
    XFrame f;
    XConnection c;
    if (!c.d || !window) return f;
    XWindowAttributes a;
    if (!XGetWindowAttributes(c.d, window, &a)) return f;
    Window child = 0;
    // Translated to the root window because the attributes give a position relative to the parent,
    // which may be the manager's frame.
    if (!XTranslateCoordinates(c.d, window, DefaultRootWindow(c.d), 0, 0, &f.x, &f.y, &child)) return f;
    f.ok = true;
    f.width = a.width;
    f.height = a.height;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(c.d, window, &hints, &supplied)) {
        // The flags say which limits the client set; the sizes mean something only where hasMin or
        // hasMax is true.
        f.hasMin = (hints.flags & PMinSize) != 0;
        f.hasMax = (hints.flags & PMaxSize) != 0;
        f.minWidth = hints.min_width, f.minHeight = hints.min_height;
        f.maxWidth = hints.max_width, f.maxHeight = hints.max_height;
    }
    const auto actions = Property(c.d, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
    f.managed = !actions.empty();
    f.canResize = Holds(c.d, actions, "_NET_WM_ACTION_RESIZE");
    f.canMaximize = Holds(c.d, actions, "_NET_WM_ACTION_MAXIMIZE_HORZ") ||
                    Holds(c.d, actions, "_NET_WM_ACTION_MAXIMIZE_VERT");
    f.canMinimize = Holds(c.d, actions, "_NET_WM_ACTION_MINIMIZE");
    f.canClose = Holds(c.d, actions, "_NET_WM_ACTION_CLOSE");
    // Flags, functions, decorations, input mode, status; functions with the
    // "all" bit name the ones left out.
    const auto motif = Property(c.d, window, "_MOTIF_WM_HINTS", AnyPropertyType);
    // Bit 0 of the flags marks the functions field as valid. A field of 34 (2 + 32) asks for
    // resize and close only; 3 (1 + 2) asks for all but resize.
    if (motif.size() >= 2 && (motif[0] & 1)) {
        const unsigned long fn = motif[1];
        auto asks = [fn](unsigned long bit) { return (fn & 1) ? (fn & bit) == 0 : (fn & bit) != 0; };
        f.asksResize = asks(2);
        f.asksMinimize = asks(8);
        f.asksMaximize = asks(16);
        f.asksClose = asks(32);
    }
    const auto state = Property(c.d, window, "_NET_WM_STATE", XA_ATOM);
    // Both directions are required here, while canMaximize accepts either one.
    f.maximized = Holds(c.d, state, "_NET_WM_STATE_MAXIMIZED_VERT") && Holds(c.d, state, "_NET_WM_STATE_MAXIMIZED_HORZ");
    f.iconified = Holds(c.d, state, "_NET_WM_STATE_HIDDEN");
    f.viewable = a.map_state == IsViewable;
    return f;
}

// Gives 0 for a null window or one without a GdkWindow yet; ReadXFrame and IconifyByWindowManager
// take 0 as nothing to do.
unsigned long XidOf(GtkWindow* window) {
    GdkWindow* gw = window ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    return gw ? GDK_WINDOW_XID(gw) : 0;
}

void DoubleClickAt(int rootX, int rootY) {
    XConnection c;
    if (!c.d) return;
    MoveTo(c.d, rootX, rootY);
    Rest(150);
    // The second press follows the first after about 90 ms, so the two clicks count as one double
    // click.
    for (int i = 0; i < 2; ++i) {
        Press(c.d, true);
        Rest(30);
        Press(c.d, false);
        Rest(60);
    }
}

void DragFromTo(int fromX, int fromY, int toX, int toY, int restMs) {
    XConnection c;
    if (!c.d) return;
    MoveTo(c.d, fromX, fromY);
    Rest(150);
    Press(c.d, true);
    Rest(100);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing keeps short drags moving, and the last step lands exactly on
        // the target: a distance of 7 gives 0, 1, 2, 2, 3, 4, 4, 5, 6, 7.
        MoveTo(c.d, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
        Rest(restMs);
    }
    Rest(100);
    Press(c.d, false);
}

void IconifyByWindowManager(unsigned long window) {
    XConnection c;
    if (!c.d || !window) return;
    // This only sends the manager a request, and XSync does not wait for its answer, so the window
    // may still be viewable on return.
    XIconifyWindow(c.d, window, DefaultScreen(c.d));
    XSync(c.d, False);
}

}  // namespace vyx::testing
