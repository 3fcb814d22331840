// Shared pieces of the layer's own modal windows (menus, message boxes):
// a pump that runs until the window is done, and painting a window surface
// through a GDI device context.
#pragma once

#include <functional>

#include "platform/draw/device_context.h"
#include "platform/ui/surface.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// Pumps messages (timers and other windows keep running) until `done` is
// true or the quit message is posted. A host that cannot wait for the user
// (headless) gives up after a number of idle pumps without input, so a
// test that forgot to answer never hangs. Returns whether `done` became true.
bool RunModalLoop(WindowSystem& sys, const std::function<bool()>& done);
// How many of those loops are running now (nested loops count each). A key
// pressed while one runs belongs to that menu or box, also its release.
int ModalLoopDepth();

// Draws on `s` with a device context over a copy of its pixels.
void PaintSurface(Surface& s, const std::function<void(draw::DeviceContext&)>& paint);

// The drawing layer keeps its own geometry types.
inline draw::Rect D(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline draw::Point D(const Point& p) { return {p.x, p.y}; }

// The system colour `index` as an opaque pixel.
Pixel SysPixel(int index);

}  // namespace vyx::platform::ui
