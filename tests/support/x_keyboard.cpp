/*
 * Sends key events through the XTest extension on GDK's own X connection. The calls flush their
 * events but do not wait for them, so a caller has to run the GTK main loop before it looks for an
 * effect.
 */
#include "tests/support/x_keyboard.h"

#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

namespace vyx::controls::testing {

namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

void Key(Display* x, KeyCode code, bool down) { XTestFakeKeyEvent(x, code, down ? True : False, CurrentTime); }

void Press(KeySym sym, KeySym held = 0) {
    Display* x = XDisplay();
    const KeyCode code = XKeysymToKeycode(x, sym);
    // A keysym the current layout has no key for sends nothing at all.
    if (code == 0) return;
    const KeyCode heldCode = held ? XKeysymToKeycode(x, held) : 0;
    if (heldCode) Key(x, heldCode, true);
    // The keysym stands in the key's second column when Shift gives it.
    const bool shift = XkbKeycodeToKeysym(x, code, 0, 0) != sym && XkbKeycodeToKeysym(x, code, 0, 1) == sym;
    const KeyCode shiftCode = XKeysymToKeycode(x, XK_Shift_L);
    if (shift) Key(x, shiftCode, true);
    Key(x, code, true);
    Key(x, code, false);
    // Let go in the reverse order of pressing, so the modifiers surround the whole stroke.
    if (shift) Key(x, shiftCode, false);
    if (heldCode) Key(x, heldCode, false);
    XFlush(x);
}

}  // namespace

void FakeKey(unsigned long keysym, bool down) {
    Display* x = XDisplay();
    const KeyCode code = XKeysymToKeycode(x, static_cast<KeySym>(keysym));
    if (code == 0) return;
    Key(x, code, down);
    XFlush(x);
}

void FakeKeyPress(unsigned long keysym, unsigned long heldKeysym) {
    Press(static_cast<KeySym>(keysym), static_cast<KeySym>(heldKeysym));
}

void FakeTypeText(const std::string& text) {
    // Printable ASCII codes equal their keysyms: 'A' is 0x41, found in the second column of the
    // key for 'a', so Press adds Shift.
    for (const char c : text) Press(static_cast<KeySym>(static_cast<unsigned char>(c)));
}

}  // namespace vyx::controls::testing
