// Command rows, colour swatches, tag labels, the comment line, the main text
// and the expander box, by pixels and geometry.
#include "platform/runtime/vb.h"
#include "tests/list/list_row_fixture.h"

namespace vyx::controls::testing {
namespace {

// Checks the parts of a row that carry text or sit beside it: the command box, the colour swatch,
// the tag labels, the main text with its unit, the comment line and the expander box. Each test
// builds a list per case, paints it and compares pixels with positions worked out from width,
// padding and row height. Where a position depends on the font, the expected value comes from
// measuring the same string on the back buffer, so those checks have to follow Paint.
constexpr std::uint32_t kLabel = 0x00C000;

TEST_F(RowPaintTest, CommandBoxGeometryByPadding) {
    struct Case {
        std::int32_t pad, half;
    };
    const std::uint32_t frame = Shift(kGrey, -0.2f);
    // Half the padding is rounded with ties going to the even number: 3.5 becomes 4, 2.5 becomes 2
    // and 0.5 becomes 0. The odd paddings would expose plain rounding up or cutting off.
    for (const Case& c : {Case{8, 4}, Case{7, 4}, Case{5, 2}, Case{1, 0}, Case{0, 0}}) {
        Make(200, 200, 40, c.pad, 0);
        Rows(1);
        Rows(1, {.ModeStyle = item_mode::Command});
        Paint();
        // Right and bottom are exclusive. With padding 8 the box has its left edge at 4, top at
        // 43, right at 195 and bottom at 76. With half = 0 the top is 39, one line above the row,
        // which starts at 40.
        const int left = c.pad - c.half, top = 40 + c.half - 1, right = 200 - 1 - c.half, bottom = 80 - c.half;
        EXPECT_EQ(At(left, 60), frame) << "padding " << c.pad;
        // With padding 0 the box starts at column 0 and there is no column left of it to read.
        if (left > 0) { EXPECT_EQ(At(left - 1, 60), kGrey) << "padding " << c.pad; }
        EXPECT_EQ(At(right - 1, 60), frame) << "padding " << c.pad;
        EXPECT_EQ(At(right, 60), kGrey) << "padding " << c.pad;
        EXPECT_EQ(At(100, top), frame) << "padding " << c.pad << ": the top edge";
        EXPECT_EQ(At(100, top - 1), kGrey) << "padding " << c.pad;
        EXPECT_EQ(At(100, bottom - 1), frame) << "padding " << c.pad << ": the bottom edge";
        EXPECT_EQ(At(100, bottom), kGrey) << "padding " << c.pad;
    }
}

TEST_F(RowPaintTest, CommandBoxStates) {
    struct State {
        const char* what;
        float state;
        std::int32_t hot, listIndex;
        int look;  // 0 plain, 1 hover, 2 pressed
    };
    // The pressed look needs state 3 with the hot row also being the selected one. State 3 with
    // another row selected stays plain, and a selected row under state 2 still gets the hover
    // look.
    const std::vector<State> states = {
        {"plain", 0, -1, -1, 0},
        {"hover", 2, 1, -1, 1},
        {"pressed", 3, 1, 1, 2},
        {"selected, pointer over it", 2, 1, 1, 1},
        {"pressed elsewhere", 3, 1, 0, 0},
    };
    // flat colour, top, bottom per look
    const float flat[] = {0.1f, 0.15f, -0.05f}, top[] = {0.2f, 0.2f, 0.1f}, bottom[] = {-0.1f, 0.0f, 0.0f};
    for (std::int32_t style : {0, 10, 15, 27}) {
        // Of the styles tried here only 15 fills the box with a gradient; the others use one
        // colour, so their first and last inside lines must match.
        const bool isFlat = style != 15;
        for (const State& s : states) {
            Make(200, 200, 40, 8, style);
            Rows(1);
            Rows(1, {.ModeStyle = item_mode::Command});
            list->SetListIndex(s.listIndex);
            Paint(s.state, s.hot);
            // The box's inside runs from line 44 to line 74.
            const std::uint32_t a = Shift(kGrey, isFlat ? flat[s.look] : top[s.look]);
            const std::uint32_t b = Shift(kGrey, isFlat ? flat[s.look] : bottom[s.look]);
            // A flat fill must match exactly. The gradient is read on its first and last inside
            // lines, where it may be a few levels off its end colours.
            EXPECT_LE(Distance(At(100, 44), a), isFlat ? 0 : 3) << "style " << style << ", " << s.what;
            EXPECT_LE(Distance(At(100, 74), b), isFlat ? 0 : 6) << "style " << style << ", " << s.what;
        }
    }
}

TEST_F(RowPaintTest, ColourSwatches) {
    struct Case {
        const char* what;
        const char* text;
        bool itemEnabled, enabled, checkBoxes;
        std::uint32_t colour;
        int x;
    };
    // The text is read as a hexadecimal number with red in the lowest byte, so FF and 0000FF are
    // both red and FF8000 stays 0xFF8000. Text that is no number gives black. Disabling the item
    // or the control greys the inside but leaves the outline at 0x404040.
    const std::vector<Case> cases = {
        {"FF", "FF", true, true, false, kRed, 8},
        {"0000FF", "0000FF", true, true, false, kRed, 8},
        {"FF8000", "FF8000", true, true, false, 0xFF8000, 8},
        {"not a colour", "颜色", true, true, false, 0x000000, 8},
        {"disabled item", "FF", false, true, false, 0xC0C0C0, 8},
        {"disabled control", "FF", true, false, false, 0xC0C0C0, 8},
        {"with check boxes", "FF", true, true, true, kRed, 48},
    };
    for (const Case& c : cases) {
        Make(300, 200, 40, 8, 0);
        list->SetShowCheckBox(c.checkBoxes);
        list->SetEnabled(c.enabled);
        Rows(1);
        Rows(1, {.Text = c.text, .Enable = c.itemEnabled, .ModeStyle = item_mode::Colour});
        Paint();
        const int x = c.x;
        EXPECT_EQ(At(x - 1, 60), kGrey) << c.what;
        EXPECT_EQ(At(x, 60), 0x404040u) << c.what;
        EXPECT_EQ(At(x + 1, 60), c.colour) << c.what;
        // The opposite inside corner: with x = 8 the fill reaches column 41 and the outline
        // follows at 42.
        EXPECT_EQ(At(x + 33, 49), c.colour) << c.what;
        EXPECT_EQ(At(x + 34, 60), 0x404040u) << c.what;
        EXPECT_EQ(At(x + 35, 60), kGrey) << c.what;
        EXPECT_EQ(At(x + 10, 48), 0x404040u) << c.what << ": top at T + padding";
        EXPECT_EQ(At(x + 10, 47), kGrey) << c.what;
        EXPECT_EQ(At(x + 10, 71), 0x404040u) << c.what << ": bottom at T + H - padding";
        EXPECT_EQ(At(x + 10, 72), kGrey) << c.what;
        EXPECT_EQ(Layout(1).text.left, x + 40) << c.what;
    }
    // Rows too low for their padding show no swatch.
    Make(300, 200, 16, 8, 0);
    // Padding above and below uses up the whole row: 16 - 2 × 8 = 0. Column 9 would be the first
    // one inside the swatch.
    Rows(2, {.Text = "FF", .ModeStyle = item_mode::Colour});
    Paint();
    for (int y = 0; y < 32; ++y) EXPECT_NE(At(9, y), kRed) << y;
}

TEST_F(RowPaintTest, TagLabelGeometry) {
    Make(300, 200, 40, 8, 0);
    Rows(1, {.Text = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", .Tag2Text = "音频: 自动", .Tag2Color = kLabel});
    Rows(1, {.Tag1Text = "MP4", .Tag1Color = kLabel, .Tag3Text = "字幕", .Tag3Color = kRed});
    Paint();
    const draw::DeviceContext& dc = *list->BackBuffer();
    const int R = 300 - 8, top = 8;
    {
        const auto [w, h] = dc.MeasureText("音频: 自动");
        // A label is its text width plus 10, ending at R = 292. A text 50 wide gives a left edge
        // of 232 and makes the main text end at 230. The whole expression is rounded, not the
        // width alone.
        const int left = vb::CLng(R - (w + 10)), bottom = vb::CLng(top + h);
        EXPECT_EQ(At(left, top), kLabel);
        EXPECT_EQ(At(left - 1, top), kGrey);
        EXPECT_EQ(At(R - 1, top), kLabel);
        EXPECT_EQ(At(R, top), kGrey);
        EXPECT_EQ(At(left, bottom - 1), kLabel) << "as tall as its own line";
        EXPECT_EQ(At(left, bottom), kGrey);
        EXPECT_EQ(At(left, top - 1), kGrey);
        EXPECT_EQ(Layout(0).text.right, vb::CLng(R - (w + 12))) << "the text ends 2 pixels before the label";
        // The rectangle stops at the label's left edge, so the ink found belongs to the main text.
        const auto [inkFrom, inkTo] = InkColumns({8, 9, left, 30}, kGrey);
        EXPECT_LT(inkTo, left - 1) << "the long text is cut before the label";
        EXPECT_NEAR(inkFrom, 8, 2);
    }
    {
        const auto w1 = dc.MeasureText("MP4").first, w3 = dc.MeasureText("字幕").first;
        // Labels are laid from the right, the third tag first, and the empty second tag takes no
        // room. With w3 = 24 and w1 = 30 the third label starts at 258, the first one covers 216
        // to 255, and the main text ends at 214.
        const int left3 = vb::CLng(R - (w3 + 10)), right1 = vb::CLng(R - (w3 + 12));
        const int left1 = vb::CLng(R - (w3 + 12) - (w1 + 10));
        EXPECT_EQ(At(left3, 48), kRed);
        EXPECT_EQ(At(left3 - 1, 48), kGrey) << "the gap";
        EXPECT_EQ(At(left3 - 2, 48), kGrey) << "the gap";
        EXPECT_EQ(At(right1 - 1, 48), kLabel);
        EXPECT_EQ(At(left1, 48), kLabel);
        EXPECT_EQ(At(left1 - 1, 48), kGrey);
        EXPECT_EQ(Layout(1).text.right, vb::CLng(R - (w3 + 12) - (w1 + 12)));
    }
}

TEST_F(RowPaintTest, TagLabelColours) {
    struct Case {
        const char* what;
        std::int32_t colour;
        bool selected;
        std::uint32_t want;
    };
    // Only -1 asks for a derived colour; 0 is a real black. The selected row's colour is the same
    // grey as the ground, so the two derived cases differ only in their shift.
    const std::vector<Case> cases = {
        {"black", 0, false, 0},
        {"derived", -1, false, Shift(kGrey, -0.2f)},
        {"derived on the selected row", -1, true, Shift(kGrey, -0.25f)},
        {"given on the selected row", 0x123456, true, 0x123456},
        {"a system colour", static_cast<std::int32_t>(0x8000000Fu), false, draw::TranslateColor(0x8000000Fu)},
    };
    for (const Case& c : cases) {
        Make(300, 200, 40, 8, 0);
        Rows(1, {.Tag1Text = "M", .Tag1Color = c.colour});
        list->SetListIndex(c.selected ? 0 : -1);
        Paint();
        const int left = vb::CLng(292 - (list->BackBuffer()->MeasureText("M").first + 10));
        EXPECT_EQ(At(left, 8), c.want) << c.what;
        // One pixel in from the corner has the same colour, so the label has no outline of its
        // own.
        EXPECT_EQ(At(left + 1, 9), c.want) << c.what;
    }
}

TEST_F(RowPaintTest, MainTextAndUnit) {
    struct Case {
        const char* what;
        const char* text;
        const char* unit;
        const char* nullText;
        std::int32_t mode;
        const char* shown;  // "" for none
    };
    // The strings pair a run of wide letters with a narrow i, so the width of the ink tells which
    // of them were drawn. Without a main text the list's default replaces both text and unit,
    // except on a command row, which shows the unit.
    const std::vector<Case> cases = {
        {"text and unit", "MMMM", "MMMM", "i", 0, "MMMMMMMM"},
        {"no text: the list's text, no unit", "", "MMMMMMMM", "i", 0, "i"},
        {"no text, unit i", "", "i", "MMMMMMMM", 0, "MMMMMMMM"},
        {"nothing at all", "", "", "", 0, ""},
        {"command row: only the unit", "", "MMMMMMMM", "i", item_mode::Command, "MMMMMMMM"},
        {"colour row: text and unit", "FF", "MM", "i", item_mode::Colour, "FFMM"},
    };
    for (const Case& c : cases) {
        Make(300, 200, 40, 8, 0);
        list->SetDefaultNullListText(c.nullText);
        Rows(1, {.Text = c.text, .ModeStyle = c.mode, .AddString = c.unit});
        Paint();
        const ListRowLayout& r = Layout(0);
        // Inside the command box, or right of a colour swatch.
        const std::uint32_t ground = c.mode == item_mode::Command ? At(r.text.left + 1, 20) : kGrey;
        const draw::Rect inside{r.text.left + 1, 6, r.text.right, 34};
        const auto [first, last] = InkColumns(inside, ground);
        if (*c.shown == 0) {
            EXPECT_EQ(first, -1) << c.what;
            continue;
        }
        const double w = list->BackBuffer()->MeasureText(c.shown).first;
        EXPECT_NEAR(last - first + 1, w, 3) << c.what;
        if (c.mode != 0) { EXPECT_NEAR((first + last + 1) / 2.0, (r.text.left + r.text.right) / 2.0, 2) << c.what << ": centred"; }
    }
}

TEST_F(RowPaintTest, CommentLine) {
    // It reads the current list's font when called, so it must run after Make and SetFont.
    const auto widthAt = [&](float points) {
        draw::DeviceContext dc(draw::Dib::Create(4, -4));
        dc.SelectFont(draw::Font(listpaint::EffectFont(list->Font(), "", points, false)));
        return dc.MeasureText("MMMMMMMMMM").first;
    };
    for (const float size : {9.0f, 8.5f}) {
        Make(400, 200, 60, 8, 0);
        platform::ui::FontObject f = list->Font();
        f.Size = size;
        list->SetFont(f);
        Rows(1, {.Text = "i", .TextComment = "MMMMMMMMMM", .ShowTextComment = true});
        Rows(1, {.Text = "i", .TextComment = "MMMMMMMMMM", .ShowTextComment = false});
        Rows(1, {.Text = "i", .TextComment = "", .ShowTextComment = true});
        Paint();
        const double th = list->BackBuffer()->MeasureText("i").second;
        const ListRowLayout& r = Layout(0);
        // The strip starts below the main text's line, so in row 0 it holds only the comment.
        const draw::Rect line{r.text.left, vb::CLng(r.text.top + th), r.text.right, r.text.bottom};
        const auto [first, last] = InkColumns(line, kGrey);
        EXPECT_NEAR(last - first + 1, widthAt(8), 2) << size << " points: comments at 8";
        // The neighbouring sizes must be clearly off, or a match at 8 points would prove little.
        // Both 9 and 8.5 have to lead to 8.
        EXPECT_GT(std::abs(last - first + 1 - widthAt(9)), 3);
        EXPECT_GT(std::abs(last - first + 1 - widthAt(7)), 3);
        EXPECT_EQ(Layout(1).format, 0x4064u) << "no comment shown: one centred line";
        for (const int row : {1, 2}) {
            const auto [from, to] = InkColumns(line.Offset(0, 60 * row), kGrey);
            // Without a comment the main text is centred and its i may reach into this strip, so a
            // few columns are allowed. An empty strip gives {-1, -1} and a difference of 0.
            EXPECT_LT(to - from, 5) << "row " << row << ": only the main text's i, no comment";
        }
    }
    // The colour: shifted away from the text colour, 0x800000 counting as light here.
    struct C {
        std::int32_t fore;
        std::uint32_t comment;
    };
    // The two values are neighbours on either side of the limit. The blue byte goes down from 128
    // to 77 for the first and up from 127 to 178 for the second, 51 levels each. The tolerance of
    // 30 rules out an unshifted colour as well as one shifted the wrong way.
    for (const C& c : {C{0x800000, 0x4D0000}, C{0x7FFFFF, 0xB2FFFF}}) {
        Make(400, 200, 60, 8, 0);
        Rows(1, {.Text = "i", .TextComment = "MMMMMMMMMM", .ShowTextComment = true, .ForeColor = c.fore});
        Paint();
        const ListRowLayout& r = Layout(0);
        const double th = list->BackBuffer()->MeasureText("i").second;
        const draw::Rect line{r.text.left, vb::CLng(r.text.top + th), r.text.right, r.text.bottom};
        EXPECT_LE(Distance(Ink(line, kGrey), c.comment), 30) << std::hex << c.fore;
    }
}

TEST_F(RowPaintTest, ExpanderBox) {
    struct Case {
        const char* what;
        bool editable;
        std::int32_t expandHeight;
        bool expanded;
        bool box, mark;
    };
    // The box needs a list that is not editable and an expanded height above the item height of
    // 40; an equal height is not enough. Whether the item is expanded decides only about the mark.
    const std::vector<Case> cases = {
        {"collapsed", false, 100, false, true, false},
        {"expanded", false, 100, true, true, true},
        {"editable lists have none", true, 100, true, false, false},
        {"no taller expanded height", false, 40, true, false, false},
    };
    for (const Case& c : cases) {
        Make(300, 200, 40, 8, 0);
        list->SetEditable(c.editable);
        list->SetExpandItemHeight(c.expandHeight);
        Rows(1, {.ItemExpand = c.expanded});
        Paint();
        // E is the right bound, 300 - 8, and V the top padding. The box's outline runs from column
        // 282 to 291, with the mark tested at 287.
        const int E = 292, V = 8;
        EXPECT_EQ(At(E - 10, V + 5), c.box ? 0x404040u : kGrey) << c.what;
        EXPECT_EQ(At(E - 1, V + 9), c.box ? 0x404040u : kGrey) << c.what;
        EXPECT_EQ(At(E, V + 5), kGrey) << c.what;
        EXPECT_EQ(At(E - 5, V + 5), c.mark ? 0x262626u : kGrey) << c.what;
        EXPECT_EQ(At(E - 9, V + 5), kGrey) << c.what << ": the box's inside keeps the row";
    }
}

}  // namespace
}  // namespace vyx::controls::testing
