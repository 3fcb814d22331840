// The X server's own pointer on GDK's display, as a user moves and presses it,
// and the shape it shows.
#pragma once

namespace vyx::controls::testing {

void FakePointerMove(int screenX, int screenY);
void FakePointerButton(int button, bool down);
// The serial of the shape the X server shows for the pointer now (each
// cursor has its own); 0 when the server cannot say.
unsigned long PointerShapeSerial();

}  // namespace vyx::controls::testing
