// The Button and Shift arguments that every owner-drawn control gives its
// mouse events, read from a window message: buttons 1 left, 2 right,
// 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

// The button of a press, release or double-click message; 0 for any other.
std::int16_t MouseButtonOf(platform::ui::MessageId m);
// The buttons held during a mouse message, from its wParam.
std::int16_t HeldMouseButtons(platform::ui::WParam w);
// Shift and Ctrl from the message's wParam, Alt from the key state (a mouse
// message does not carry it); no window system, no Alt.
std::int16_t MouseShiftState(const platform::ui::WindowSystem* sys, platform::ui::WParam w);

}  // namespace vyx::controls
