// Showing the finished picture: one opaque copy onto the control, or a
// fade-in over tmrTimerDraw's ticks (alpha steps of 30, or 10 with the
// pointer on the thumb, then the opaque copy); or, after only some rows were
// drawn again, the copy of just the pixels the canvas does not show yet.
#include <algorithm>
#include <vector>

#include <cairo.h>

#include "controls/list/paint/list_painter.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

void ListPainter::PutOnCanvas(ctlListbox& list, std::uint8_t alpha) {
    const std::shared_ptr<ListPaintState> s = list.backBuffer_;
    draw::DeviceContext* canvas = list.CanvasDC();
    if (s && s->dc && canvas) {
        const int w = std::min(s->dc->Width(), canvas->Width());
        const int h = std::min(s->dc->Height(), canvas->Height());
        if (alpha == 255) {
            canvas->BitBlt(0, 0, w, h, s->dc.get(), 0, 0, draw::rop::SrcCopy);
        } else {
            draw::BlendFunction blend;
            blend.sourceConstantAlpha = alpha;
            canvas->AlphaBlend(0, 0, w, h, *s->dc, 0, 0, w, h, blend);
        }
    }
    list.UserControl::Refresh();
}

void ListPainter::PutChangesOnCanvas(ctlListbox& list) {
    const std::shared_ptr<ListPaintState> s = list.backBuffer_;
    ui::Surface* canvas = list.Canvas();
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!s || !s->bitmap || !canvas || !sys) return;
    const draw::Dib& d = *s->bitmap;
    const int W = d.Width(), H = d.Height();
    if (canvas->Width() != W || canvas->Height() != H) return PutOnCanvas(list, 255);
    // Row by row, what differs from what the canvas shows (the changed rows,
    // and whatever the canvas lost meanwhile, as by a resize and back).
    cairo_surface_flush(d.Surface());
    const std::vector<ui::Rect> parts = canvas->CopyDiffering([&d](int y) { return d.Row(y); });
    if (parts.empty()) return;
    // The canvas holds the picture: a paint message would present the whole control again.
    const bool paintDue = sys->NeedsPaint(list.hWnd());
    for (const ui::Rect& part : parts) sys->InvalidateRect(list.hWnd(), &part);
    if (!paintDue) sys->ValidateRect(list.hWnd());
}

bool ListPainter::FadesIn() const { return fade_ && l_.Ambient().UserMode && l_.mShowEffect; }

void ListPainter::Show(bool changesOnly) {
    if (!changesOnly && FadesIn()) {
        l_.fadeAlpha_ = 0;
        s_->fadeStep = l_.mHoverZone == 1 ? 10 : 30;
        l_.tmrTimerDraw.SetEnabled(true);
        return;  // GDI+ stays up until the last tick
    }
    l_.fadeAlpha_ = 255;
    if (changesOnly)
        PutChangesOnCanvas(l_);
    else
        PutOnCanvas(l_, 255);
    // GDI+ ends before the pump, so a redraw run from there keeps its own.
    s_->StopGdiPlus();
    if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
}

void ctlListbox::tmrTimerDraw_Timer() {
    std::weak_ptr<bool> alive = alive_;
    try {
        const std::shared_ptr<ListPaintState> s = backBuffer_;
        const std::int32_t step = s ? s->fadeStep : 30;
        const bool last = fadeAlpha_ > 255 - step;
        if (last) {
            tmrTimerDraw.SetEnabled(false);
            fadeAlpha_ = 255;
        } else {
            fadeAlpha_ = static_cast<std::uint8_t>(fadeAlpha_ + step);
        }
        ListPainter::PutOnCanvas(*this, fadeAlpha_);
        if (last && s) s->StopGdiPlus();
        if (alive.expired()) return;
        if (ui::WindowSystem* sys = ui::WindowSystem::Current()) sys->DoEvents();
    } catch (...) {
    }
}

bool ctlListbox::GdiPlusStarted() const { return backBuffer_ && backBuffer_->gdipStarted; }

const draw::DeviceContext* ctlListbox::BackBuffer() const {
    return backBuffer_ && backBuffer_->dc ? backBuffer_->dc.get() : nullptr;
}

}  // namespace vyx::controls
