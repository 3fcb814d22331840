// A test helper's own connection to the X server, closed with it.
#pragma once

#include <X11/Xlib.h>

namespace vyx::testing {

struct XConnection {
    Display* d = XOpenDisplay(nullptr);
    XConnection() = default;
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() {
        if (d) XCloseDisplay(d);
    }
};

}  // namespace vyx::testing
