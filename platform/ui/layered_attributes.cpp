/*
 * Turns the window system's success flag and three out-parameters into one optional, empty when
 * the query fails.
 */
#include "platform/ui/layered_attributes.h"

namespace vyx::platform::ui {

std::optional<LayeredAttributes> GetLayeredAttributes(const WindowSystem& sys, Hwnd h) {
    LayeredAttributes a;
    if (!sys.GetLayeredAttributes(h, &a.colorKey, &a.alpha, &a.flags)) return std::nullopt;
    return a;
}

}  // namespace vyx::platform::ui
