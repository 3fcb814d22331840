// What a control reads of its container to draw over it: the container's own
// persistent surface (without its child windows) under a rectangle, and the
// container's AutoRedraw and ScaleMode settings, kept as window properties so
// that forms and user controls answer alike.
#pragma once

#include "platform/draw/dib.h"
#include "platform/ui/scale.h"
#include "platform/ui/types.h"

namespace vyx::platform::ui {

// Name of the window property in which a container keeps its AutoRedraw (absent: off).
inline constexpr const char* kAutoRedrawProp = "VyxAutoRedraw";

bool ContainerAutoRedraw(Hwnd container);
void SetContainerAutoRedraw(Hwnd container, bool on);
ScaleMode ContainerScaleModeOf(Hwnd container);
void SetContainerScaleMode(Hwnd container, ScaleMode mode);

// The container's pixels inside `area` (its client pixels), clipped to its
// surface: a top-down bitmap of the clipped part, whose place is returned in
// `got`. nullptr when nothing of `area` lies on the surface or the container
// has none (a dead handle).
draw::DibPtr ContainerSurfaceUnder(Hwnd container, const Rect& area, Rect* got);

}  // namespace vyx::platform::ui
