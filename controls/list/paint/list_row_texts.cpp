// What a row says: the tag labels at the right end of its text line, the
// comment line, the main text with its unit (or the list's text for rows
// without one), and the expander box.
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;

namespace {

// DrawText flags: 0x20 single line, 0x4 vertical centring, 0x1 horizontal centring. The vertical
// bit works only together with the single-line bit.
constexpr unsigned kCentredLine = 0x25;
using listpaint::Rd;

}  // namespace

// Places the labels leftwards from the right text edge and reports the room each takes, which
// MainText subtracts. An entry of room is written only for a label with text, so the caller must
// pass zeros. With R = 200 and widths 20, 0 and 30, room becomes 32, 0, 42; label 3 spans 160 to
// 200 and label 1 spans 128 to 158.
void ListPainter::TagLabels(const Row& r, double room[3]) {
    const ListItem& it = *r.item;
    const std::string* texts[3] = {&it.Tag1Text, &it.Tag2Text, &it.Tag3Text};
    const std::int32_t colours[3] = {it.Tag1Color, it.Tag2Color, it.Tag3Color};
    double widths[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (texts[k]->empty()) continue;
        widths[k] = TextWidth(*texts[k]);
        // The box is 10 wider than its text; the other 2 pixels are the gap to whatever stands on
        // its left.
        room[k] = widths[k] + 12;
    }
    const std::int32_t R = r.text.right, T = r.text.top;
    const std::uint32_t back = l_.mBackColor;
    const std::uint32_t derived = ctlListbox::ShiftColor(back, r.index == l_.mListIndex ? -0.25f : -0.2f);
    // The room of the labels to the right of each one.
    const double after[3] = {room[1] + room[2], room[2], 0};
    for (int k = 0; k < 3; ++k) {
        if (texts[k]->empty()) continue;
        const double right = R - after[k];
        const draw::Rect box{Rd(right - (widths[k] + 10)), T, Rd(right), Rd(T + TextHeight(*texts[k]))};
        // A tag colour of -1 selects the shade derived from BackColor. The label's text is then
        // drawn in BackColor itself.
        const std::uint32_t colour = colours[k] == -1 ? derived : static_cast<std::uint32_t>(colours[k]);
        listpaint::DrawRoundRect(*dc_, box.left, box.top, box.right, box.bottom, colour, 1, true, 2);
        l_.DrawTextEffect(*dc_, *texts[k], box, kCentredLine, back, 0xFFFFFF, 0, "", 8);
    }
}

void ListPainter::CommentLine(const Row& r) {
    const ListItem& it = *r.item;
    if (it.Comment.empty() || !it.ShowComment) return;
    // Starts below the measured height of the main text, AddString included. The right edge is the
    // current one, so it is narrower once MainText has run.
    const draw::Rect box{r.text.left, Rd(r.text.top + TextHeight(it.Text + it.AddString)), r.text.right,
                         r.text.bottom};
    // Comment colours count 8388608 itself as light.
    const bool light = static_cast<std::int32_t>(r.textColor) >= 8388608;
    // The test is signed, so a system colour with its high bit set is negative and takes the +0.2
    // shift.
    const std::uint32_t colour = ctlListbox::ShiftColor(r.textColor, light ? -0.2f : 0.2f);
    const auto size = static_cast<float>(vb::CLng(static_cast<double>(l_.mFont.Size) - 1));
    l_.DrawTextEffect(*dc_, it.Comment, box, static_cast<unsigned>(l_.mTextAlign) | 0x4040, colour, 0xFFFFFF, 0, "",
                      size);
}

// Narrows r.text.right for good, not just for this call, so later steps on the row see the reduced
// width.
void ListPainter::MainText(Row& r, const double room[3]) {
    const ListItem& it = *r.item;
    r.text.right = Rd(r.text.right - (room[0] + room[1] + room[2]));
    draw::Rect box = r.text;
    unsigned format = r.format;
    std::string text = it.Text + it.AddString;
    if (it.ItemMode == item_mode::Colour) {
        format = kCentredLine;
    } else if (it.ItemMode == item_mode::Command) {
        box.top = r.T + 4;
        box.bottom = static_cast<std::int32_t>(static_cast<std::int64_t>(r.T) + r.H - 4);
        format = kCentredLine;
    } else if (it.Text.empty()) {
        // Replaces the whole string, so AddString is not shown either.
        text = l_.mDefaultNullListText;
    }
    l_.DrawTextEffect(*dc_, text, box, format, r.textColor, l_.mTextEffectColor, l_.mTextEffect);
}

// Shares its right edge with the text area before labels narrow it. At width 200, padding 4 and no
// reserve, the frame spans 186 to 196 and the expanded mark 188 to 194.
void ListPainter::ExpanderBox(const Row& r) {
    if (l_.mEditable || l_.mExpandItemHeight <= l_.mItemHeight) return;
    const std::int32_t E = Rd(static_cast<double>(width_) - l_.mpadding - reserve_);
    const std::int32_t V = r.T + l_.mpadding;
    listpaint::DrawRoundRect(*dc_, E - 10, V, E, V + 10, r.outlineColor, 1, false, 0);
    if (r.item->ItemExpanded) listpaint::DrawRoundRect(*dc_, E - 8, V + 2, E - 2, V + 8, r.markColor, 1, true, 0);
}

}  // namespace vyx::controls
