// The list's redraw frame and chrome by pixels on the headless host: the
// Refresh gate, the fit boundary and the thumb, the full-row record, the
// grid-line rules, the empty list, the title label, the scroll index, the
// tip box, focus bar and border styles, and the fade-in.
#include "controls/list/paint/list_painter.h"
#include "controls/list/paint/list_paint_primitives.h"
#include "platform/runtime/vb.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

namespace draw = platform::draw;

// Sets up a list of known size and colours, lets it paint, then compares single pixels and
// geometry getters with hand-worked values. Make holds painting back while it applies the
// properties and rows, and releasing Refresh at its end draws them. From then on setters paint by
// themselves, while changes made through test hooks or timers are followed by an explicit
// RedrawList. The list member is shared by all helpers and replaced by each Make, so table-driven
// tests start every case from a new control.
class PaintTest : public ListTest {
protected:
    std::unique_ptr<ctlListbox> list;
    // A list of w × h pixels, no border, white, red grid lines; `rows` rows of `item`.
    void Make(int w, int h, int rows, int item, bool border = false) {
        list = MakeList();
        list->MovePixels(10, 10, w, h);
        // Setters redraw as soon as they are called, so painting is held back until the colours,
        // height and rows are all in place.
        list->SetRefresh(false);
        list->SetShowBorder(border);
        // Also moves ItemColor and BorderColor, so rows come out white too. A test that wants its
        // own border colour must set it after this call.
        list->SetBackColor(0xFFFFFF);
        list->SetGridLineColor(kRed);
        list->SetItemHeight(item);
        for (int i = 0; i < rows; ++i) list->AddItem("k" + std::to_string(i), "t");
        list->SetRefresh(true);
    }
    // Converts the canvas pixel to the colour-reference form the colour properties use, so a
    // result compares directly with a property value.
    std::uint32_t At(int x, int y) { return ui::ColorRefFromPixel(list->Canvas()->At(x, y)); }
};

TEST_F(PaintTest, RefreshGateAndOneCopy) {
    Make(100, 100, 0, 20);
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);
    // Make has already drawn, so only the difference from this count says anything about the calls
    // below.
    const int before = list->LastRedraw().count;
    list->SetRefresh(false);
    list->SetBackColor(kBlue);
    EXPECT_EQ(At(50, 50), 0xFFFFFFu) << "Refresh False paints nothing";
    EXPECT_EQ(list->LastRedraw().count, before);
    list->SetRefresh(true);
    EXPECT_EQ(list->LastRedraw().count, before + 1) << "one redraw";
    EXPECT_EQ(At(50, 50), kBlue);
}

TEST_F(PaintTest, FitBoundaryAndThumb) {
    Make(100, 99, 5, 20);  // 100 = V + 1: the rows fit
    EXPECT_EQ(list->ScrollStripWidth(), 0);
    EXPECT_EQ(list->ThumbLength(), 0);
    // Column 97 lies inside the strip a thumb would occupy, so white here proves that no thumb was
    // drawn.
    EXPECT_EQ(At(97, 5), 0xFFFFFFu);
    list->MovePixels(10, 10, 100, 98);  // one pixel less: they overflow
    EXPECT_EQ(list->ScrollStripWidth(), 6);
    EXPECT_GT(list->ThumbLength(), 0);
    // 15 percent of 255 off white: 255 - 38.25 = 216.75, rounded to 217, which gives 0xD9D9D9.
    const std::uint32_t thumb = ctlListbox::ShiftColor(0xFFFFFF, -0.15f);
    EXPECT_EQ(At(97, 5), thumb);
    // 5 wide without a border, 8 under the pointer.
    EXPECT_EQ(list->ThumbRect(), (draw::Rect{95, 0, 100, list->ThumbLength()}));
    EXPECT_EQ(At(95, 5), thumb);
    // The strip is 6 wide and starts at column 94, but the thumb is 5 wide and starts at 95, so
    // this column keeps the background.
    EXPECT_EQ(At(94, 5), 0xFFFFFFu);
    list->SetHoverZoneForTests(1);
    // The arguments are the hover state, the hovered row (-1 for none), a label, and whether the
    // picture fades in.
    list->RedrawList(0, -1, "t", false);
    // 100 - 8 = 92: the thumb grows to the left while its right edge stays at the list's edge.
    EXPECT_EQ(list->ThumbRect().left, 92);
    EXPECT_EQ(At(92, 5), thumb);
    EXPECT_EQ(At(91, 5), 0xFFFFFFu);
}

