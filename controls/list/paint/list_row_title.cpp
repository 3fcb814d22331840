// The left part of a row and its layout: separator and group header rows,
// the title column (thumbnail or title text), the segmentation line, the
// check box, and the rectangle and format of the row's texts.
#include "controls/list/paint/list_paint_primitives.h"
#include "controls/list/paint/list_painter.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;

namespace {

// The high bit marks a system colour and the low byte is its index, so these follow the user's
// Windows colours.
constexpr std::uint32_t k3dHighlight = 0x80000014u, kBtnFace = 0x8000000Fu;
constexpr std::int32_t kCheckBox = 12;
// DrawText format bits, combined below with the list's own alignment value.
constexpr unsigned kVCenter = 0x4, kSingleLine = 0x20, kExpandTabs = 0x40, kPathEllipsis = 0x4000;

using listpaint::Rd;
// Narrows a sum already formed in 64 bits. Callers must widen the first operand themselves, or the
// addition would overflow before it gets here.
std::int32_t Add(std::int64_t a) { return static_cast<std::int32_t>(a); }

// The tick of a drawn check box, as (x, first y, last y) columns.
struct TickColumn {
    // Both y ends are inclusive, and all three are offsets from the top left corner of the box
    // frame.
    int x, y0, y1;
};
// Runs from the tip of the long arm at x = 9 down to the lowest point at x = 5, then up the short
// arm to x = 3; each column is three pixels high.
constexpr TickColumn kTick[] = {{9, 3, 5}, {8, 4, 6}, {7, 5, 7}, {6, 6, 8}, {5, 7, 9}, {4, 6, 8}, {3, 5, 7}};

}  // namespace

// Puts a space between the two parts only when both have text: index "3" and comment "new" give "3
// new", while either alone stays without a stray blank.
std::string ListPainter::TitleCommentLine(std::int32_t row, std::int32_t count, bool showIndex,
                                          const std::string& comment) {
    const std::string index = showIndex ? ScrollIndexText(row, count) : std::string();
    return index + (index.empty() || comment.empty() ? "" : " ") + comment;
}

// True means the row was one of these two kinds and has been drawn here; false means nothing was
// drawn and the row still needs its other parts.
bool ListPainter::SeparatorOrHeader(const Row& r) {
    const ListItem& it = *r.item;
    const std::int32_t p = l_.mpadding;
    const std::int32_t right = Rd(static_cast<double>(width_) - p - reserve_);
    if (it.ItemMode == item_mode::Separator) {
        const double half = r.T + r.H / 2.0;
        // The positions differ by half a pixel before rounding, so the lines land on the same or
        // on adjacent pixel rows.
        for (const std::int32_t y : {Rd(half + 0.5), Rd(half)}) listpaint::DrawLine(*dc_, p, y, right, y, k3dHighlight, 1);
        return true;
    }
    if (it.ItemMode == item_mode::GroupHeader) {
        // 0x26 is single line and vertically centred plus 0x2, right alignment, so the header text
        // ends at the right edge.
        l_.DrawTextEffect(*dc_, it.TitleText, draw::Rect{p, r.T, right, Add(static_cast<std::int64_t>(r.T) + r.H)},
                          0x26, r.textColor, 0xFFFFFF, 0);
        return true;
    }
    return false;
}

// Sets titleWidth, from which SegmentationLine, CheckBox and TextRectangle take their left edges,
// so it must run before them. It stays 0 when the column has no room inside its padding: a width
// of 10 with padding 5 leaves 0 and gives no column.
void ListPainter::TitleColumn(Row& r) {
    r.titleWidth = 0;
    const std::int32_t style = l_.mTitleStyle;
    if (!(static_cast<std::int64_t>(l_.mTitleWidth) - 2LL * l_.mpadding > 0 && style > 0)) return;
    // A row's own image of type 5 wins over the title style, so it appears even where the style
    // asks for text.
    if ((r.item->Image && r.item->ThumbPictureType == 5) || style == 1)
        Thumbnail(r);
    else if (style == 2)
        TitleText(r);
    // Other title styles keep the column and draw nothing in it.
    r.titleWidth = l_.mTitleWidth;
}

