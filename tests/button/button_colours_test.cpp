// The look codes' presets, the recipes behind them, the BackColor and theme
// tints, and the order in which the colours are marked changed.
#include "button_fixture.h"

namespace vyx::controls::testing {
namespace {

// Text colours the presets use. The style test compares ForeColor() with T bit for bit, so the
// property must give back this code as stored, not a resolved RGB value.
constexpr std::uint32_t T = 0x80000012u, W = 0xFFFFFFu;

// One look code with what SetStyle must load for it. The derived colours are not stored here;
// Expected() works them out from back, recipe and k.
struct StyleRow {
    std::int32_t style;
    std::uint32_t back;
    char recipe;  // 's' standard, 'f' flat, 'd' dark
    // Flat rows pass through this shade too, since Expected() uses it for both recipes; only the
    // dark recipe ignores it.
    float k;      // border shade of the standard recipe
    bool corner;
    std::uint32_t text;
    std::int32_t border;
};
// Rows 0 to 27 sit at the index equal to their style code, and later tests pick kStyles[10] or
// kStyles[27] by that index, so a row inserted in between would shift them. The corner is on
// exactly for the standard rows.
const StyleRow kStyles[] = {
    {0, 0xE6E6E6, 'f', -0.1f, false, T, 1},  {1, 0xE7EBEC, 's', -0.1f, true, T, 1},
    {2, 0xDBEEF3, 's', -0.1f, true, T, 1},   {3, 0xF0DEDF, 's', -0.1f, true, T, 1},
    {4, 0xEBDCD0, 's', -0.1f, true, T, 1},   {5, 0x776455, 's', -0.1f, true, W, 1},
    {6, 0xAF9E9F, 's', -0.1f, true, T, 1},   {7, 0x101010, 's', -0.1f, true, W, 1},
    {8, 0xE6E6E6, 's', -0.1f, true, T, 1},   {9, 0xF8ECD0, 's', -0.1f, true, T, 1},
    {10, 0xE6E6E6, 'f', -0.1f, false, T, 1}, {11, 0xE1D6D5, 's', -0.1f, true, T, 1},
    {12, 0xC0C0C0, 's', -0.1f, true, T, 1},  {13, 0xE0E0E0, 's', -0.1f, true, T, 1},
    {14, 0x999999, 's', -0.1f, true, T, 1},  {15, 0xD7C5C6, 's', -0.1f, true, T, 1},
    {16, 0xE1D6D5, 's', -0.1f, true, T, 1},  {17, 0xE5B793, 's', -0.1f, true, T, 1},
    {18, 0xE6E6E6, 'f', -0.1f, false, T, 1}, {19, 0xE0E0E0, 's', -0.1f, true, T, 1},
    {20, 0xFFFFFF, 's', -0.6f, true, T, 1},  {21, 0xE1D6D5, 's', -0.1f, true, T, 1},
    {22, 0xE0E0E0, 's', -0.1f, true, T, 1},  {23, 0xFFFFFF, 's', -0.35f, true, T, 1},
    {24, 0xD7C5C6, 's', -0.1f, true, T, 1},  {25, 0xE6E6E6, 'f', -0.1f, false, T, 1},
    {26, 0xE6E6E6, 'f', -0.1f, false, T, 1}, {27, 0x202020, 'd', -0.1f, false, W, 0},
    // Codes outside 0-27 take the row of 15.
    {30, 0xD7C5C6, 's', -0.1f, true, T, 1},  {-4, 0xD7C5C6, 's', -0.1f, true, T, 1},
};

// The 14 derived colours in marking order.
std::vector<std::uint32_t> Derived(const ctlButton& b) {
    // This order is shared by position with Expected() and with kDerivedKeys, so a colour that
    // moves here has to move in both of them.
    return {b.BackColorHover(),   b.BackColorPressed(),   b.BackColorDisable(), b.LightColor(),
            b.BorderColor(),      b.BorderColorHover(),   b.BorderColorPressed(), b.BorderColorDisable(),
            b.FadeColor(),        b.FadeColorHover(),     b.FadeColorPressed(), b.FadeColorDisable(),
            b.ProgressColor(),    b.InnerLineColor()};
}

// Rebuilds the derived colours from the row alone. The shifts go through the control's own
// ShiftColor, so a rounding mistake there would not show here; the ShiftColor test and the literal
// rows of styles 5 and 15 cover that.
std::vector<std::uint32_t> Expected(const ctlButton& b, const StyleRow& r) {
    auto S = [&b](std::uint32_t c, float f) { return b.ShiftColor(c, f); };
    const std::uint32_t B = r.back;
    // The dark recipe has no visible border or fade: ten of the colours equal the base. Only
    // hover, pressed, progress and the inner line are shifted.
    if (r.recipe == 'd')
        return {S(B, 0.05f), S(B, -0.1f), B, B, B, B, B, B, B, B, B, B, S(B, -0.1f), S(B, 0.5f)};
    const bool flat = r.recipe == 'f';
    // The border shades form a chain, each rounded before the next. For style 5 the top byte 0x77
    // (119) gives border 93, then hover 93 + 12.75 = 106, then pressed 106 - 51 = 55, which is
    // 0x37. The disabled shade starts again from the border: 93 + 25.5 gives 119, the base once
    // more.
    const std::uint32_t border = S(B, r.k), borderHover = S(border, 0.05f), fade = S(B, 0.1f);
    // A flat face keeps the base in every state, and its four fade colours are all the same single
    // shade; the border still changes with the state.
    return {flat ? B : S(B, 0.05f),
            flat ? B : S(B, -0.1f),
            flat ? B : S(B, 0.1f),
            flat ? B : S(B, 0.5f),
            border,
            borderHover,
            S(borderHover, -0.2f),
            S(border, 0.1f),
            fade,
            flat ? fade : S(fade, 0.05f),
            flat ? fade : S(fade, -0.1f),
            flat ? fade : S(fade, 0.1f),
            S(B, -0.2f),
            S(B, 0.5f)};
}

TEST_F(ButtonTest, ShiftColorRoundsHalvesToEvenAndClamps) {
    ctlButton& b = Add(0, 0);
    EXPECT_EQ(b.ShiftColor(197, 0.1f), 0x1A1A00u + 223);  // a little more than 25.5
    // 198 - 25.5000004 lies just under 172.5 and rounds to 172; the two zero bytes would go
    // negative and stay at 0.
    EXPECT_EQ(b.ShiftColor(198, -0.1f), 172u);
    EXPECT_EQ(b.ShiftColor(0x776455, 0.5f), 0xF6E4D4u);   // 85 + 127.5 gives 212, 100 gives 228, 119 gives 246
    EXPECT_EQ(b.ShiftColor(0xFFFFFF, 0.05f), 0xFFFFFFu);
    EXPECT_EQ(b.ShiftColor(0x101010, -0.1f), 0x000000u);
    EXPECT_EQ(b.ShiftColor(0x0C0C0C, 0.3f), 0x595959u);   // 12 + 76.500003 gives 89
}

TEST_F(ButtonTest, EveryStyleLoadsItsPresetAndRecipe) {
    ctlButton& b = Add(0, 0);
    for (const StyleRow& r : kStyles) {
        SCOPED_TRACE(r.style);
        // A marker value, set anew for each row: a style loads the other three text colours but
        // must leave the disabled one alone.
        b.SetForeColorDisable(0x123456);
        b.SetStyle(r.style);
        // Codes without a row of their own are kept as given: Style() still says 30 or -4 although
        // the colours are those of 15.
        EXPECT_EQ(b.Style(), r.style);
        EXPECT_EQ(b.BackColor(), r.back);
        EXPECT_EQ(b.ShowCorner(), r.corner);
        EXPECT_EQ(b.ShowBorder(), r.border);
        EXPECT_EQ(b.ForeColor(), r.text);
        EXPECT_EQ(b.ForeColorHover(), r.text);
        EXPECT_EQ(b.ForeColorPressed(), r.text);
        EXPECT_EQ(b.ForeColorDisable(), 0x123456u);
        EXPECT_EQ(Derived(b), Expected(b, r));
    }
}

TEST_F(ButtonTest, WorkedRowsOfStyles5And15) {
    ctlButton& b = Add(0, 0);
    b.SetStyle(5);
    EXPECT_EQ(Derived(b), (std::vector<std::uint32_t>{0x847162, 0x5D4A3B, 0x917E6F, 0xF6E4D4, 0x5D4A3B, 0x6A5748,
                                                      0x372415, 0x776455, 0x917E6F, 0x9E8B7C, 0x776455, 0xAB9889,
                                                      0x443122, 0xF6E4D4}));
    b.SetStyle(15);
    EXPECT_EQ(Derived(b), (std::vector<std::uint32_t>{0xE4D2D3, 0xBDABAC, 0xF1DFE0, 0xFFFFFF, 0xBDABAC, 0xCAB8B9,
                                                      0x978586, 0xD7C5C6, 0xF1DFE0, 0xFEECED, 0xD7C5C6, 0xFFF9FA,
                                                      0xA49293, 0xFFFFFF}));
}

// Compared as a sequence with MarkedKeys(), so the order in which the control marks the keys is
// part of the test.
const std::vector<std::string> kDerivedKeys = {
    "BackColorHover", "BackColorPressed", "BackColorDisable", "LightColor",      "BorderColor",
    "BorderColorHover", "BorderColorPressed", "BorderColorDisable", "FadeColor", "FadeColorHover",
    "FadeColorPressed", "FadeColorDisable", "ProgressColor", "InnerLineColor"};

TEST_F(ButtonTest, StyleReappliesItsPresetAndMarksTwentyOneKeys) {
    ctlButton& b = Add(0, 0);
    // Three values that differ from the preset, so the checks below prove that SetStyle overwrites
    // earlier single settings.
    b.SetShowCorner(false);
    b.SetShowBorder(4);
    b.SetBackColorHover(0x010203);
    b.ClearMarkedKeys();
    b.ClearRedrawRequests();
    b.SetStyle(15);
    EXPECT_TRUE(b.ShowCorner());
    EXPECT_EQ(b.ShowBorder(), 1);
    EXPECT_EQ(b.BackColorHover(), 0xE4D2D3u);
    // Seven keys of the preset itself come first, then the 14 derived ones. ForeColorDisable is
    // missing because a style does not touch it.
    std::vector<std::string> keys = {"Style", "ShowBorder", "ShowCorner", "ForeColor", "ForeColorHover",
                                     "ForeColorPressed", "BackColor"};
    keys.insert(keys.end(), kDerivedKeys.begin(), kDerivedKeys.end());
    EXPECT_EQ(b.MarkedKeys(), keys);
    // One request for the whole preset: the many colours changed on the way ask for no redraw of
    // their own.
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"Style", 0, false, 1, true}}));
}