TEST_F(PaintTest, ThumbNeverShorterThanARow) {
    // The rows need 1000 × 20 = 20000 pixels and 200 are visible, so the proportional length is
    // 200 × 200 / 20000 = 2.
    Make(100, 200, 1000, 20);
    EXPECT_EQ(list->ThumbLength(), 20) << "2 by the share, raised to a row";
}

TEST_F(PaintTest, FirstFullRowWithAndWithoutBorder) {
    // Four rows take 80 of 100 pixels and nothing is scrolled, so only the border setting can move
    // the record between the two checks.
    Make(100, 100, 4, 20, false);
    EXPECT_EQ(list->FirstVisibleRow(), 1);
    list->SetShowBorder(true);
    EXPECT_EQ(list->FirstVisibleRow(), 0);
}

// Classifies the bottom pixel line of each row by probing two columns, and compares the four
// results with the case's list.
TEST_F(PaintTest, GridLineRules) {
    using G = ListPainter::GridLine;
    // One combination of settings with the line expected under each row. A listIndex of -1 means
    // no selection, and a state of 0 switches the hover rule off even when a row is given as hot.
    struct Case {
        const char* what;
        std::int32_t style, listIndex;
        bool highlight, pressShadow, hoverShadow;
        float state;
        std::int32_t hot, header;  // the hovered row, a group header row (-1 none)
        std::vector<G> lines;      // rows 0..3
    };
    const G N = G::None, P = G::Padded, F = G::Full;
    const std::vector<Case> cases = {
        {"plain rows", 0, -1, true, false, false, 0, -1, -1, {P, P, P, P}},
        {"selected and the row above", 0, 2, true, false, false, 0, -1, -1, {P, N, N, P}},
        {"no highlight", 0, 2, false, false, false, 0, -1, -1, {P, P, P, P}},
        {"press shadow on the selected", 0, 2, false, true, false, 0, -1, -1, {P, P, N, P}},
        // Row 0's line is there, under the hover band that fades above row 1.
        {"hovered row", 0, -1, true, false, true, 2, 1, -1, {N, N, P, P}},
        {"hover needs the state", 0, -1, true, false, true, 0, 1, -1, {P, P, P, P}},
        {"group header full, none above it", 0, -1, true, false, false, 0, -1, 2, {P, N, F, P}},
        {"group header with press shadow", 0, -1, true, true, false, 0, -1, 2, {P, N, N, P}},
        {"style 25: above the selected", 25, 2, true, false, false, 0, -1, -1, {P, P, N, P}},
        {"style 26: under the selected", 26, 2, true, false, false, 0, -1, -1, {P, N, P, P}},
    };
    for (const Case& c : cases) {
        // Four rows of 20 fit into 200 pixels, so no thumb covers the right-hand probe and the
        // last row's line is not dropped for overflow.
        Make(100, 200, 4, 20);
        list->SetRefresh(false);
        // Must come before the colours: a style preset overwrites BackColor and can overwrite the
        // grid-line colour as well.
        list->SetStyle(c.style);
        list->SetBackColor(0xFFFFFF);
        list->SetGridLineColor(kRed);
        // A padded line runs from column 5 up to column 94. Column 2 is therefore red only for a
        // full line, and column 95 is the first one past a padded line.
        list->SetGridLinePadding(5);
        list->SetShowHighlight(c.highlight);
        list->SetShowItemPressShadow(c.pressShadow);
        list->SetShowItemHoverShadow(c.hoverShadow);
        if (c.header >= 0) list->SetItemMode(c.header, item_mode::GroupHeader);
        list->SetListIndex(c.listIndex);
        list->SetRefresh(true);
        list->RedrawList(c.state, c.hot, "t", false);
        for (int i = 0; i < 4; ++i) {
            const int y = i * 20 + 19;
            // Column 2 is tested first because a full line also covers column 10 and would
            // otherwise be taken for a padded one.
            const G got = At(2, y) == kRed ? F : At(10, y) == kRed ? P : N;
            EXPECT_EQ(got, c.lines[i]) << c.what << ", row " << i;
            if (got == P) { EXPECT_EQ(At(95, y), 0xFFFFFFu) << "padded at the right end too"; }
        }
    }
}