// Type 5 uses the row's own image, types 1 to 4 a picture of the list, and type 6 a grey block.
// Anything else, or a picture that is not set, leaves the area empty apart from the optional
// frame.
void ListPainter::Thumbnail(const Row& r) {
    const ListItem& it = *r.item;
    const std::int32_t p = l_.mpadding, T = r.T, H = r.H, tw = l_.mTitleWidth;
    const draw::PicturePtr kinds[] = {l_.mPictureVideo, l_.mPictureAudio, l_.mPictureImage, l_.mPictureOther};
    draw::PicturePtr picture;
    if (it.Image && it.ThumbPictureType == 5)
        picture = it.Image;
    else if (it.ThumbPictureType >= 1 && it.ThumbPictureType <= 4)
        picture = kinds[it.ThumbPictureType - 1];
    if (picture) {
        l_.RenderThumb(*dc_, picture, p, T + p, tw - 2 * p, Add(static_cast<std::int64_t>(H) - 2LL * p - 1));
    } else if (it.ThumbPictureType == 6) {
        // Inset by one pixel so that the frame stays visible around it: with a title width of 60
        // and padding 4 the block spans 5 to 55 and the frame 4 to 56.
        listpaint::DrawRoundRect(*dc_, p + 1, T + p + 1, tw - p - 1, Add(static_cast<std::int64_t>(T) + H - p - 2),
                                 0x808080, 1, true, 0);
    }
    if (l_.mThumbBlack)
        listpaint::DrawRoundRect(*dc_, p, T + p, tw - p, Add(static_cast<std::int64_t>(T) + H - p), kBtnFace, 1, false,
                                 0);
}

void ListPainter::TitleText(const Row& r) {
    const ListItem& it = *r.item;
    const std::int32_t p = l_.mpadding, T = r.T, H = r.H;
    const std::int32_t left = p, right = l_.mTitleWidth - p;
    const unsigned align = static_cast<unsigned>(l_.mTitleAlign);
    // With neither comment nor index there is a single line, centred in the row at the default
    // size; otherwise two smaller lines are stacked from the top.
    if (it.TitleComment.empty() && !l_.mShowListIndexInTitle) {
        l_.DrawTextEffect(*dc_, it.TitleText, draw::Rect{left, T, right, Add(static_cast<std::int64_t>(T) + H - 1)},
                          align | kVCenter | kSingleLine | kExpandTabs | kPathEllipsis, r.textColor, 0xFFFFFF, 0);
        return;
    }
    const float small = static_cast<float>(vb::CLng(static_cast<double>(l_.mFont.Size) - 1));
    // Leaves out kVCenter because the title's box reaches down to the row's lower padding;
    // centring would push the title into the comment line.
    const unsigned format = align | kSingleLine | kExpandTabs | kPathEllipsis;
    const std::string line = TitleCommentLine(r.index, l_.ListCount(), l_.mShowListIndexInTitle, it.TitleComment);
    // Comment colours count 8388608 itself as light.
    const bool light = static_cast<std::int32_t>(r.textColor) >= 8388608;
    const std::uint32_t commentColor = ctlListbox::ShiftColor(r.textColor, light ? -0.2f : 0.2f);
    const std::int32_t bottom = Add(static_cast<std::int64_t>(T) + H - p - 1);
    const std::int32_t commentTop = Rd(TextHeight(it.TitleText) + T + p);
    l_.DrawTextEffect(*dc_, line, draw::Rect{left, commentTop, right, bottom}, format, commentColor, 0xFFFFFF, 0, "",
                      small);
    l_.DrawTextEffect(*dc_, it.TitleText, draw::Rect{left, T + p, right, bottom}, format, r.textColor, 0xFFFFFF, 0, "",
                      small);
}

