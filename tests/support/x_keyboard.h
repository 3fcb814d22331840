// The X server's own keyboard on GDK's display, as a user presses keys.
#pragma once

namespace vyx::testing {

// `keysym` is an X key symbol (XK_F, XK_Alt_L, ...).
void FakeKey(unsigned long keysym, bool down);

}  // namespace vyx::testing
