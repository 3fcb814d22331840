// Row progress bars by pixels, and rows of bad values that must stay inside
// their own box.
#include "platform/runtime/vb.h"
#include "tests/list/list_row_fixture.h"

namespace vyx::controls::testing {
namespace {

// Checks where progress bars put their fill, frame and marks, and that rows with extreme values
// leave their neighbours untouched. The bar tests share one list built by Example, vary value,
// maximum, style and marks for row 2, and compare single columns on a line through the bar. The
// containment test paints the same three rows twice, first with a plain middle row and then with a
// bad one, and counts the pixels that differ outside the middle row.
constexpr std::uint32_t kPoint = 0x00C000;

class ProgressTest : public RowPaintTest {
protected:
    // The worked example: 300 wide, padding 4, a scroll strip of 6, L = 24,
    // rows 40 high in a bordered list, the bar 4 high; row 2 has its top at 81.
    void Example(std::int32_t value, std::int32_t max = 100, bool points = false) {
        // Ten rows of 40 need 400 pixels in a list 150 high, which brings in the scroll strip that
        // shortens the bar on the right.
        Make(300, 150, 40, 4, 0);
        list->SetShowBorder(true);
        list->SetTitleStyle(1);
        list->SetTitleWidth(20);
        list->SetProgressBarHeight(4);
        list->SetProgressBarColor(kRed);
        list->SetProgressBarPointColor(kPoint);
        Rows(10, {.ProgressBar = true, .ProgressBarPoint = points});
        list->SetValueMax(2, max);
        list->SetValue(2, std::to_string(value));
    }
    // An instance member, so the case tables that use it are built inside the tests.
    std::uint32_t frame = Shift(kRed, 0.5f);
};

TEST_F(ProgressTest, WorkedExample) {
    Example(50);
    Paint();
    ASSERT_EQ(list->ScrollStripWidth(), 6);
    // Fill (25, 114, 156, 116): row 115 lies under the frame.
    EXPECT_EQ(At(25, 114), kRed);
    // The fill's right bound is exclusive: column 155 is the last red one and 156 already shows
    // the ground.
    EXPECT_EQ(At(155, 114), kRed);
    EXPECT_EQ(At(156, 114), kGrey);
    // Frame (24, 113, 289, 116).
    for (int y : {113, 114, 115}) EXPECT_EQ(At(24, y), frame) << y;
    for (int y : {113, 114, 115}) EXPECT_EQ(At(288, y), frame) << y;
    EXPECT_EQ(At(100, 113), frame);
    EXPECT_EQ(At(100, 115), frame);
    EXPECT_EQ(At(289, 114), kGrey);
    EXPECT_EQ(At(24, 112), kGrey);
    EXPECT_EQ(At(24, 116), kGrey);
    EXPECT_EQ(At(23, 114), kGrey);
}

TEST_F(ProgressTest, ValuesAndMarks) {
    struct Case {
        const char* what;
        std::int32_t value, max, style;
        bool points;
        std::int32_t start, end;
        std::vector<std::pair<int, std::uint32_t>> row114;  // column, colour on line 114
    };
    // Marks are two columns wide: a start point of 10 gives columns 50 and 51, an end point of 90
    // gives 262 and 263. An end point of 0 removes the start mark too, and so does ValueMax 0. In
    // the last case 2000000000 times a bar width of over 200 pixels is far past the 32-bit limit
    // of 2147483647.
    const std::vector<Case> cases = {
        {"ValueMax 0: frame only", 50, 0, 0, true, 10, 90, {{24, frame}, {30, kGrey}, {50, kGrey}, {288, frame}}},
        {"above ValueMax: past the frame, not past the row", 500, 100, 0, false, 0, 0,
         {{289, kRed}, {293, kRed}, {294, 0xFFFFFFu}}},
        {"negative: no fill", -50, 100, 0, false, 0, 0, {{25, kGrey}, {100, kGrey}}},
        {"too small to fill", 0, 100, 0, false, 0, 0, {{25, kGrey}}},
        {"no marks without an end point", 50, 100, 0, true, 10, 0, {{50, kRed}, {51, kRed}}},
        {"marks at start and end", 50, 100, 0, true, 10, 90,
         {{49, kRed}, {50, kPoint}, {51, kPoint}, {52, kRed}, {261, kGrey}, {262, kPoint}, {263, kPoint}, {264, kGrey}}},
        {"style 1: a mark at the value", 50, 100, 1, false, 0, 0,
         {{155, kGrey}, {156, kRed}, {157, kRed}, {158, kGrey}}},
        {"style 2: frame and marks only", 50, 100, 2, true, 10, 90, {{30, kGrey}, {50, kPoint}}},
        {"64-bit products", 2000000000, 2000000000, 0, false, 0, 0, {{287, kRed}, {288, frame}, {289, kGrey}}},
    };
    for (const Case& c : cases) {
        Example(c.value, c.max, c.points);
        // These follow Example because it creates a new list, which would drop them.
        list->SetProgressBarStyle(c.style);
        list->SetValueStartPoint(2, c.start);
        list->SetValueEndPoint(2, c.end);
        Paint();
        for (const auto& [x, colour] : c.row114) {
            // 0xFFFFFF is not an expected white: it marks a column that only has to differ from
            // the fill. It is used at 294 = 300 - 6, where the scroll strip begins.
            if (colour == 0xFFFFFFu)
                EXPECT_NE(At(x, 114), kRed) << c.what << ", column " << x;
            else
                EXPECT_EQ(At(x, 114), colour) << c.what << ", column " << x;
        }
    }
}

// Everything a bad row draws stays in its own box: the rows above and below
// read the same as beside a plain row.
TEST_F(RowPaintTest, BadRowsStayInsideTheirBox) {
    const std::vector<AddItemArgs> bad = {
        {.Text = std::string(400, 'M'), .TextComment = std::string(300, 'W'), .ShowTextComment = true,
         .Tag1Text = std::string(80, 'T'), .Tag1Color = 0, .Tag2Text = "标签", .Tag2Color = -1,
         .Tag3Text = "x", .Tag3Color = static_cast<std::int32_t>(0x8000000Fu)},
        {.ProgressBar = true, .PBStartPoint = INT32_MIN, .PBEndPoint = INT32_MAX, .PBMax = -1,
         .ProgressBarPoint = true},
        {.ProgressBar = true, .PBStartPoint = 5, .PBEndPoint = 7, .PBMax = 0, .ProgressBarPoint = true},
        {.Text = "", .SelectThumbPictureType = 7, .ItemChecked = true, .AddString = ""},
        {.Text = "", .SelectThumbPictureType = -1, .ItemChecked = true, .AddString = "ms"},
        {.Text = "FF", .SelectThumbPictureType = 6, .ModeStyle = item_mode::Colour, .ItemExpand = true},
        {.Text = "命令", .ModeStyle = item_mode::Command, .Tag1Text = "M"},
        {.Text = "x", .Title = std::string(200, 'H'), .ModeStyle = item_mode::GroupHeader},
        {.Text = "x", .ModeStyle = item_mode::Separator},
        {.Text = "x", .ItemChecked = true, .ModeStyle = 55, .Tag2Text = "M"},
        {.Text = "x", .ItemChecked = true, .ModeStyle = -3},
    };
    struct Geometry {
        std::int32_t h, pad;
    };
    // The heights and paddings include rows with no room left: 16 - 2 × 8 = 0 and 12 - 2 × 30 =
    // -48, while 3 - 2 × 1 leaves a single line.
    for (const Geometry g : {Geometry{40, 8}, Geometry{16, 8}, Geometry{8, 0}, Geometry{12, 30}, Geometry{3, 1}}) {
        for (std::size_t k = 0; k < bad.size(); ++k) {
            const auto build = [&](const AddItemArgs& middle) {
                Make(300, 200, g.h, g.pad, 1);
                list->SetShowCheckBox(true);
                list->SetTitleStyle(1);
                list->SetTitleWidth(40);
                list->SetExpandItemHeight(100);
                list->SetShowSegmentationLine(true);
                list->SetPictureOther(Solid(8, 8, kRed));
                Rows(1);
                AddItemArgs m = middle;
                // Both builds use the same key, so the two pictures can differ only through the
                // other arguments of the middle row.
                m.ListKey = "bad";
                list->AddItem(m);
                Rows(1);
                list->SetValue(1, "2000000000");
                Paint();
            };
            const int top = g.h, bottom = 2 * g.h;
            // Only the command box's frame may use the line above the row.
            const int above = bad[k].ModeStyle == item_mode::Command ? top - 1 : top;
            build({});
            // The reference is copied out because the second build replaces the list together with
            // its back buffer.
            std::vector<std::uint32_t> reference;
            for (int y = 0; y < 3 * g.h + 4; ++y)
                for (int x = 0; x < 300; ++x)
                    if (y < above || y >= bottom) reference.push_back(At(x, y));
            build(bad[k]);
            std::size_t i = 0, differ = 0;
            // This loop must visit pixels in the same order and with the same condition as the one
            // above, since i advances only on compared pixels. It also covers four lines below the
            // third row.
            for (int y = 0; y < 3 * g.h + 4; ++y)
                for (int x = 0; x < 300; ++x)
                    if (y < above || y >= bottom) differ += At(x, y) != reference[i++];
            EXPECT_EQ(differ, 0u) << "H " << g.h << " padding " << g.pad << ", bad row " << k;
        }
    }
}

}  // namespace
}  // namespace vyx::controls::testing
