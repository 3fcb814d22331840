// Row colours and backgrounds by pixels: which rows get a background and in
// which colour, the band recipes, the hover shadow, the visual style, the
// focus rectangle and the text colours.
#include "tests/list/list_row_fixture.h"

namespace vyx::controls::testing {
namespace {

constexpr std::uint32_t kPressed = 0xA06060, kOwn = 0x00A000;

TEST_F(RowPaintTest, WhichRowGetsABackgroundAndItsColour) {
    struct Case {
        const char* what;
        bool highlight;
        std::int32_t listIndex, hot, mode, ownBack;
        bool transparent;
        std::int32_t expect;  // the row colour, or -1: no background (the ground shows)
    };
    const std::int32_t header = item_mode::GroupHeader;
    const auto headerColour = static_cast<std::int32_t>(Shift(kGrey, -0.035f));
    const std::vector<Case> cases = {
        {"plain row", true, -1, -1, 0, -1, false, -1},
        {"selected", true, 1, -1, 0, -1, false, kPressed},
        {"selected without highlight", false, 1, -1, 0, -1, false, -1},
        {"hot, not selected", true, -1, 1, 0, -1, false, kGrey},
        {"hot without highlight", false, -1, 1, 0, -1, false, -1},
        {"hot and selected", true, 1, 1, 0, -1, false, kPressed},
        {"own colour without highlight", false, -1, -1, 0, kOwn, false, kOwn},
        {"own colour wins on the selected row", true, 1, -1, 0, kOwn, false, kOwn},
        {"group header", true, -1, -1, header, -1, false, headerColour},
        {"group header never hot or selected", true, 1, 1, header, -1, false, headerColour},
        {"see-through group header", true, -1, -1, header, -1, true, -1},
        {"see-through group header, own colour", true, -1, -1, header, kOwn, true, kOwn},
    };
    for (const Case& c : cases) {
        Make(100, 100, 20, 8, 1);
        list->SetItemColorPressed(kPressed);
        list->SetShowHighlight(c.highlight);
        list->SetTransparentBack(c.transparent);
        sys.WindowSurface(form->hWnd())->Fill(ui::PixelFromColorRef(kGreen));
        Rows(1);
        Rows(1, {.ModeStyle = c.mode, .BackColor = c.ownBack});
        Rows(2);
        list->SetListIndex(c.listIndex);
        Paint(2, c.hot);
        const std::uint32_t ground = c.transparent ? kGreen : kGrey;
        // Style 1: the row colour lightened by 0.2 on the top line, the colour itself at the bottom.
        const std::uint32_t top = c.expect < 0 ? ground : Shift(static_cast<std::uint32_t>(c.expect), 0.2f);
        const std::uint32_t bottom = c.expect < 0 ? ground : static_cast<std::uint32_t>(c.expect);
        EXPECT_EQ(At(50, 20), top) << c.what;
        EXPECT_EQ(At(50, 38), bottom) << c.what;
        EXPECT_EQ(At(50, 39), ground) << c.what << ": the box ends a line above the next row";
        EXPECT_EQ(At(50, 50), ground) << c.what << ": the next row";
    }
}

TEST_F(RowPaintTest, BandRecipes) {
    // Style 4 on 0x808080 with H = 40: 0x9A at the top, the colour at the middle, 0x73 at the end.
    Make(100, 200, 40, 8, 4);
    Rows(3);
    list->SetListIndex(1);
    Paint();
    EXPECT_EQ(At(50, 40), 0x9A9A9Au);
    EXPECT_EQ(At(50, 60), kGrey);
    EXPECT_EQ(At(50, 78), 0x737373u);
    EXPECT_EQ(At(50, 79), kGrey);

    // Style 14 and every value without a recipe draw as Style 1.
    const auto column = [&] {
        std::vector<std::uint32_t> c;
        for (int y = 40; y < 80; ++y) c.push_back(At(50, y));
        return c;
    };
    list->SetStyle(1);
    list->SetBackColor(kGrey);
    list->SetItemColorPressed(kGrey);
    const std::vector<std::uint32_t> style1 = column();
    for (std::int32_t style : {14, 28, -1, 1000}) {
        list->SetStyle(style);
        list->SetBackColor(kGrey);
        list->SetItemColorPressed(kGrey);
        EXPECT_EQ(column(), style1) << "style " << style;
    }

    // Style 5's middle band ends where its third begins, at rd(T + H / 6 × 4).
    list->SetStyle(5);
    list->SetBackColor(kGrey);
    list->SetItemColorPressed(kGrey);
    EXPECT_EQ(At(50, 40), Shift(kGrey, 0.33f));
    EXPECT_EQ(At(50, 60), Shift(kGrey, -0.5f));
    EXPECT_EQ(At(50, 66), Shift(kGrey, -0.265f));
    EXPECT_EQ(At(50, 67), Shift(kGrey, -0.265f));
    EXPECT_EQ(At(50, 78), Shift(kGrey, -0.03f));
    // Style 20: a left strip of rd(0.1H) in its own gradient.
    list->SetStyle(20);
    list->SetBackColor(kGrey);
    list->SetItemColorPressed(kGrey);
    EXPECT_EQ(At(0, 44), Shift(kGrey, -0.3f));
    EXPECT_EQ(At(3, 44), Shift(kGrey, -0.3f));
    EXPECT_EQ(At(4, 44), kGrey);
    EXPECT_EQ(At(3, 78), kGrey);
    // Through GDI+ the bands keep their ends.
    list->SetStyle(4);
    list->SetBackColor(kGrey);
    list->SetItemColorPressed(kGrey);
    list->SetUseGDIPlus(true);
    EXPECT_LE(Distance(At(50, 40), 0x9A9A9A), 2);
    EXPECT_LE(Distance(At(50, 61), kGrey), 2);
    EXPECT_LE(Distance(At(50, 78), 0x737373), 2);
    list->SetUseGDIPlus(false);

    // The whole sum is rounded: Style 13 with H = 25 starts its second band
    // at rd(T + 2.5) = 28, leaving line 27 to the ground.
    Make(100, 200, 25, 8, 13);
    list->SetItemColorPressed(0x606060);
    Rows(3);
    list->SetListIndex(1);  // T = 25
    Paint();
    EXPECT_EQ(At(50, 25), 0xA0A0A0u);
    EXPECT_EQ(At(50, 26), 0x606060u) << "the first band is rd(2.5) = 2 lines high";
    EXPECT_EQ(At(50, 27), kGrey);
    EXPECT_EQ(At(50, 28), 0x606060u);
    EXPECT_EQ(At(50, 49), 0xA0A0A0u) << "the second band is rd(21.5) = 22 lines high";
}

TEST_F(RowPaintTest, OnlyStyle15PaintsUnderTheScrollStrip) {
    // Seen through a see-through list, where the strip is not filled.
    for (std::int32_t style : {15, 1}) {
        Make(100, 100, 20, 8, style);
        list->SetTransparentBack(true);
        sys.WindowSurface(form->hWnd())->Fill(ui::PixelFromColorRef(kGreen));
        Rows(20);
        list->SetListIndex(3);
        Paint();
        ASSERT_EQ(list->ScrollStripWidth(), 6);
        EXPECT_EQ(At(97, 60), style == 15 ? Shift(kGrey, 0.1f) : kGreen) << "style " << style;
        EXPECT_NE(At(93, 60), kGreen) << "style " << style;
    }
}

TEST_F(RowPaintTest, HoverShadow) {
    struct Case {
        const char* what;
        std::int32_t rowColour;
        float state;
        int direction;  // +1 lighter than the ground above the row, -1 darker, 0 the ground
    };
    const std::vector<Case> cases = {
        {"8388608 counts as dark", 0x800000, 2, +1},
        {"one more is light", 0x800001, 2, -1},
        {"a system colour counts as dark", static_cast<std::int32_t>(0x8000000Fu), 3, +1},
        {"no bands on a plain redraw", 0x800000, 0, 0},
    };
    for (const Case& c : cases) {
        Make(100, 200, 20, 8, 0);
        list->SetShowItemHoverShadow(true);
        Rows(1);
        Rows(1, {.BackColor = c.rowColour});
        Rows(3);
        Paint(c.state, 1);
        for (int y : {18, 19, 39, 40}) {
            const int g = Channel(At(50, y), 1);
            if (c.direction > 0) { EXPECT_GT(g, 0x80) << c.what << ", line " << y; }
            if (c.direction < 0) { EXPECT_LT(g, 0x80) << c.what << ", line " << y; }
            if (c.direction == 0) { EXPECT_EQ(At(50, y), kGrey) << c.what << ", line " << y; }
        }
        EXPECT_EQ(At(50, 17), kGrey) << c.what << ": the band starts in the ground colour";
        EXPECT_EQ(At(50, 41), kGrey) << c.what << ": and ends in it";
    }
    // The first drawn row has no band above it: with a border that draws
    // nothing, line 0 above row 0 (top 1) keeps the ground.
    Make(100, 200, 20, 8, 0);
    list->SetShowBorder(true);
    list->SetBorderStyle(5);
    list->SetShowItemHoverShadow(true);
    Rows(1, {.BackColor = 0x800000});
    Rows(3);
    Paint(2, 0);
    EXPECT_EQ(At(50, 0), kGrey);
    EXPECT_GT(Channel(At(50, 20), 1), 0x80) << "the band below it";
    // With Style 1 on white the hover is plain white.
    Make(100, 100, 20, 8, 1);
    list->SetBackColor(kWhite);
    Rows(3);
    Paint(2, 1);
    for (int y = 20; y < 40; ++y) EXPECT_EQ(At(50, y), kWhite) << y;
}

TEST_F(RowPaintTest, VisualStyleRowsAndTheFocusRectangle) {
    Make(100, 100, 20, 8, 24);
    Rows(3);
    list->SetListIndex(1);
    Paint();
    EXPECT_NE(At(50, 30), kGrey) << "the visual style's part";
    draw::SetVisualStylesOff(true);
    list->RedrawList(0, -1, "t", false);
    EXPECT_EQ(At(50, 30), kGrey) << "no background with visual styles off";

    // The focus rectangle: from the title column + 1 to the strip, T to T + H - 2.
    Make(100, 100, 20, 8, 0);
    list->SetBackColor(kWhite);
    list->SetShowFocus(true);
    list->SetTitleStyle(1);
    list->SetTitleWidth(30);
    list->SetItemColorPressed(kWhite);
    Rows(3);
    list->SetListIndex(1);
    Paint();
    const auto dotted = [&](int x, int y) { return At(x, y) != kWhite; };
    EXPECT_TRUE(dotted(31, 20) || dotted(32, 20)) << "the top edge from x 31";
    EXPECT_FALSE(dotted(30, 25)) << "nothing left of it";
    EXPECT_TRUE(dotted(31, 24) || dotted(31, 25)) << "the left edge";
    EXPECT_TRUE(dotted(40, 37) || dotted(41, 37)) << "the bottom edge on T + H - 3";
    EXPECT_FALSE(dotted(40, 38));
    list->SetShowHighlight(false);
    EXPECT_FALSE(dotted(31, 25)) << "no background, no focus rectangle";
}

TEST_F(RowPaintTest, TextColours) {
    constexpr std::uint32_t kFore = 0x0000C0, kSelected = 0xC00000, kItemFore = 0x00C000;
    struct Case {
        const char* what;
        bool enabled, itemEnabled, editable;
        std::int32_t index, itemFore;
        std::uint32_t text;
    };
    const std::vector<Case> cases = {
        {"other row", true, true, false, 0, -1, kFore},
        {"selected row", true, true, false, 1, -1, kSelected},
        {"editable keeps ForeColor", true, true, true, 1, -1, kFore},
        {"item colour wins", true, true, false, 1, static_cast<std::int32_t>(kItemFore), kItemFore},
        {"disabled item", true, false, false, 1, static_cast<std::int32_t>(kItemFore), 0x80000011u},
        {"disabled control", false, true, false, 1, -1, 0x80000011u},
    };
    for (const Case& c : cases) {
        Make(200, 100, 30, 8, 0);
        list->SetForeColor(kFore);
        list->SetForeColorSelected(kSelected);
        list->SetEditable(c.editable);
        list->SetEnabled(c.enabled);
        Rows(1);
        Rows(1, {.Text = "MMMM", .Enable = c.itemEnabled, .ForeColor = c.itemFore});
        list->SetListIndex(c.index);
        Paint();
        const ListRowLayout& row = Layout(1);
        EXPECT_EQ(row.textColor, c.text) << c.what;
        const bool light = static_cast<std::int32_t>(c.text) > 8388608;
        if (c.text != 0x80000011u) {
            EXPECT_EQ(row.markColor, Shift(c.text, light ? -0.15f : 0.15f)) << c.what;
            EXPECT_EQ(row.outlineColor, Shift(c.text, light ? -0.25f : 0.25f)) << c.what;
        } else {
            EXPECT_EQ(row.markColor, c.text) << c.what;
            EXPECT_EQ(row.outlineColor, c.text) << c.what;
        }
        EXPECT_LE(Distance(Ink({0, 30, 200, 60}, kGrey), draw::TranslateColor(c.text)), 24) << c.what;
    }
}

}  // namespace
}  // namespace vyx::controls::testing
