// A device context whose drawing lands in a window surface: the surface's
// pixels have the layout of a top-down 32-bit DIB, so the context draws
// straight into them (no copies).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/draw/device_context.h"
#include "platform/ui/surface.h"

namespace vyx::platform::ui {

// Keeps one context over a surface and makes it again when the surface's
// memory or size changed since the last call. Null for an empty surface.
class SurfaceDC {
public:
    draw::DeviceContext* For(Surface* surface);
    void Reset() { dc_.reset(); }

private:
    std::unique_ptr<draw::DeviceContext> dc_;
    const std::uint8_t* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace vyx::platform::ui
