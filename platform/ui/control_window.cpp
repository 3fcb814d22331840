/*
 * Creates and destroys the child window of a self-drawn control, tying its message procedure to a
 * shared token that the control owns.
 */
#include "platform/ui/control_window.h"

namespace vyx::platform::ui {

Hwnd CreateControlWindow(WindowSystem& sys, const ControlWindowParams& params, std::weak_ptr<bool> alive,
                         WindowProc proc) {
    sys.RegisterClass({params.className, params.classStyle, {}, params.background});
    CreateParams p;
    p.className = params.className;
    p.style = WS_CHILD | WS_VISIBLE;
    p.parent = params.parent;
    p.x = params.x, p.y = params.y, p.width = params.width, p.height = params.height;
    p.proc = [alive = std::move(alive), proc = std::move(proc)](Hwnd h, MessageId m, WParam w, LParam l) -> LResult {
        // The window holds the token weakly, so it cannot prolong it. The test runs once per
        // message, before the control's procedure is entered.
        if (alive.expired()) return WindowSystem::Current()->DefWindowProc(h, m, w, l);
        try {
            return proc(h, m, w, l);
        } catch (...) {
            return 0;
        }
    };
    return sys.CreateWindow(p);
}

void DestroyControlWindow(std::shared_ptr<bool>& alive, Hwnd hwnd) {
    // Destroying the window can itself send messages; with the token already ended, these take the
    // default path above.
    alive.reset();  // handlers still running see the control gone
    WindowSystem* sys = WindowSystem::Current();
    if (sys && hwnd && sys->IsWindow(hwnd)) sys->DestroyWindow(hwnd);
}

}  // namespace vyx::platform::ui
