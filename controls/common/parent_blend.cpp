/*
 * Finds the control's pixel position in its container, fetches the container surface under that
 * rectangle and blends it into the control's drawing. The container's settings are switched before
 * the position and surface are read, and restored last.
 */
#include "controls/common/parent_blend.h"

#include <cmath>
#include <optional>

#include "platform/runtime/vb.h"
#include "platform/ui/container_surface.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// whole(position / (outer size / surface size)); nothing when it cannot be formed.
std::optional<int> SurfaceOrigin(double position, double outer, int surface) {
    if (surface == 0 || outer == 0) return std::nullopt;
    // Position 1500 with outer size 3000 and surface 200 gives a ratio of 15 and an origin of 100.
    double v = position / (outer / surface);
    // Tested before the conversion, so CLng gets a finite number within the 32-bit range.
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return std::nullopt;
    return vb::CLng(v);
}

}  // namespace

std::optional<draw::Point> PositionInContainer(const ui::UserControl& control, int w, int h) {
    auto x = SurfaceOrigin(control.Left(), control.Width(), w);
    auto y = SurfaceOrigin(control.Top(), control.Height(), h);
    if (!x || !y) return std::nullopt;
    return draw::Point{*x, *y};
}

bool BlendParentBackground(ui::UserControl& control, draw::DeviceContext& dc, std::uint8_t alpha) {
    const ui::Hwnd container = control.ContainerHwnd();
    const bool autoRedraw = ui::ContainerAutoRedraw(container);
    const ui::ScaleMode scale = ui::ContainerScaleModeOf(container);
    if (!autoRedraw) ui::SetContainerAutoRedraw(container, true);
    if (scale != ui::ScaleMode::Pixels) ui::SetContainerScaleMode(container, ui::ScaleMode::Pixels);

    bool drawn = false;
    const int w = dc.Width(), h = dc.Height();
    const auto at = PositionInContainer(control, w, h);
    if (at && w > 0 && h > 0) {
        ui::Rect got;
        if (draw::DibPtr under = ui::ContainerSurfaceUnder(container, ui::Rect::FromSize(at->x, at->y, w, h), &got)) {
            draw::DeviceContext src(under);
            draw::BlendFunction blend;
            blend.sourceConstantAlpha = alpha;
            // got is in container pixels, so subtracting the origin gives the place in dc: origin
            // -10 with got.left 0 draws from x 10.
            drawn = dc.AlphaBlend(got.left - at->x, got.top - at->y, got.Width(), got.Height(), src, 0, 0, got.Width(),
                                  got.Height(), blend);
        }
    }

    // Reached when nothing was drawn too; an early return added above would leave the container's
    // settings changed.
    ui::SetContainerAutoRedraw(container, autoRedraw);
    ui::SetContainerScaleMode(container, scale);
    return drawn;
}

}  // namespace vyx::controls