TEST_F(PaintTest, NoLineUnderTheLastRowThatOverflows) {
    Make(100, 50, 4, 20);
    // 4 × 20 - 50 = 30, the offset at which the last row ends exactly at the bottom edge.
    list->SetScrollOffsetForTests(30);
    list->RedrawList(0, -1, "t", false);
    // Rows 1 to 3 are drawn; row 3 is the last and the rows overflow.
    EXPECT_EQ(At(10, 2 * 20 + 19 - 30), kRed);
    // Row 3's bottom line falls at 60 + 19 - 30 = 49, the last pixel line of the list.
    EXPECT_EQ(At(10, 3 * 20 + 19 - 30), 0xFFFFFFu);
}

TEST_F(PaintTest, EmptyListPictureAndSeeThrough) {
    auto dib = draw::Dib::Create(40, -40);
    draw::DeviceContext pdc(dib);
    pdc.FillRect({0, 0, 40, 40}, draw::Brush::Solid(kBlue));
    Make(100, 100, 0, 20);
    list->SetListTitle("标题");
    list->SetDefaultImage(draw::Picture::FromDib(dib));
    EXPECT_EQ(At(50, 50), kBlue) << "fitted into the whole list";
    EXPECT_EQ(At(50, 10), kBlue) << "no title label over the picture";
    // Has to be filled before TransparentBack is set, because that setter redraws at once and
    // takes the container's pixels then.
    sys.WindowSurface(form->hWnd())->Fill(ui::PixelFromColorRef(kGreen));
    list->SetTransparentBack(true);
    EXPECT_EQ(At(50, 50), kGreen) << "the container's picture, not the default image";
    list->AddItem("a", "a");
    EXPECT_EQ(At(10, 19), kRed) << "the rows over the container's picture";
    EXPECT_EQ(At(10, 10), kGreen);
}

TEST_F(PaintTest, TitleLabelGeometry) {
    Make(200, 100, 2, 30);
    list->SetListTitle("AB");
    // The text is measured on the list's own drawing context, so the expected box follows the font
    // the label is drawn with.
    const draw::DeviceContext* b = list->BackBuffer();
    ASSERT_NE(b, nullptr);
    const auto [tw, th] = b->MeasureText("AB");
    // The 8 is the default padding. The right edge is 191, so the border's last column is 189 and
    // column 190 is already background.
    const int left = vb::CLng(200 - 8 - 21 - tw), right = 200 - 8 - 1, bottom = vb::CLng(8 + th);
    const std::uint32_t border = list->BorderColor();
    EXPECT_EQ(At(left, 9 + 2), border);
    EXPECT_EQ(At(left - 1, 11), 0xFFFFFFu);
    EXPECT_EQ(At(right - 2, 11), border);
    EXPECT_EQ(At(right - 1, 11), 0xFFFFFFu);
    EXPECT_EQ(At(left + 3, 8), border) << "the top edge at padding";
    EXPECT_EQ(At(left + 3, bottom - 2), border);
    EXPECT_EQ(At(left + 3, bottom - 1), 0xFFFFFFu);
    list->RedrawList(2, 0, "t", false);
    EXPECT_EQ(At(left, 11), 0xFFFFFFu) << "not while hovering";
    list->RedrawList(0, -1, "t", false);
    EXPECT_EQ(At(left, 11), border);
    list->SetEditable(true);
    EXPECT_EQ(At(left, 11), 0xFFFFFFu) << "not on an editable list";
}

