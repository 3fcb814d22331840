// The left part of a row by pixels and layout: separator lines, the group
// header, the thumbnail kinds and ThumbBlack's frame, title texts, the
// segmentation line, check boxes and the text rectangle.
#include <set>

#include "platform/runtime/vb.h"
#include "tests/list/list_row_fixture.h"

namespace vyx::controls::testing {
namespace {


// Each row's line is drawn at two rounded heights, so it is one or two pixels thick depending on
// where the halves fall. With H 40 and T 1, 21.5 rounds to 22 and 21 stays, giving two lines. With
// H 41 and T 41, 62 stays and 61.5 rounds to 62, giving one.
TEST_F(RowPaintTest, SeparatorLines) {
    struct Case {
        std::int32_t h;
        bool border;
        std::int32_t row;
        std::vector<int> lines;
    };
    // rd(T + H/2 + 0.5) and rd(T + H/2), halves to even.
    const std::vector<Case> cases = {
        {40, false, 0, {20}},     {40, false, 1, {60}},     {40, true, 0, {21, 22}},
        {41, false, 0, {20, 21}}, {41, false, 1, {62}},     {41, true, 0, {22}},
    };
    const std::uint32_t line = draw::TranslateColor(0x80000014u);
    for (const Case& c : cases) {
        Make(100, 200, c.h, 8, 0);
        list->SetShowBorder(c.border);
        Rows(2, {.Text = "不显示", .ModeStyle = item_mode::Separator, .Tag1Text = "x"});
        Paint();
        // A border moves every row down by one pixel, which changes the rounding above and so the
        // thickness of the line.
        const int top = c.row * c.h + (c.border ? 1 : 0);
        // The whole row is scanned, not just the expected lines, so a stray or doubled line fails
        // too.
        for (int y = top; y < top + c.h; ++y) {
            const bool want = std::find(c.lines.begin(), c.lines.end(), y) != c.lines.end();
            EXPECT_EQ(At(50, y) == line, want) << "H " << c.h << " row " << c.row << " y " << y;
            EXPECT_EQ(At(20, y), want ? line : kGrey) << "only the lines: no text or tag, y " << y;
        }
        // With width 100 and padding 8 the line covers x 8 to 91, because the end point 100 - 8 =
        // 92 is not drawn.
        const int y = c.lines.front();
        EXPECT_EQ(At(8, y), line);
        EXPECT_EQ(At(7, y), kGrey) << "from the padding";
        EXPECT_EQ(At(91, y), line);
        EXPECT_EQ(At(92, y), kGrey) << "to rd(ScaleWidth - padding), end point left out";
    }
}

// Check box, title style and video picture are all switched on, so the header row has to suppress
// each of them itself. Its text comes from Title and not from Text.
TEST_F(RowPaintTest, GroupHeaderRightAligned) {
    Make(200, 100, 30, 8, 0);
    list->SetShowCheckBox(true);
    list->SetTitleStyle(1);
    list->SetPictureVideo(Solid(10, 10, kRed));
    Rows(1, {.Text = "值", .SelectThumbPictureType = 1, .Title = "MMM", .ModeStyle = item_mode::GroupHeader});
    Paint();
    // The header has its own shifted background, so ink is measured against that colour; against
    // kGrey every column would count as ink.
    const std::uint32_t header = Shift(kGrey, -0.035f);
    const auto [first, last] = InkColumns({0, 0, 200, 29}, header);
    const double width = list->BackBuffer()->MeasureText("MMM").first;
    // The right edge is 200 - 8 = 192, so the last ink column is near 191. The tolerances allow
    // for the blank space a glyph leaves at its sides.
    EXPECT_NEAR(last, 200 - 8 - 1, 2) << "ends at the right padding";
    EXPECT_NEAR(first, 200 - 8 - width, 3);
    EXPECT_EQ(At(20, 15), header) << "no thumbnail and no check box";
}

// The type picks one of the four shared pictures for 1 to 4, the row's own image for 5 and a plain
// box for 6; other values draw nothing. An own image is used with type 5 only: with type 1 the
// video picture still shows.
TEST_F(RowPaintTest, ThumbnailKinds) {
    struct Case {
        const char* what;
        std::int32_t type;
        bool image, kindsSet;
        std::uint32_t centre;
    };
    // kGrey as the centre means that nothing is drawn there. The type 6 entry carries it too,
    // although its box has a colour of its own.
    const std::vector<Case> cases = {
        {"none", 0, false, true, kGrey},       {"video", 1, false, true, kRed},
        {"audio", 2, false, true, kGreen},     {"image", 3, false, true, kBlue},
        {"other", 4, false, true, kYellow},    {"video, no picture", 1, false, false, kGrey},
        {"own image", 5, true, true, kWhite},  {"5 without image", 5, false, true, kGrey},
        {"grey box", 6, false, true, kGrey},   {"7", 7, false, true, kGrey},
        {"negative", -1, false, true, kGrey},  {"own image, type 1", 1, true, true, kRed},
    };
    for (const Case& c : cases) {
        Make(200, 100, 40, 4, 0);
        // A back colour other than the fixture's grey shows that an empty column takes the list's
        // colour.
        list->SetBackColor(0x404040);
        list->SetTitleStyle(1);
        list->SetTitleWidth(40);
        if (c.kindsSet) {
            list->SetPictureVideo(Solid(8, 8, kRed));
            list->SetPictureAudio(Solid(8, 8, kGreen));
            list->SetPictureImage(Solid(8, 8, kBlue));
            list->SetPictureOther(Solid(8, 8, kYellow));
        }
        Rows(1, {.Image = c.image ? Solid(8, 8, kWhite) : nullptr, .SelectThumbPictureType = c.type});
        Paint();
        // Box x 4, y 4, 32 × 31.
        const std::uint32_t want = c.type == 6 ? 0x808080u : c.centre == kGrey ? 0x404040u : c.centre;
        // The box follows from the column: 40 - 2 * 4 = 32 wide and 40 - 2 * 4 - 1 = 31 high. Type
        // 6 has to be tested before kGrey in the choice of the wanted colour, since its table
        // entry is kGrey as well.
        EXPECT_EQ(At(20, 20), want) << c.what;
        // An 8 × 8 picture is enlarged by 31 / 8 to 31 × 31 and so reaches x 4. The grey box of
        // type 6 does not reach the left edge of the column's box.
        EXPECT_EQ(At(4, 20), c.type == 6 || want == 0x404040u ? 0x404040u : want) << c.what << ": box left";
        EXPECT_EQ(At(40, 20), 0x404040u) << c.what << ": nothing right of the column";
    }
    // ThumbBlack: the picture on black in the box, and the frame in the button face colour, even without a picture.
    Make(200, 100, 40, 4, 0);
    list->SetTitleStyle(1);
    list->SetTitleWidth(40);
    list->SetThumbBlack(true);
    // At 8 × 31 the picture fits the 32 × 31 box at scale 1, so it covers x 16 to 23 and leaves x
    // 6 to the black.
    list->SetPictureVideo(Solid(8, 31, kRed));  // tall: black at the sides
    Rows(1, {.SelectThumbPictureType = 1});
    Rows(1, {.SelectThumbPictureType = 0});
    Paint();
    const std::uint32_t face = draw::TranslateColor(0x8000000Fu);
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(6, 20), 0u) << "black beside the picture";
    EXPECT_EQ(At(4, 20), face) << "the frame's left edge";
    // The right end is 4 + 32 - 1 = 35.
    EXPECT_EQ(At(35, 4), face) << "its top edge, right end";
    // The 31 pixel high box ends on y 34, so this edge at 40 - 4 - 1 = 35 lies one pixel below it.
    EXPECT_EQ(At(20, 35), face) << "its bottom edge on T + H - padding - 1";
    EXPECT_EQ(At(20, 60), kGrey) << "no picture, no black";
    EXPECT_EQ(At(4, 60), face) << "the frame all the same";
}

TEST_F(RowPaintTest, TitleTexts) {
    struct T {
        std::int32_t row, count;
        bool index;
        const char* comment;
        const char* want;
    };
    // The row is zero-based and printed from 1, filled with zeros to the digits of the count: row
    // 2 of 12 gives 03, row 0 of 9 gives 1. Without the index the comment stands alone, with no
    // leading space.
    for (const T& t : {T{0, 12, true, "", "01|12"}, T{2, 12, true, "注释", "03|12 注释"}, T{0, 9, true, "", "1|9"},
                       T{4, 9, false, "注释", "注释"}})
        EXPECT_EQ(ListPainter::TitleCommentLine(t.row, t.count, t.index, t.comment), t.want);

    // One line centred on the row; two lines start at T + padding and at rd(T + padding + TextHeight(title)).
    Make(300, 200, 60, 8, 0);
    list->SetTitleStyle(2);
    list->SetTitleWidth(120);
    Rows(1, {.Title = "MMM"});
    Rows(1, {.Title = "MMM", .TitleComment = "MMM"});
    Paint();
    // Finds the first and last y with ink inside the column, x 8 to 111. The break leaves only the
    // loop over x, so later rows are still searched; without ink both values are -1.
    const auto inkRows = [&](int top, int bottom) {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < 112; ++x)
                if (At(x, y) != kGrey) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return std::pair{first, last};
    };
    const auto [a, b] = inkRows(0, 60);
    // The tolerance of 4 is needed because capitals do not fill the height of their text line
    // evenly.
    EXPECT_NEAR((a + b) / 2.0, 30, 4) << "one line in the middle";
    const auto [c, d] = inkRows(60, 120);
    EXPECT_GE(c, 68) << "the title from T + padding";
    EXPECT_LT(c, 80);
    // Ink lower than the title's top plus its full text height can come only from a second line.
    EXPECT_GT(d, vb::CLng(68 + list->BackBuffer()->MeasureText("MMM").second)) << "the comment line below it";
    EXPECT_EQ(InkColumns({112, 60, 300, 120}, kGrey).first, -1) << "inside the column";

