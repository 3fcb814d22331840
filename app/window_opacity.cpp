/*
 * Reads and changes a window's alpha through its extended style bit and its layered attributes.
 * Setting an opacity compares the target with the current alpha, turns the layered bit on, applies
 * the alpha at once or in steps, and at 100 percent takes the bit off again. The pause between
 * steps is one function shared by the whole process.
 */
#include "app/window_opacity.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/ui/layered_attributes.h"
#include "platform/ui/window_system.h"

namespace modMain {
namespace {

namespace ui = vyx::platform::ui;

std::function<void(std::uint32_t)>& FadePause() {
    static std::function<void(std::uint32_t)> pause;
    return pause;
}

// With the default rounding mode halves go to the even neighbour, so 127.5 becomes 128. The clamp
// comes before the cast because converting a double too large for this type is undefined.
std::uint8_t RoundAlpha(double v) { return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

}  // namespace

void SetOpacityFadePause(std::function<void(std::uint32_t)> pause) { FadePause() = std::move(pause); }

bool IsLayeredWindow(Hwnd window) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys || !sys->IsWindow(window)) return false;
    return (sys->GetWindowLong(window, ui::GWL_EXSTYLE) & ui::WS_EX_LAYERED) != 0;
}

std::int32_t GetWindowOpacity(Hwnd window) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys || !IsLayeredWindow(window)) return 255;
    auto attributes = ui::GetLayeredAttributes(*sys, window);
    return attributes ? attributes->alpha : 255;
}

std::int32_t ClearWindowOpacity(Hwnd window) {
    ui::WindowSystem* sys = ui::CurrentSystem();
    if (!sys || !sys->IsWindow(window)) return 2;
    sys->SetWindowLong(window, ui::GWL_EXSTYLE, sys->GetWindowLong(window, ui::GWL_EXSTYLE) & ~ui::WS_EX_LAYERED);
    // No effect on a window that is no longer layered, as on the platform.
    sys->SetLayeredAttributes(window, 0, 0, ui::LWA_ALPHA);
    return 0;
}

std::int32_t SetWindowOpacity(Hwnd window, std::int16_t percent, bool fade, std::int32_t step) {
    try {
        ui::WindowSystem* sys = ui::CurrentSystem();
        if (!sys || !sys->IsWindow(window)) return 2;
        if (percent < 0 || percent > 100) percent = 100;
        // A window that is not layered counts as 255, so asking for 100 percent on it returns
        // below without touching its style.
        const std::int32_t current = GetWindowOpacity(window);
        // percent × 2.55 taken exactly (50 % is 127.5, so alpha 128), not
        // through the binary 2.55 that falls just short of it.
        const double exact = percent * 255 / 100.0;
        const std::uint8_t target = RoundAlpha(exact);
        if (target == current) return 0;
        sys->SetWindowLong(window, ui::GWL_EXSTYLE, sys->GetWindowLong(window, ui::GWL_EXSTYLE) | ui::WS_EX_LAYERED);
        bool ok = true;
        if (fade) {
            // A step below 1 would never end the loop.
            const std::int32_t by = std::max<std::int32_t>(step, 1);
            for (std::int32_t i = 0; i <= 100; i += by) {
                // Each alpha is computed from the start value, not from the previous step, so
                // rounding does not add up: from 255 towards 50 percent, i = 50 gives 191.25,
                // stored as 191. The call stands before "&& ok" so that a failed step does not
                // keep later ones from running.
                ok = sys->SetLayeredAttributes(window, 0, RoundAlpha(current + (exact - current) * i / 100.0),
                                               ui::LWA_ALPHA) && ok;
                sys->DoEvents();
                if (FadePause()) FadePause()(2);
                else std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } else {
            ok = sys->SetLayeredAttributes(window, 0, target, ui::LWA_ALPHA);
        }
        if (percent == 100 && ClearWindowOpacity(window) != 0) ok = false;
        return ok ? 0 : 2;
    } catch (...) {
        return 2;
    }
}

}  // namespace modMain