TEST_F(PaintTest, ScrollIndexTextsAndBox) {
    struct T { std::int32_t row, count; const char* want; };
    // The row becomes one-based and is zero-filled to the width of the count: row 6 of 123 reads
    // 007, and no row (-1) of 40 reads 00.
    for (const T& t : {T{6, 123, "007|123"}, T{0, 9, "1|9"}, T{-1, 40, "00|40"}, T{99, 100, "100|100"}})
        EXPECT_EQ(ListPainter::ScrollIndexText(t.row, t.count), t.want);
    Make(200, 200, 123, 20);
    list->SetBackColor(0x808080);
    list->SetShowScrollIndex(true);
    // Padding 8, strip 6 and one more pixel leave 185, so column 183 is inside the box and 186 is
    // outside.
    const int right = 200 - 8 - 6 - 1;
    const int middle = list->ThumbLength() / 2;
    EXPECT_EQ(At(right - 2, middle), 0x808080u) << "no box without a scroll";
    // The running timer stands for a scroll in progress, the condition for drawing the box.
    list->tmrTimer.SetEnabled(true);
    list->RedrawList(0, -1, "t", false);
    EXPECT_NE(At(right - 2, middle), 0x808080u) << "the box follows the thumb";
    EXPECT_EQ(At(right + 1, middle), 0x808080u);
    list->tmrTimer.SetEnabled(false);
}

TEST_F(PaintTest, TipBoxByStyle) {
    Make(100, 100, 0, 20);
    // A black container makes see-through areas readable: a white layer over it shows its opacity
    // directly as brightness.
    sys.WindowSurface(form->hWnd())->Fill(ui::PixelFromColorRef(0));
    list->SetRefresh(false);
    list->SetTransparentBack(true);
    list->SetShowListTip(true);
    list->SetListTipText("提示");
    list->SetBorderColor(kRed);
    list->SetRefresh(true);
    // The tip box is 25 high by default, so it starts at 75 and its line sits at 100 - 25 - 1 =
    // 74.
    EXPECT_EQ(At(50, 74), kRed) << "the line above the tip box";
    EXPECT_EQ(At(2, 80), 0xFFFFFFu) << "style 0: an opaque band";
    EXPECT_EQ(At(2, 60), 0u) << "the container above it";
    list->SetRefresh(false);
    list->SetStyle(25);
    // The preset has just replaced the colours. BackColor goes first because it moves BorderColor,
    // which the next line then fixes.
    list->SetBackColor(0xFFFFFF);
    list->SetBorderColor(kRed);
    list->SetRefresh(true);
    const int top = draw::GreenOf(At(2, 76)), bottom = draw::GreenOf(At(2, 98));
    EXPECT_GT(top, 150);
    EXPECT_LT(top, 240) << "style 25: see-through at the top";
    EXPECT_GT(bottom, top);
}

TEST_F(PaintTest, FocusBarsAndBorders) {
    // A pixel on the bar and its neighbour towards the middle, which must stay white. An on point
    // of -1 means the style draws no bar.
    struct F { std::int32_t style; ui::Point on, off; };
    for (const F& f : {F{1, {1, 50}, {2, 50}}, F{2, {97, 50}, {96, 50}}, F{3, {50, 1}, {50, 2}},
                       F{4, {50, 97}, {50, 96}}, F{5, {-1, -1}, {1, 50}}}) {
        Make(100, 100, 0, 20);
        list->SetFocusColor(kGreen);
        list->SetFocusStyle(f.style);
        if (f.on.x >= 0) { EXPECT_EQ(At(f.on.x, f.on.y), kGreen) << "focus style " << f.style; }
        EXPECT_EQ(At(f.off.x, f.off.y), 0xFFFFFFu) << "focus style " << f.style;
    }
    for (std::int32_t style = 0; style <= 5; ++style) {
        Make(100, 100, 0, 20, true);
        list->SetBorderColor(kRed);
        list->SetBorderStyle(style);
        const std::uint32_t edge = At(0, 50);
        if (style == 0) { EXPECT_EQ(edge, kRed); }
        else if (style == 5) { EXPECT_EQ(edge, 0xFFFFFFu) << "style 5 draws nothing"; }
        else EXPECT_NE(edge, 0xFFFFFFu) << "edge style " << style;
        EXPECT_EQ(At(50, 50), 0xFFFFFFu);
    }
}

