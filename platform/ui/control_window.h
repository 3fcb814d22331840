// The child window behind a control the layer draws itself. Its procedure
// reaches the control only while the control's alive token lasts: messages
// that arrive once the control is gone get the default answer, and a
// throwing handler answers 0 instead of unwinding through the pump.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

struct ControlWindowParams {
    std::string className;
    Pixel background = 0;  // fill of the class's new surface pixels
    Hwnd parent = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t classStyle = 0;  // CS_DBLCLKS for controls that want double clicks
};

// Registers the class and creates a visible child window; 0 on failure.
Hwnd CreateControlWindow(WindowSystem& sys, const ControlWindowParams& params, std::weak_ptr<bool> alive,
                         WindowProc proc);

// Ends the control's token, then destroys its window if it still stands.
void DestroyControlWindow(std::shared_ptr<bool>& alive, Hwnd hwnd);

}  // namespace vyx::platform::ui
