// Buttons on a headless form whose surface holds a known pattern, painted
// state by state into bitmaps of their size.
#pragma once

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/draw/draw_switches.h"
#include "tests/button/button_fixture.h"

namespace vyx::controls::testing {

namespace draw = platform::draw;

class PaintTest : public ButtonTest {
protected:
    void TearDown() override {
        draw::ResetDrawSwitches();
        ButtonTest::TearDown();
    }
    // The form's pixel (x, y) is Rgb(x, y, 0x80), each mod 256.
    static draw::ColorRef PatternAt(int x, int y) { return draw::Rgb(x & 255, y & 255, 0x80); }
    void FillPattern() {
        ui::Surface* s = sys->WindowSurface(form->hWnd());
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) s->Set(x, y, ui::PixelFromColorRef(PatternAt(x, y)));
    }
    // The form's pixel under the button's (x, y).
    draw::ColorRef Under(const ctlButton& b, int x, int y) const {
        const ui::Rect r = sys->RectInParent(b.hWnd());
        return PatternAt(r.left + x, r.top + y);
    }
    // One picture of the state, on a bitmap first filled with `ground`.
    draw::DibPtr Paint(ctlButton& b, int state, draw::ColorRef ground = 0) {
        auto dib = draw::DeviceContext::CreateCompatibleBitmap(std::max(1, b.ScaleWidth()), std::max(1, b.ScaleHeight()));
        for (int y = 0; y < dib->Height(); ++y) std::fill(dib->Row(y), dib->Row(y) + dib->Width(), draw::ToPixel(ground));
        draw::DeviceContext dc(dib);
        b.DrawButton(dc, state);
        return dib;
    }
    static draw::ColorRef Px(const draw::DibPtr& d, int x, int y) { return draw::FromPixel(d->PixelAt(x, y)); }
    // What the painter asked for in one picture.
    PaintRecord Record(ctlButton& b, int state) {
        PaintRecord r;
        b.SetPaintRecord(&r);
        Paint(b, state);
        b.SetPaintRecord(nullptr);
        return r;
    }
};

}  // namespace vyx::controls::testing
