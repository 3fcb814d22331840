// The two rows with a look of their own: the button-like box of a command
// row and the swatch in front of a colour row's value.
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;

namespace {

// The box fill by state: one colour in the flat styles, else top and bottom.
struct CommandFill {
    float flat, top, bottom;
};
constexpr CommandFill kPressed{-0.05f, 0.1f, 0.0f}, kHover{0.15f, 0.2f, 0.0f}, kPlain{0.1f, 0.2f, -0.1f};

bool FlatStyle(std::int32_t style) { return style == 0 || style == 10 || style == 27; }

}  // namespace

void ListPainter::CommandBox(const Row& r) {
    const std::int32_t h = vb::CLng(l_.mpadding / 2.0);
    const std::int32_t left = r.text.left - h;
    const std::int32_t top = r.T + h - 1;
    const std::int32_t right = width_ - 1 - reserve_ - h;
    const auto bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(r.T) + r.H - h);
    const CommandFill& f = (state_ == 3 && r.index == l_.mListIndex) ? kPressed
                           : (r.index == hot_ && state_ == 2)        ? kHover
                                                                     : kPlain;
    const std::uint32_t back = draw::TranslateColor(l_.mBackColor);
    const auto shade = [&](float k) { return ctlListbox::ShiftColor(back, k); };
    if (FlatStyle(l_.mStyle))
        ctlListbox::FillGradientRect(*dc_, left, top, right, bottom, 1, shade(f.flat), shade(f.flat));
    else
        ctlListbox::FillGradientRect(*dc_, left, top, right, bottom, 1, shade(f.top), shade(f.bottom));
    listpaint::DrawRoundRect(*dc_, left, top, right, bottom, shade(-0.2f), 1, false, 0);
}

void ListPainter::ColorSwatch(Row& r) {
    const std::int32_t x = r.text.left + r.checkWidth;
    const std::int32_t top = r.T + l_.mpadding;
    const auto bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(r.T) + r.H - l_.mpadding);
    listpaint::DrawRoundRect(*dc_, x, top, x + 35, bottom, r.swatchFrame, 1, true, 0);
    listpaint::DrawRoundRect(*dc_, x + 1, top + 1, x + 34, bottom - 1, r.swatchColor, 1, true, 0);
    r.text.left = x + 40;
    r.text.right = vb::CLng(static_cast<double>(width_) - l_.mpadding - reserve_);
}

}  // namespace vyx::controls
