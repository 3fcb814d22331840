/*
 * Finds another process's window, reads a root pixel, clicks, and hands files over as an XDND drag
 * source. Each public entry point works on an X connection opened for that call and closed on
 * return, so no X state passes from one call to the next. Both drop functions only build the
 * text/uri-list and leave the protocol to DropUriList, which owns the selection and keeps
 * answering requests for it in WaitFor while it waits for the target's replies. A missing display
 * gives an empty result, zero or false.
 */
#include "tests/support/x_drag_source.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "tests/support/x_connection.h"

namespace vyx::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads one item of a property. Xlib hands format 32 data over as an array of longs, even where a
// long has 64 bits, hence the cast to unsigned long. An absent, empty or differently sized
// property gives `missing`.
long CardinalProperty(Display* d, Window w, Atom name, long missing) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, rest = 0;
    unsigned char* data = nullptr;
    long out = missing;
    if (XGetWindowProperty(d, w, name, 0, 1, False, AnyPropertyType, &type, &format, &n, &rest, &data) == Success &&
        data && n == 1 && format == 32)
        out = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    // Xlib may allocate the buffer even when the value is not usable, so it is freed on both
    // paths.
    if (data) XFree(data);
    return out;
}

// Depth first, testing a window before its children. A window with the right pid that is not
// viewable is passed over, but its subtree is still searched; 0 means no match.
Window FindPid(Display* d, Window w, Atom pidAtom, long pid) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && CardinalProperty(d, w, pidAtom, -1) == pid)
        return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = FindPid(d, children[i], pidAtom, pid);
        if (children) XFree(children);
    }
    return found;
}

// Waits for an event the filter takes, answering selection requests meanwhile.
bool WaitFor(Display* d, Clock::time_point until, const std::function<bool(XEvent&)>& take,
             const std::function<void(XEvent&)>& other) {
    while (Clock::now() < until) {
        // The queue has to be drained before the poll below: events Xlib has already read no
        // longer make the socket readable. XPending also flushes the requests still buffered.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (take(e)) return true;
            other(e);
        }
        // Sleeps until the server sends something, 20 ms at most, so that the deadline is looked
        // at again on a silent connection.
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        ::poll(&p, 1, 20);
    }
    return false;
}

}  // namespace

