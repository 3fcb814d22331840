// The small decorations: separators, size grip, inner line, drop-down symbol.
#include "controls/button/ctl_button.h"
#include "controls/button/paint/button_back_tone.h"
#include "platform/draw/device_context.h"
#include "platform/runtime/vb.h"
#include "platform/ui/form.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace ui = platform::ui;

void ctlButton::DrawSeparators(draw::DeviceContext& dc, std::uint32_t border, std::int32_t W, std::int32_t H) {
    // The separator slants: it starts 6 pixels right of TitleWidth_ at row 4 and ends at
    // TitleWidth_ near the bottom.
    if (!Title_.empty())
        DrawLine(dc, TitleWidth_ + 6, 4, TitleWidth_, vb::CLng(static_cast<double>(H) - 4), 1, border);
    // Column W - 19 borders the strip W - 18 to W - 1 where DrawDropDownSymbol puts its dots, so
    // these offsets have to change together.
    if (ShowDropDownSymbol_ != 0) DrawLine(dc, W - 19, 4, W - 19, H - 4, 1, border);
}

void ctlButton::DrawGrip(draw::DeviceContext& dc) {
    if (Mode_ != ucModeStatusBar || !StatusBarResize_) return;
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    // The parent form's own state comes first, then the window system's by handle. With neither at
    // hand the state counts as Normal and the grip is drawn.
    const ui::WindowState state = ParentForm() ? ParentForm()->GetWindowState()
                                  : sys        ? sys->State(ParentFormHwnd())
                                               : ui::WindowState::Normal;
    if (state != ui::WindowState::Normal) return;
    const ui::Rect& g = gripRect_;
    const std::uint32_t light = ShiftColor(BackColor_, 0.1f);
    // One pair of diagonals every 5 pixels: a grip 15 wide gives i = 1, 6 and 11. The shifted
    // colour goes down first, so BackColor_ wins where the two lines touch.
    for (std::int32_t i = 1; i <= g.right - g.left; i += 5) {
        DrawLine(dc, g.left + i + 1, g.bottom, g.right, g.top + i + 1, 1, light);
        DrawLine(dc, g.left + i, g.bottom, g.right, g.top + i, 1, BackColor_);
    }
}

void ctlButton::DrawInnerLine(draw::DeviceContext& dc, std::int32_t W, std::int32_t H) {
    // Half the line width moves the centre line inwards. With W = 100, padding 2 and width 3, h is
    // 1, L is 3 and R is 96, both 3 pixels in from the outer columns 0 and 99.
    const std::int32_t p = InnerLinePadding_, w = InnerLineWidth_, h = w / 2;
    const std::int32_t L = p + h, T = p + h;
    const std::int32_t R = vb::CLng(static_cast<double>(W) - 1 - p - h);
    const std::int32_t B = vb::CLng(static_cast<double>(H) - 1 - p - h);
    if (UseGDIPlus_) {
        const std::int16_t r = ShowCorner_ ? 1 : 0;
        DrawRoundRectPath(dc, static_cast<float>(L), static_cast<float>(T), static_cast<float>(R),
                          static_cast<float>(B), static_cast<float>(w), InnerLineColor_, r, r, r, r);
        return;
    }
    DrawLine(dc, L, T, L, B - 1, w, InnerLineColor_);
    DrawLine(dc, R, T, R, B, w, InnerLineColor_);
    DrawLine(dc, L, T, R, T, w, InnerLineColor_);
    DrawLine(dc, L, B, R, B, w, InnerLineColor_);
    if (!ShowCorner_) return;
    // The pixels to soften lie diagonally inside the frame's corners: with the same numbers p + w
    // is 5 and far is 94, each 5 in from its edge.
    const std::int32_t far = vb::CLng(static_cast<double>(W) - 1 - p - w);
    const std::int32_t low = vb::CLng(static_cast<double>(H) - 1 - p - w);
    const std::int32_t rx = vb::CLng(static_cast<double>(W) - 3), ry = vb::CLng(static_cast<double>(H) - 3);
    const struct {
        std::int32_t x, y, readX, readY;
    } corners[] = {{p + w, p + w, 2, 2}, {far, low, rx, ry}, {p + w, low, 2, ry}, {far, p + w, rx, 2}};
    for (const auto& c : corners) {
        const draw::ColorRef under = dc.GetPixel(c.readX, c.readY);
        // Nothing is read outside the picture: that corner keeps its line colour.
        if (under == draw::kInvalidColor) continue;
        // At 0.7 the pixel keeps 30 percent of the line colour: a channel of 200 over 100 becomes
        // 130.
        dc.SetPixel(c.x, c.y, BlendColor(InnerLineColor_, under, 0.7f));
    }
}

void ctlButton::DrawDropDownSymbol(draw::DeviceContext& dc, std::int32_t W, std::int32_t H) {
    std::uint32_t colour = ShiftColor(BackColor_, LightBack(BackColor_) ? -0.5f : 0.5f);
    if (!Enabled_) colour = BackColorDisable_;
    if (ShowDropDownSymbol_ == 1) {
        DrawCaptionText(dc, "...", ui::Rect{W - 18, 0, W - 1, H - 1}, colour, 37);
        return;
    }
    const std::int32_t R = vb::CLng(static_cast<double>(H) / 2);
    // Rows R - 2 .. R + 1, 1 to 7 pixels wide, widening downwards (2) or upwards (3).
    for (std::int32_t k = 0; k < 4; ++k) {
        // At k = 0 the downward form spans W - 11 to W - 10, at k = 3 W - 14 to W - 7. Codes other
        // than 1 and 2 take the upward form.
        const std::int32_t half = ShowDropDownSymbol_ == 2 ? k : 3 - k;
        DrawLine(dc, W - 11 - half, R - 2 + k, W - 10 + half, R - 2 + k, 1, colour);
    }
}

}  // namespace vyx::controls