    // Other title styles keep the column empty, texts after it.
    list->SetTitleStyle(3);
    EXPECT_EQ(InkColumns({0, 0, 120, 120}, kGrey).first, -1);
    // The column's width still counts in the layout: 120 + 8 = 128.
    EXPECT_EQ(Layout(0).text.left, 128);
}

// The line stands at the right end of the title column, x 30 and 31, and its own padding of 4
// shortens it at both ends, apart from the list's padding of 8.
TEST_F(RowPaintTest, SegmentationLine) {
    Make(200, 100, 40, 8, 0);
    list->SetShowSegmentationLine(true);
    list->SetSegmentationLineColor(kRed);
    list->SetSegmentationLinePadding(4);
    list->SetTitleStyle(1);
    list->SetTitleWidth(30);
    Rows(2);
    Paint();
    EXPECT_EQ(At(30, 20), kRed) << "the line's colour at the middle";
    EXPECT_EQ(At(31, 20), kRed) << "two pixels wide";
    EXPECT_EQ(At(32, 20), kGrey);
    EXPECT_EQ(At(30, 3), kGrey) << "the padding at the top";
    EXPECT_NE(At(30, 5), kRed) << "fading in from the row colour";
    EXPECT_EQ(At(30, 35), kGrey) << "and at the bottom";
    // 30 + 8 = 38: the line's two pixels do not push the text to the right.
    EXPECT_EQ(Layout(0).text.left, 38) << "the allowance is not in the text rectangle";
    list->SetTitleStyle(0);
    EXPECT_EQ(At(0, 20), kRed) << "at x 0 without a title column";
}

