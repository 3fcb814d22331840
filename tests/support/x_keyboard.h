// The X server's own keyboard on GDK's display, as a user types.
#pragma once

#include <string>

namespace vyx::controls::testing {

// The key of `keysym` (an X keysym such as XK_F or XK_Alt_L) pressed or let go.
void FakeKey(unsigned long keysym, bool down);
// One press and release of the key of `keysym` (an X keysym such as
// XK_Return), with the modifier key `heldKeysym` (such as XK_Alt_L) held
// down around it when not 0.
void FakeKeyPress(unsigned long keysym, unsigned long heldKeysym = 0);
// Each character of `text` typed as its key (printable ASCII; Shift where
// the character needs it).
void FakeTypeText(const std::string& text);

}  // namespace vyx::controls::testing