TEST_F(PaintTest, FadeIn) {
    Make(100, 100, 0, 20);
    int ticks = 0;
    list->tmrTimerDraw.Timer.Connect([&] { ++ticks; });
    // Wipes the visible canvas behind the list's back, so whatever appears afterwards was put
    // there by the redraw under test.
    const auto blackCanvas = [&] { list->Canvas()->Fill(ui::PixelFromColorRef(0)); };
    // ShowEffect off: at once.
    list->SetShowEffect(false);
    blackCanvas();
    list->RedrawList(0, -1, "t", true);
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);
    EXPECT_FALSE(list->tmrTimerDraw.Enabled());
    list->SetShowEffect(true);
    // Zone 0 starts at alpha 30 and needs 9 ticks, as 8 × 30 = 240 falls short of 255. Zone 1
    // starts at 10 and needs 26, as 25 × 10 = 250.
    struct Run { std::int32_t zone; int ticks; int first; };
    for (const Run& r : {Run{0, 9, 30}, Run{1, 26, 10}}) {
        list->SetHoverZoneForTests(r.zone);
        blackCanvas();
        ticks = 0;
        list->RedrawList(0, -1, "t", true);
        EXPECT_EQ(At(50, 50), 0u) << "nothing before the first tick";
        EXPECT_TRUE(list->tmrTimerDraw.Enabled());
        // Long enough for exactly one timer tick, so the pixel shows the first step alone.
        sys.RunFor(15);
        EXPECT_EQ(ticks, 1);
        EXPECT_NEAR(draw::GreenOf(At(50, 50)), r.first, 2) << "the first step's alpha";
        // Far longer than either fade lasts, so the tick count also proves that the timer stops
        // itself.
        sys.RunFor(1000);
        EXPECT_EQ(ticks, r.ticks) << "pointer zone " << r.zone;
        EXPECT_FALSE(list->tmrTimerDraw.Enabled());
        EXPECT_EQ(list->FadeAlpha(), 255);
        for (ui::Point p : {ui::Point{0, 0}, ui::Point{50, 50}, ui::Point{99, 99}})
            EXPECT_EQ(At(p.x, p.y), list->BackBuffer()->GetPixel(p.x, p.y)) << "the exact picture";
    }
    // A redraw during a fade shows the fading picture whole first.
    list->SetHoverZoneForTests(0);
    blackCanvas();
    list->RedrawList(0, -1, "t", true);
    sys.RunFor(30);
    ASSERT_TRUE(list->tmrTimerDraw.Enabled());
    // Starts as a colour that is neither white nor blue, so the check fails if the callback never
    // runs.
    std::uint32_t atPump = 1;
    host.AtPump(1, [&] { atPump = At(50, 50); });
    // The new redraw meets a fade in progress: the callback sees the old white picture completed,
    // then blue replaces it without a fade.
    list->SetBackColor(kBlue);
    EXPECT_EQ(atPump, 0xFFFFFFu);
    EXPECT_EQ(At(50, 50), kBlue);
    EXPECT_FALSE(list->tmrTimerDraw.Enabled());
}

// The loop checks no values; it passes when every redraw survives sizes too small for border,
// rows, title or tip box.
TEST_F(PaintTest, BadSizesAndValues) {
    Make(100, 100, 3, 20, true);
    for (ui::Size sz : {ui::Size{0, 0}, ui::Size{1, 1}, ui::Size{2, 300}}) {
        list->MovePixels(10, 10, sz.cx, sz.cy);
        // Zero and negative heights are stored as given, so the painting and scrolling code really
        // does work with them here.
        list->SetItemHeight(0);
        list->SetItemHeight(-5);
        list->SetItemHeight(20);
        list->SetTransparent(255);
        list->SetTransparent(0);
        list->SetBackColor(0x8000000F);
        list->SetShowListTip(true);
        list->SetListTipText("x");
        list->SetListTitle("t");
        list->SetShowListTip(false);
    }
    list->MovePixels(10, 10, 100, 100);
    list->SetRefresh(false);
    // Three such rows total 3221225469 pixels, more than a 32-bit signed integer holds, yet the
    // scroll limit must stay positive.
    list->SetItemHeight(INT32_MAX / 2);
    list->SetRefresh(true);
    EXPECT_GT(list->ScrollLimit(), 0);
    // Rows of no height add up to nothing, so there is no overflow and no thumb.
    list->SetItemHeight(0);
    EXPECT_EQ(list->ThumbLength(), 0);
}

}  // namespace
}  // namespace vyx::controls::testing
