/*
 * Reads the container's pixels beneath a control for use as a drawing source. The control's
 * extender position is first turned into container pixels, then the matching rows are copied into
 * a bitmap of the control's own size, clipped where the control overhangs the surface.
 */
#include "platform/ui/container_source.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/vb.h"
#include "platform/ui/user_control.h"

namespace vyx::platform::ui {

namespace {
// size / scaled is the number of units per pixel: Left 1500, Width 3000 and ScaleWidth 200 give 15
// units per pixel, so 100. The 1e9 limit keeps the result within a 32-bit integer.
std::optional<int> PixelOffset(double units, double size, double scaled) {
    if (size == 0 || scaled == 0) return std::nullopt;
    const double q = units / (size / scaled);
    if (!std::isfinite(q) || std::abs(q) > 1e9) return std::nullopt;
    return vb::CLng(q);
}
}  // namespace

std::optional<draw::Point> ControlPositionInContainer(const UserControl& control) {
    const auto x = PixelOffset(control.Left(), control.Width(), control.ScaleWidth());
    const auto y = PixelOffset(control.Top(), control.Height(), control.ScaleHeight());
    if (!x || !y) return std::nullopt;
    return draw::Point{*x, *y};
}

std::optional<draw::DeviceContext> ContainerSourceUnder(UserControl& control) {
    const int w = control.ScaleWidth(), h = control.ScaleHeight();
    if (w <= 0 || h <= 0) return std::nullopt;
    const Surface* surface = control.ContainerSurface();
    const auto at = ControlPositionInContainer(control);
    if (!surface || !at) return std::nullopt;
    draw::DibPtr copy = draw::DeviceContext::CreateCompatibleBitmap(w, h);
    if (!copy) return std::nullopt;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = copy->Row(y);
        std::fill(row, row + w, 0u);
        const int sy = at->y + y;
        if (sy < 0 || sy >= surface->Height()) continue;
        // With at->x = -3, w = 10 and a surface 5 wide, columns 3 to 7 are filled from surface
        // columns 0 to 4.
        const int x0 = std::max(0, -at->x), x1 = std::min(w, surface->Width() - at->x);
        if (x0 < x1) std::copy(surface->Row(sy) + at->x + x0, surface->Row(sy) + at->x + x1, row + x0);
    }
    copy->MarkDirty();
    return draw::DeviceContext(copy);
}

}  // namespace vyx::platform::ui