TEST_F(ButtonTest, BackColorDerivesByTheCurrentStyle) {
    ctlButton& b = Add(0, 0);
    // Another base first, because setting the colour already in force does nothing and would leave
    // the lists below empty.
    b.SetBackColor(0x102030);
    b.ClearMarkedKeys();
    b.ClearRedrawRequests();
    b.SetBackColor(0xD7C5C6);
    // A light base gets disabled text a quarter darker: 0xD7 is 215, and 215 - 63.75 rounds to
    // 151, which is 0x97. Unlike SetStyle, SetBackColor derives this colour too and marks it last.
    EXPECT_EQ(b.ForeColorDisable(), 0x978586u);
    std::vector<std::string> keys = {"BackColor"};
    keys.insert(keys.end(), kDerivedKeys.begin(), kDerivedKeys.end());
    keys.push_back("ForeColorDisable");
    EXPECT_EQ(b.MarkedKeys(), keys);
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"BackColor", 0, true, 1, true}}));

    // The same colour again: nothing at all.
    b.SetForeColorDisable(0x111111);
    b.ClearMarkedKeys();
    b.ClearRedrawRequests();
    b.SetBackColor(0xD7C5C6);
    EXPECT_TRUE(b.MarkedKeys().empty());
    EXPECT_TRUE(b.RedrawRequests().empty());
    EXPECT_EQ(b.ForeColorDisable(), 0x111111u);

    // Flat and dark styles keep their recipe for a new base; dark text below half white lightens.
    for (const StyleRow& r : {kStyles[10], kStyles[20], kStyles[23], kStyles[27]}) {
        // The style puts its own preset base back, so the 0x336699 set next is a real change in
        // each round and not skipped as the same colour.
        b.SetStyle(r.style);
        b.SetBackColor(0x336699);
        // Same recipe and border shade with only the base replaced, so rows 20 and 23 check that
        // their stronger shades of -0.6 and -0.35 outlive a new BackColor.
        StyleRow mine = r;
        mine.back = 0x336699;
        EXPECT_EQ(Derived(b), Expected(b, mine)) << r.style;
        EXPECT_EQ(b.ForeColorDisable(), b.ShiftColor(0x336699, 0.25f));
        EXPECT_EQ(b.ShowCorner(), r.corner);
    }
}

