// A child window that paints itself in one colour, for the tests that look
// at what the window system presents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_system.h"

namespace vyx::testing {

// A visible child of `parent` at (x, y), w × h, of class `className`, filled
// with `*colour` (0xAARRGGBB) at each paint: change the colour and
// invalidate the child to have it painted again.
inline platform::ui::Hwnd CreateFilledChild(platform::ui::WindowSystem& sys, platform::ui::Hwnd parent,
                                            const std::string& className, int x, int y, int w, int h,
                                            const std::uint32_t* colour) {
    using namespace platform::ui;
    CreateParams cp;
    cp.className = className;
    cp.style = WS_CHILD | WS_VISIBLE;
    cp.parent = parent;
    cp.x = x, cp.y = y, cp.width = w, cp.height = h;
    cp.proc = [&sys, colour](Hwnd hwnd, MessageId m, WParam wp, LParam lp) -> LResult {
        if (m == WM_PAINT) {
            PaintContext pc = sys.BeginPaint(hwnd);
            if (pc.surface) pc.surface->Fill(*colour);
            sys.EndPaint(hwnd);
            return 0;
        }
        return sys.DefWindowProc(hwnd, m, wp, lp);
    };
    return sys.CreateWindow(cp);
}

}  // namespace vyx::testing
