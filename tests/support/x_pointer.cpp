/*
 * Moves and presses the pointer through XTest and reads the shown cursor through XFixes, all on
 * GDK's X connection. Moves and buttons are flushed but not waited for.
 */
#include "tests/support/x_pointer.h"

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace vyx::controls::testing {

void FakePointerMove(int screenX, int screenY) {
    Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    // The -1 keeps the screen the pointer is on.
    XTestFakeMotionEvent(x, -1, screenX, screenY, CurrentTime);
    XFlush(x);
}

void FakePointerButton(int button, bool down) {
    Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XTestFakeButtonEvent(x, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XFlush(x);
}

unsigned long PointerShapeSerial() {
    Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    int event = 0, error = 0;
    if (!XFixesQueryExtension(x, &event, &error)) return 0;
    XFixesCursorImage* image = XFixesGetCursorImage(x);
    if (!image) return 0;
    const unsigned long serial = image->cursor_serial;
    // The image is one block from Xlib, so the serial is copied out before it is freed.
    XFree(image);
    return serial;
}

}  // namespace vyx::controls::testing