TEST_F(ButtonTest, ThemeColourTintsHoverPressedBorderAndProgressOnly) {
    ctlButton& b = Add(0, 0);
    // Taken before the tint, to prove that the face, the normal border, the inner line and the
    // disabled shades do not move.
    const std::uint32_t back = b.BackColor(), border = b.BorderColor(), inner = b.InnerLineColor(),
                        backDisable = b.BackColorDisable(), borderDisable = b.BorderColorDisable();
    b.ClearMarkedKeys();
    b.SetThemeColor(-1, 0x3366CC);
    EXPECT_EQ(b.BackColor(), back);
    EXPECT_EQ(b.BorderColor(), border);
    EXPECT_EQ(b.InnerLineColor(), inner);
    EXPECT_EQ(b.BackColorDisable(), backDisable);
    EXPECT_EQ(b.BorderColorDisable(), borderDisable);
    EXPECT_EQ(b.BackColorHover(), b.ShiftColor(0x3366CC, 0.05f));
    EXPECT_EQ(b.BackColorPressed(), b.ShiftColor(0x3366CC, -0.1f));
    // Under a theme both border shades come straight from the tint, at -0.2 and -0.3, and not from
    // each other as in the style recipes.
    EXPECT_EQ(b.BorderColorHover(), b.ShiftColor(0x3366CC, -0.2f));
    EXPECT_EQ(b.BorderColorPressed(), b.ShiftColor(0x3366CC, -0.3f));
    EXPECT_EQ(b.ProgressColor(), b.ShiftColor(0x3366CC, -0.2f));
    // The fade is computed again but still from the face, not the tint; its keys are marked below
    // all the same.
    EXPECT_EQ(b.FadeColor(), b.ShiftColor(back, 0.1f));
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"BackColorHover", "BackColorPressed", "LightColor",
                                                         "BorderColorHover", "BorderColorPressed", "FadeColor",
                                                         "FadeColorHover", "FadeColorPressed", "FadeColorDisable",
                                                         "ProgressColor"}));
}

