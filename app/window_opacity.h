// Layered-window opacity of a window: test, read, set (optionally fading)
// and clear.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/types.h"

namespace modMain {

using vyx::platform::ui::Hwnd;

bool IsLayeredWindow(Hwnd window);
// 255 when the window is not layered or its attributes cannot be read.
std::int32_t GetWindowOpacity(Hwnd window);
// percent 0..100 (others count as 100); with fade the alpha moves there in
// steps of `step` percent with pending messages run between them. 0, or 2
// when a step failed.
std::int32_t SetWindowOpacity(Hwnd window, std::int16_t percent, bool fade, std::int32_t step);
std::int32_t ClearWindowOpacity(Hwnd window);

// The pause between fade steps; tests replace it (empty: a real 2 ms sleep).
void SetOpacityFadePause(std::function<void(std::uint32_t ms)> pause);

}  // namespace modMain
