// ctlSysTrayBalloon's look in a form designer: "Sys" and "Tray" in red.
#include "controls/small/systray_balloon.h"
#include "platform/ui/modal_loop.h"

namespace vyx::controls {

void ctlSysTrayBalloon::DrawDesignLook() {
    ui::Surface* s = Canvas();
    if (!s || s->Empty()) return;
    s->Fill(UserControl::BackColor());
    ui::PaintSurface(*s, [](platform::draw::DeviceContext& dc) {
        dc.SelectFont(platform::draw::Font::FromPoints("Trebuchet MS", 8.25));
        dc.SetBkMode(platform::draw::bk_mode::Transparent);
        dc.SetTextColor(255);
        dc.TextOut(3, 3, "Sys");
        dc.TextOut(3, 12, "Tray");
    });
}

}  // namespace vyx::controls
