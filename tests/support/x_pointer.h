// The X server's own pointer on GDK's display, as a user moves and presses it.
#pragma once

namespace vyx::controls::testing {

void FakePointerMove(int screenX, int screenY);
void FakePointerButton(int button, bool down);

}  // namespace vyx::controls::testing
