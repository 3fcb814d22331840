// GDK key values to the layer's virtual keys.
#pragma once

namespace vyx::platform::gtk {

// The virtual key of a key value; 0 for keys the layer does not name.
int VirtualKeyFromKeyval(unsigned keyval);
// The same for a key event: the punctuation keys of the main block (the
// OEM keys) come from the X key code of their place on the keyboard, so the
// layout and Shift do not change them; every other key from its value.
int VirtualKeyFromEvent(unsigned keyval, unsigned hardwareKeycode);
// The character a key sends as WM_CHAR besides printable text (Backspace 8,
// Tab 9, Enter 13, Esc 27); 0 for others.
int ControlCharFromKeyval(unsigned keyval);

}  // namespace vyx::platform::gtk