// Searches the whole tree again every 50 ms, since the window may be mapped at any moment. With a
// timeout of 0 the loop body is not entered and the result stays empty.
XWindowArea FindWindowOfProcess(int pid, int timeoutMs) {
    XConnection c;
    XWindowArea out;
    if (!c.d) return out;
    const Atom pidAtom = XInternAtom(c.d, "_NET_WM_PID", False);
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        if (Window w = FindPid(c.d, DefaultRootWindow(c.d), pidAtom, pid)) {
            XWindowAttributes a;
            Window child = 0;
            if (XGetWindowAttributes(c.d, w, &a) &&
                XTranslateCoordinates(c.d, w, DefaultRootWindow(c.d), 0, 0, &out.x, &out.y, &child)) {
                // Set only once both queries have succeeded, so a window other than 0 comes with a
                // valid place and size. The place is translated to the root because the
                // attributes' own x and y are relative to the parent, which may be a window
                // manager's frame.
                out.window = w;
                out.width = a.width;
                out.height = a.height;
                return out;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return out;
}

unsigned long RootPixel(int x, int y) {
    XConnection c;
    if (!c.d) return 0;
    XImage* img = XGetImage(c.d, DefaultRootWindow(c.d), x, y, 1, 1, AllPlanes, ZPixmap);
    // Keeps the low 24 bits: a pixel of 0xFF123456 reads as 0x123456.
    const unsigned long v = img ? XGetPixel(img, 0, 0) & 0xFFFFFF : 0;
    if (img) XDestroyImage(img);
    return v;
}

void ClickAt(int rootX, int rootY) {
    XConnection c;
    if (!c.d) return;
    // As a hand does it: arrive, rest, press, release.
    XTestFakeMotionEvent(c.d, -1, rootX - 2, rootY - 2, CurrentTime);
    // Each XSync makes the server take the event before the pause starts; merely buffered events
    // would arrive together and the pauses would be lost.
    XSync(c.d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    XTestFakeMotionEvent(c.d, -1, rootX, rootY, CurrentTime);
    XSync(c.d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    XTestFakeButtonEvent(c.d, 1, True, CurrentTime);
    XSync(c.d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    XTestFakeButtonEvent(c.d, 1, False, CurrentTime);
    XSync(c.d, False);
}

namespace {

// A path as a file URI: bytes outside the unreserved set and "/" escaped.
std::string FileUri(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out = "file://";
    // Taken as unsigned char, since isalnum and the table index need a value that is not negative.
    // A space (0x20) becomes %20, the byte 0xE8 becomes %E8.
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return out;
}

bool DropUriList(unsigned long target, const std::string& data, int rootX, int rootY, int timeoutMs);

}  // namespace

// The path goes in as it stands, without the escaping of DropFilesByXdnd.
bool DropFileByXdnd(unsigned long target, const std::string& path, int rootX, int rootY, int timeoutMs) {
    return DropUriList(target, "file://" + path + "\r\n", rootX, rootY, timeoutMs);
}

bool DropFilesByXdnd(unsigned long target, const std::vector<std::string>& paths, int rootX, int rootY,
                     int timeoutMs) {
    std::string data;
    for (const std::string& p : paths) data += FileUri(p) + "\r\n";
    return DropUriList(target, data, rootX, rootY, timeoutMs);
}

namespace {

// Runs one whole drag: own the selection, enter, position, wait for the status, drop, wait for the
// finish. The single deadline covers all the waits together, so a slow status leaves less time for
// the finish.
bool DropUriList(unsigned long target, const std::string& data, int rootX, int rootY, int timeoutMs) {
    XConnection c;
    Display* d = c.d;
    if (!d || target == 0) return false;
    auto atom = [d](const char* n) { return XInternAtom(d, n, False); };
    const Atom aware = atom("XdndAware"), enter = atom("XdndEnter"), position = atom("XdndPosition"),
               status = atom("XdndStatus"), drop = atom("XdndDrop"), finished = atom("XdndFinished"),
               leave = atom("XdndLeave"), selection = atom("XdndSelection"), copy = atom("XdndActionCopy"),
               uriList = atom("text/uri-list");
    const long version = CardinalProperty(d, target, aware, -1);
    if (version < 0) {
        // GTK marks the top-level window; the drop goes to the one that says so.
        return false;
    }
    // The lower of both sides' versions: a target at 4 is spoken to in 4, one at 6 in 5.
    const long useVersion = version < 5 ? version : 5;
    // Never mapped. It exists to own the selection and to receive the target's messages.
    const Window src = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, src, PropertyChangeMask);
    // A server time stamp for the selection and the drop.
    XChangeProperty(d, src, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    // Stays CurrentTime if no notification comes. Appending zero bytes leaves the property's value
    // alone but still raises a PropertyNotify that carries the server's time.
    Time stamp = CurrentTime;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    WaitFor(
        d, until,
        [&](XEvent& e) {
            if (e.type != PropertyNotify) return false;
            stamp = e.xproperty.time;
            return true;
        },
        [](XEvent&) {});
    // Owned before the enter message, because the target may ask for the data as soon as it knows
    // of the drag.
    XSetSelectionOwner(d, selection, src, stamp);

    auto send = [&](Atom type, long l1, long l2, long l3, long l4) {
        XEvent e;
        std::memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.display = d;
        e.xclient.window = target;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(src);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(d, target, False, NoEventMask, &e);
        XFlush(d);
    };
    // Every request gets a reply, or the requestor would wait in vain: property None refuses it,
    // and for text/uri-list the data is written before the notification that announces it.
    auto answerSelection = [&](XEvent& e) {
        if (e.type != SelectionRequest) return;
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent n;
        std::memset(&n, 0, sizeof n);
        n.xselection.type = SelectionNotify;
        n.xselection.requestor = r.requestor;
        n.xselection.selection = r.selection;
        n.xselection.target = r.target;
        n.xselection.time = r.time;
        n.xselection.property = None;
        if (r.target == uriList && r.property != None) {
            XChangeProperty(d, r.requestor, r.property, uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
            n.xselection.property = r.property;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, &n);
        XFlush(d);
    };

    // The version sits in the top byte, so 5 gives 0x05000000. The clear low bit says that the
    // types, here just one, fit in the message itself.
    send(enter, useVersion << 24, static_cast<long>(uriList), None, None);
    // Root x in the high 16 bits and y in the low ones: (100, 50) is packed as 0x00640032.
    send(position, 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF), static_cast<long>(stamp),
         static_cast<long>(copy));
    bool accepted = false;
    const bool answered = WaitFor(
        d, until,
        [&](XEvent& e) {
            if (e.type != ClientMessage || e.xclient.message_type != status) return false;
            accepted = (e.xclient.data.l[1] & 1) != 0;
            return true;
        },
        answerSelection);
    // The first status decides, as the position is sent once. After a refusal or a timeout the
    // leave message lets the target drop its drag state.
    if (!answered || !accepted) {
        send(leave, 0, 0, 0, 0);
        XDestroyWindow(d, src);
        return false;
    }
    send(drop, 0, static_cast<long>(stamp), 0, 0);
    const bool done = WaitFor(
        d, until, [&](XEvent& e) { return e.type == ClientMessage && e.xclient.message_type == finished; },
        answerSelection);
    // Destroyed only after the wait, since the target fetches the data from this window's
    // selection and reports back to it.
    XDestroyWindow(d, src);
    XFlush(d);
    return done;
}

}  // namespace

}  // namespace vyx::testing