TEST_F(RowPaintTest, CheckBoxes) {
    // The 21 tick pixels in the mark colour; the rest of the box's inside keeps the row.
    const std::set<std::pair<int, int>> tick = {{9, 3}, {9, 4}, {9, 5}, {8, 4}, {8, 5}, {8, 6}, {7, 5},
                                                {7, 6}, {7, 7}, {6, 6}, {6, 7}, {6, 8}, {5, 7}, {5, 8},
                                                {5, 9}, {4, 6}, {4, 7}, {4, 8}, {3, 5}, {3, 6}, {3, 7}};
    // A set drops a repeated coordinate silently, so the size check guards the table above against
    // typing errors.
    ASSERT_EQ(tick.size(), 21u);
    Make(200, 200, 40, 8, 0);
    list->SetShowCheckBox(true);
    Rows(1, {.ItemChecked = true});
    Rows(1, {.ItemChecked = true, .Enable = false});
    Rows(1, {.ItemChecked = false});
    Paint();
    // Enabled rows use two different shades made from colour 0, while a disabled row uses one
    // system colour for both the tick and the outline.
    const std::uint32_t mark = Shift(0, 0.15f), outline = Shift(0, 0.25f), grey = draw::TranslateColor(0x80000011u);
    struct R {
        int row;
        std::uint32_t mark, outline;
        bool checked;
    };
    for (const R& r : {R{0, mark, outline, true}, R{1, grey, grey, true}, R{2, mark, outline, false}}) {
        // The box is 13 × 13. Its left edge is the padding, and its top is (40 - 13) / 2 = 13.5,
        // rounded to 14 within the row.
        const int L = 8, B = r.row * 40 + 14;
        for (int i = 0; i <= 12; ++i) {
            EXPECT_EQ(At(L + i, B), r.outline) << "top edge, row " << r.row;
            EXPECT_EQ(At(L + i, B + 12), r.outline) << "bottom edge";
            EXPECT_EQ(At(L, B + i), r.outline) << "left edge";
            EXPECT_EQ(At(L + 12, B + i), r.outline) << "right edge";
        }
        EXPECT_EQ(At(L + 13, B + 6), kGrey);
        for (int y = 1; y < 12; ++y)
            for (int x = 1; x < 12; ++x) {
                // Tick coordinates count from the outline's corner, so the inside runs from 1 to
                // 11.
                const bool on = r.checked && tick.count({x, y});
                EXPECT_EQ(At(L + x, B + y), on ? r.mark : kGrey) << "row " << r.row << " (" << x << ", " << y << ")";
            }
        EXPECT_EQ(Layout(r.row).checkWidth, 20);
        // The check box reserves 20 pixels after the padding: 8 + 20 = 28.
        EXPECT_EQ(Layout(r.row).text.left, 28);
    }
    // A picture check box fills the 11 × 11 inside instead; a command row has none.
    list->SetPictureCheckBox(Solid(11, 11, kRed));
    list->SetItemMode(2, item_mode::Command);
    // The inside starts one pixel within the outline, at (9, 15), and ends at (19, 25); x 20 is
    // still the outline.
    EXPECT_EQ(At(9, 15), kRed);
    EXPECT_EQ(At(19, 25), kRed);
    EXPECT_EQ(At(20, 25), outline);
    EXPECT_EQ(Layout(2).checkWidth, 0);
    EXPECT_EQ(Layout(2).text.left, 8) << "a command row's text right after the padding";
}

