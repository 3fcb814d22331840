// ctlCustomFrame's drawing: the cleared surface, the caption, and the line
// elements in their drawing order. The see-through background is a colour
// key of the layered window that no element is ever drawn in.
#include "controls/small/custom_frame.h"
#include "platform/draw/device_context.h"
#include "platform/runtime/vb.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/window_system.h"

namespace vyx::controls {

namespace ui = platform::ui;
namespace draw = platform::draw;

namespace {

// A colour as drawn: system colours resolved, the key colour moved off by one.
draw::ColorRef Drawn(std::int32_t colour) {
    // TranslateColor runs before the comparison because a system colour may resolve to the key.
    // With the key 0x00FD01FE the result is 0x00FD01FF, a difference too small to see; left alone,
    // that line or background would become a hole in a see-through window.
    draw::ColorRef c = draw::TranslateColor(static_cast<draw::ColorRef>(colour));
    return c == ctlCustomFrame::kSeeThroughKey ? c ^ 1u : c;
}

int ToPixels(float twips, float tpp) {
    double v = twips / tpp;
    // Written as a negated range so that NaN, which fails both comparisons, is caught too and
    // gives 1000000. CLng then gets values of moderate size only; 30 twips at 15 per pixel give 2.
    if (!(v > -1e6 && v < 1e6)) return v < 0 ? -1000000 : 1000000;
    return vb::CLng(v);
}

}  // namespace

void ctlCustomFrame::Repaint() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !hWnd()) return;
    const bool seeThrough = backType_ == 0;
    const ui::Hwnd h = hWnd();
    const std::uint32_t ex = sys->GetWindowLong(h, ui::GWL_EXSTYLE);
    if (seeThrough) {
        // The layered style has to be on the window before its colour key can be set. Both happen
        // ahead of the surface check, so the style follows backType_ even while there is nothing
        // to draw on.
        if (!(ex & ui::WS_EX_LAYERED)) sys->SetWindowLong(h, ui::GWL_EXSTYLE, ex | ui::WS_EX_LAYERED);
        sys->SetLayeredAttributes(h, kSeeThroughKey, 255, ui::LWA_COLORKEY);
    } else if (ex & ui::WS_EX_LAYERED) {
        sys->SetWindowLong(h, ui::GWL_EXSTYLE, ex & ~ui::WS_EX_LAYERED);
    }
    ui::Surface* surface = Canvas();
    if (!surface || surface->Empty()) return;
    const float tppX = sys->TwipsPerPixelX(), tppY = sys->TwipsPerPixelY();
    const draw::ColorRef back = seeThrough ? kSeeThroughKey : Drawn(backColor_);
    // The qualified call sets the base class's colour and leaves backColor_ alone, so the key
    // never shows up as the BackColor property.
    UserControl::SetBackColor(ui::PixelFromColorRef(back));
    ui::PaintSurface(*surface, [&](draw::DeviceContext& dc) {
        dc.SelectBrush(draw::Brush::Solid(back));
        dc.PatBlt(0, 0, dc.Width(), dc.Height(), draw::rop::PatCopy);
        if (!caption_.empty()) {
            auto [cx, cy] = CaptionPosition();
            dc.SelectFont(draw::Font::FromPoints("Trebuchet MS", 9));
            dc.SetBkMode(draw::bk_mode::Transparent);
            dc.SetTextColor(0);
            dc.TextOut(ToPixels(cx, tppX), ToPixels(cy, tppY), caption_);
        }
        // Later entries paint over earlier ones, so where two lines cross or coincide the order in
        // order_ decides which colour is seen.
        for (LineId id : order_) {
            const FrameLine& line = lines_[id];
            if (!line.Visible) continue;
            dc.SelectPen(draw::Pen{line.Dotted ? draw::pen_style::Dot : draw::pen_style::Solid, line.Width,
                                   Drawn(line.Color)});
            dc.MoveTo(ToPixels(line.X1, tppX), ToPixels(line.Y1, tppY));
            dc.LineTo(ToPixels(line.X2, tppX), ToPixels(line.Y2, tppY));
        }
    });
    sys->InvalidateRect(h);
}

}  // namespace vyx::controls
