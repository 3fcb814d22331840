// The control's painting members: its state (GDI+ running, the font, the
// container) handed to the shared primitives.
#include "controls/common/parent_blend.h"
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"

namespace vyx::controls {

namespace draw = platform::draw;

// GDI+ is used only if the setting asks for it and a session is running; otherwise the primitive
// takes its plain route. An exception ends the drawing quietly, so a failed gradient does not stop
// the caller.
void ctlListbox::DrawGradient(draw::DeviceContext& hDC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                              std::int32_t Height, float Angle, std::uint32_t Color1, std::uint32_t Color2) {
    try {
        listpaint::DrawGradient(hDC, X, Y, Width, Height, Angle, Color1, Color2, mUseGDIPlus && GdiPlusStarted());
    } catch (...) {
    }
}

// The GDI+ setting is not consulted here because this fill has no other route: without a running
// session the primitive opens one for the call.
void ctlListbox::FillGradientPath(draw::DeviceContext& hDC, float Left, float Top, float Right, float Bottom,
                                  std::uint32_t Color1, std::uint32_t Color2, std::uint8_t Alpha1,
                                  std::uint8_t Alpha2) {
    try {
        listpaint::FillGradientPath(hDC, Left, Top, Right, Bottom, Color1, Color2, Alpha1, Alpha2, GdiPlusStarted());
    } catch (...) {
    }
}

// Returns how many times the text was drawn, the copies included: 1 without an effect, 5 for
// effect 4, and 0 if drawing threw. An empty font name and a size of -1 fall back to mFont.
int ctlListbox::DrawTextEffect(draw::DeviceContext& hDC, const std::string& Text, const draw::Rect& rect,
                               unsigned Format, std::uint32_t TextColor, std::uint32_t EffectColor,
                               std::int32_t Effect, const std::string& FontName, float FontSize, bool Bold) {
    try {
        return listpaint::DrawTextEffect(hDC, Text, rect, Format, TextColor, EffectColor, Effect, mFont, FontName,
                                         FontSize, Bold);
    } catch (...) {
        return 0;
    }
}

// Unlike the gradient and text members this one catches nothing, so an exception reaches the
// caller.
void ctlListbox::DrawLine(draw::DeviceContext& hDC, std::int32_t X1, std::int32_t Y1, std::int32_t X2,
                          std::int32_t Y2, std::uint32_t Color, std::int32_t Width) {
    listpaint::DrawLine(hDC, X1, Y1, X2, Y2, Color, Width);
}

void ctlListbox::DrawRoundRect(draw::DeviceContext& hDC, std::int32_t Left, std::int32_t Top, std::int32_t Right,
                               std::int32_t Bottom, std::uint32_t Color, std::int32_t PenWidth, bool Fill,
                               std::int32_t CornerSize) {
    listpaint::DrawRoundRect(hDC, Left, Top, Right, Bottom, Color, PenWidth, Fill, CornerSize);
}

// A failed blend is swallowed and leaves the canvas as far as it got.
void ctlListbox::BlendContainerBackground(draw::DeviceContext& hDC, std::uint8_t Alpha) {
    try {
        BlendParentBackground(*this, hDC, Alpha);
    } catch (...) {
    }
}

}  // namespace vyx::controls