TEST_F(ButtonTest, ForeAndBorderColourFillTheirCompanions) {
    ctlButton& b = Add(0, 0);
    b.ClearMarkedKeys();
    b.SetForeColor(0x0000FF);
    EXPECT_EQ(b.ForeColorHover(), 0x0000FFu);
    EXPECT_EQ(b.ForeColorPressed(), 0x0000FFu);
    // The disabled text keeps its value, and its key is absent from the marked list below.
    EXPECT_EQ(b.ForeColorDisable(), 0x808080u);
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"ForeColor", "ForeColorHover", "ForeColorPressed"}));

    // A value no derivation gives here, so the check below can tell that SetBorderColor computes
    // the inner line anew.
    b.SetInnerLineColor(0x010101);
    b.ClearMarkedKeys();
    b.SetBorderColor(0x404040);
    // 64 + 12.75 gives 77 (0x4D). Pressed goes on from there, 77 - 51 = 26 (0x1A), while disabled
    // starts from the border itself: 64 + 25.5 gives 90 (0x5A).
    EXPECT_EQ(b.BorderColorHover(), 0x4D4D4Du);
    EXPECT_EQ(b.BorderColorPressed(), 0x1A1A1Au);
    EXPECT_EQ(b.BorderColorDisable(), 0x5A5A5Au);
    EXPECT_EQ(b.InnerLineColor(), b.ShiftColor(b.BackColor(), 0.5f));  // from the face, not the border
    EXPECT_EQ(b.MarkedKeys(), (std::vector<std::string>{"BorderColor", "BorderColorHover", "BorderColorPressed",
                                                         "BorderColorDisable", "InnerLineColor"}));

    // FadeColorDisable shows from the next rendering on; the others render at once.
    b.ClearRedrawRequests();
    b.SetFadeColorDisable(0x202020);
    // The repeated value must ask for nothing, which is why the list below holds FadeColorDisable
    // only once.
    b.SetFadeColorDisable(0x202020);
    b.SetProgressColor(0x303030);
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"FadeColorDisable", 0, true, 1, false},
                                                              {"ProgressColor", 0, true, 1, true}}));
}

}  // namespace
}  // namespace vyx::controls::testing
