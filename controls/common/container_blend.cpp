/*
 * Clips the control's rectangle against the container's surface once, then copies or blends that
 * single piece, so both drawing calls use the same coordinates.
 */
#include "controls/common/container_blend.h"

#include <algorithm>

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

void BlendContainerPicture(draw::DeviceContext& dst, ui::UserControl& control, int width, int height,
                           std::uint8_t alpha) {
    if (alpha == 0 || width <= 0 || height <= 0) return;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys) return;
    draw::DeviceContext* src = control.ContainerDC();
    if (!src) return;
    const ui::Rect at = sys->RectInParent(control.hWnd());
    // The part of the control's rectangle that the container's picture covers.
    const int x0 = std::max(0, -at.left), y0 = std::max(0, -at.top);
    // These bounds are in control pixels; adding at.left or at.top gives the source position. With
    // at.left -10, width 100 and a source 60 wide, x runs from 10 up to 70 and reads source
    // columns 0 to 59.
    const int x1 = std::min(width, src->Width() - at.left), y1 = std::min(height, src->Height() - at.top);
    if (x1 <= x0 || y1 <= y0) return;
    if (alpha == 255) {
        dst.BitBlt(x0, y0, x1 - x0, y1 - y0, src, at.left + x0, at.top + y0, draw::rop::SrcCopy);
        return;
    }
    draw::BlendFunction blend;
    blend.sourceConstantAlpha = alpha;
    dst.AlphaBlend(x0, y0, x1 - x0, y1 - y0, *src, at.left + x0, at.top + y0, x1 - x0, y1 - y0, blend);
}

}  // namespace vyx::controls
