/*
 * Wraps an owner's procedure so that messages arriving without a living owner get default
 * handling.
 */
#include "platform/ui/owned_window_proc.h"

namespace vyx::platform::ui {

WindowProc OwnedWindowProc(std::weak_ptr<bool> alive, Hwnd& handle, WindowProc proc) {
    return [alive = std::move(alive), &handle, proc = std::move(proc)](Hwnd h, MessageId m, WParam w,
                                                                        LParam l) -> LResult {
        auto a = alive.lock();
        WindowSystem* s = WindowSystem::Current();
        if (!a || !*a) return s ? s->DefWindowProc(h, m, w, l) : 0;
        if (m == WM_CREATE) handle = h;
        LResult r = proc(h, m, w, l);
        // The procedure may have ended its owner, so the flag is read again before the handle is
        // touched.
        if (m == WM_NCDESTROY && *a && handle == h) handle = 0;
        return r;
    };
}

}  // namespace vyx::platform::ui
