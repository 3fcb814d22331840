/*
 * Turns window-message values into bit-valued mouse arguments, keeping no state between calls.
 */
#include "controls/common/mouse_arguments.h"

namespace vyx::controls {

namespace ui = platform::ui;

std::int16_t MouseButtonOf(ui::MessageId m) {
    switch (m) {
    case ui::WM_LBUTTONDOWN: case ui::WM_LBUTTONUP: case ui::WM_LBUTTONDBLCLK: return 1;
    case ui::WM_RBUTTONDOWN: case ui::WM_RBUTTONUP: case ui::WM_RBUTTONDBLCLK: return 2;
    case ui::WM_MBUTTONDOWN: case ui::WM_MBUTTONUP: case ui::WM_MBUTTONDBLCLK: return 4;
    default: return 0;
    }
}

// The bits add up, so left and right held together give 3, while MouseButtonOf names a single
// button.
std::int16_t HeldMouseButtons(ui::WParam w) {
    int b = 0;
    if (w & ui::MK_LBUTTON) b |= 1;
    if (w & ui::MK_RBUTTON) b |= 2;
    if (w & ui::MK_MBUTTON) b |= 4;
    return static_cast<std::int16_t>(b);
}

std::int16_t MouseShiftState(const ui::WindowSystem* sys, ui::WParam w) {
    int s = 0;
    if (w & ui::MK_SHIFT) s |= 1;
    if (w & ui::MK_CONTROL) s |= 2;
    // The high bit of the key state means the key is down; the low bit is its toggle state.
    if (sys && (sys->GetKeyState(ui::VK_MENU) & 0x8000)) s |= 4;
    return static_cast<std::int16_t>(s);
}

}  // namespace vyx::controls
