#include "tests/support/x_keyboard.h"

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace vyx::testing {

void FakeKey(unsigned long keysym, bool down) {
    Display* x = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const KeyCode code = XKeysymToKeycode(x, static_cast<KeySym>(keysym));
    if (code == 0) return;
    XTestFakeKeyEvent(x, code, down ? True : False, CurrentTime);
    XFlush(x);
}

}  // namespace vyx::testing