// Two vertical gradients meet at half height, so the line colour is strongest there and fades into
// the row colour at both ends. For H = 40 and a line padding of 3 they cover T + 3 to T + 20 and T
// + 20 to T + 36. Without a title column the strip sits at x = 0.
void ListPainter::SegmentationLine(const Row& r) {
    if (!l_.mShowSegmentationLine) return;
    const std::int32_t x = r.titleWidth, T = r.T, half = r.H / 2;
    const std::uint32_t row = draw::TranslateColor(r.rowColor);
    const std::uint32_t line = draw::TranslateColor(l_.mSegmentationLineColor);
    const std::int32_t pad = l_.mSegmentationLinePadding;
    ctlListbox::FillGradientRect(*dc_, x, T + pad, x + segmentAllowance_, T + half, 1, row, line);
    ctlListbox::FillGradientRect(*dc_, x, T + half, x + segmentAllowance_,
                                 Add(static_cast<std::int64_t>(T) + r.H - pad - 1), 1, line, row);
}

// Needs titleWidth and sets checkWidth, which stays 0 for command rows and lists without boxes so
// that their text moves left. With a title width of 60 and padding 4, the frame spans 64 to 77,
// checkWidth is 16 and the text starts at 80.
void ListPainter::CheckBox(Row& r) {
    r.checkWidth = 0;
    if (!l_.mShowCheckBox || r.item->ItemMode == item_mode::Command) return;
    const std::int32_t L = r.titleWidth + l_.mpadding;
    const std::int32_t B = Rd(r.T + (r.H - kCheckBox) / 2.0);
    listpaint::DrawRoundRect(*dc_, L, B, L + 13, B + 13, r.outlineColor, 1, false, 0);
    if (r.item->Checked) {
        if (l_.mPictureCheckBox) {
            l_.RenderThumb(*dc_, l_.mPictureCheckBox, L + 1, B + 1, 11, 11);
        } else {
            for (const TickColumn& c : kTick)
                for (int y = c.y0; y <= c.y1; ++y) dc_->SetPixel(L + c.x, B + y, r.markColor);
        }
    }
    r.checkWidth = kCheckBox + l_.mpadding;
}

// Runs after TitleColumn and CheckBox, whose widths give the left edge, and reads progressReserve
// for the lower edge. MainText, TagLabels and CommentLine then work inside this rectangle.
void ListPainter::TextRectangle(Row& r) {
    const ListItem& it = *r.item;
    const std::int32_t p = l_.mpadding;
    const std::int64_t T = r.T, H = r.H;
    r.text.left = r.titleWidth + r.checkWidth + p;
    r.text.right = Rd(static_cast<double>(width_) - p - reserve_);
    const double M = TextHeight("M");
    // When a line and both paddings do not fit, the padding is dropped and one line's height is
    // centred instead. With T = 0, H = 20, M = 16, padding 4 and no progress reserve, 24 exceeds
    // 20, so the text runs from 2 to 17; H = 30 fits and gives 4 to 25.
    const bool fits = M + 2.0 * p <= static_cast<double>(H);
    const unsigned align = static_cast<unsigned>(l_.mTextAlign);
    // An editable list ignores the progress reserve, and uses the full row height when the line
    // fits.
    if (l_.mEditable) {
        r.text.top = fits ? Add(T) : Rd((H - M) / 2 + T);
        r.text.bottom = fits ? Add(T + H - 1) : Rd((H - M) / 2 + T + M - 1);
        r.format = align | kVCenter | kSingleLine;
        return;
    }
    r.text.top = fits ? Add(T + p) : Rd((H - M) / 2 + T);
    r.text.bottom = fits ? Add(T + H - p - r.progressReserve - 1) : Rd(T + H - (H - M) / 2 - r.progressReserve - 1);
    const bool comment = !it.Comment.empty() && it.ShowComment;
    // With a comment the main text must stay at the top, because CommentLine starts one text
    // height below text.top.
    r.format = comment ? align | kExpandTabs | kPathEllipsis : align | kVCenter | kSingleLine | kExpandTabs | kPathEllipsis;
}

}  // namespace vyx::controls
