// Reading back a layered window's attributes, as the platform's
// GetLayeredWindowAttributes answers them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

struct LayeredAttributes {
    std::uint32_t colorKey = 0;
    std::uint8_t alpha = 255;
    std::uint32_t flags = 0;  // LWA_COLORKEY, LWA_ALPHA
};

// No value for a dead handle or a window without the layered style.
std::optional<LayeredAttributes> GetLayeredAttributes(const WindowSystem& sys, Hwnd h);

}  // namespace vyx::platform::ui