// When the text height M plus both paddings fits in the row, the rectangle follows the padding;
// otherwise it is centred on M. Editable rows ignore the vertical padding when they fit: for row 1
// of height 40 that is 40 to 79, against 48 to 71 for a plain row.
TEST_F(RowPaintTest, TextRectangle) {
    struct Case {
        const char* what;
        std::int32_t h, pad;
        bool editable, progress, comment;
        float fontSize;
    };
    const std::vector<Case> cases = {
        {"fits", 40, 8, false, false, false, 9},      {"fits, progress reserve", 40, 8, false, true, false, 9},
        {"fits, comment", 40, 8, false, false, true, 9}, {"editable fits", 40, 8, true, false, false, 9},
        {"tall M", 40, 8, false, true, false, 30},     {"editable, tall M", 40, 8, true, false, false, 30},
        {"padding 0", 20, 0, false, false, false, 9},
    };
    for (const Case& c : cases) {
        Make(200, 200, c.h, c.pad, 0);
        list->SetEditable(c.editable);
        list->SetTextAlign(1);
        platform::ui::FontObject f = list->Font();
        f.Size = c.fontSize;
        list->SetFont(f);
        Rows(2, {.Text = "M", .TextComment = "c", .ProgressBar = c.progress, .ShowTextComment = c.comment});
        Paint();
        const ListRowLayout& r = Layout(1);
        // M depends on the font set for this case, so it has to be measured after SetFont and
        // Paint.
        const double M = list->BackBuffer()->MeasureText("M").second;
        // Row 1 starts at one row height, so T equals H. A progress bar takes 5 pixels from the
        // bottom only, turning 71 into 66.
        const int T = c.h, H = c.h, p = c.pad, reserve = c.progress ? 5 : 0;
        const bool fits = M + 2 * p <= H;
        // Makes sure the installed font really leads each case into the branch it was written for:
        // size 9 must fit and size 30 must not.
        ASSERT_EQ(fits, c.fontSize < 20) << c.what;
        EXPECT_EQ(r.text.left, p) << c.what;
        EXPECT_EQ(r.text.right, 200 - p) << c.what;
        if (c.editable) {
            EXPECT_EQ(r.text.top, fits ? T : vb::CLng((H - M) / 2 + T)) << c.what;
            EXPECT_EQ(r.text.bottom, fits ? T + H - 1 : vb::CLng((H - M) / 2 + T + M - 1)) << c.what;
            EXPECT_EQ(r.format, 0x25u) << c.what;
        } else {
            EXPECT_EQ(r.text.top, fits ? T + p : vb::CLng((H - M) / 2 + T)) << c.what;
            EXPECT_EQ(r.text.bottom, fits ? T + H - p - reserve - 1 : vb::CLng(T + H - (H - M) / 2 - reserve - 1))
                << c.what;
            // A shown comment takes 0x24 out of the format; nothing else in it changes.
            EXPECT_EQ(r.format, c.comment ? 0x4041u : 0x4065u) << c.what;
        }
    }
}

}  // namespace
}  // namespace vyx::controls::testing
