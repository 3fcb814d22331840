/*
 * Holds the recipes of the theme pass as tables: which controls a stage touches, which properties
 * it sets in what order, and where each value comes from. A Row gives one property three cells,
 * and a member's column picks one of them. Cells that depend on the theme style point into
 * kStyleTable, which StyledCell reads by StyleColumn. RestyleStages strings the recipes together
 * in the order they must run, since later ones read colours and borders back from controls dressed
 * earlier. Nothing here touches a control itself.
 */
#include "theme/theme_recipes.h"

#include <algorithm>
#include <array>

#include "app/catalogue/ui_text.h"

namespace modCore::theme_recipes {
namespace {

using modLanguage::UiTextId;

// Cell makers, so a row reads like the property's line of the recipe.
constexpr Cell N(std::int64_t n, float shade = 0.0f) { return {Src::Number, shade, n}; }
// For colours the shade is a brightness change, for ThemeLevel a factor; 0 leaves either value as
// it is.
constexpr Cell T(Src s, float shade = 0.0f) { return {s, shade, 0}; }
// The table row travels in the cell's number and is looked up only when the value is needed, so
// one recipe serves all styles.
constexpr Cell S(Styled row) { return {Src::Styled, 0.0f, row}; }
// Takes the property as the group's first member has it at that moment, so it is of use only to
// later members.
constexpr Cell kCopy{Src::Copy};
constexpr Cell kSkip{Src::Skip};
constexpr Cell kFalse = N(0), kTrue = N(1);
// A row whose first control gets `first` and every other `others`.
constexpr Row R(Prop p, Cell first, Cell others) { return {p, {first, others, others}}; }
// A row with the same value for every control.
constexpr Row A(Prop p, Cell all) { return {p, {all, all, all}}; }
// Three columns, for groups whose members differ beyond first and others.
constexpr Row R3(Prop p, Cell a, Cell b, Cell c) { return {p, {a, b, c}}; }

// Columns: 10, 24, 25, 26, 27, every other code.
using Line = std::array<Cell, kStyleColumns>;
constexpr Line Same(Cell c) { return {c, c, c, c, c, c}; }
// StyledCell indexes this by enumerator, so the rows must stand in the order of Styled; the names
// beside them are not checked. With style 26, PlayerShowBorder gives column 3, kFalse; style 15
// falls to the last column, kTrue. Styles 25 and 26 have equal cells in each row, so under either
// one the top bar gets style 26, the status bar 25 and the buttons 10.
const std::array<Line, StyledCount> kStyleTable = {{
    /* PlayerBack */ {T(Src::Back, -0.0375f), T(Src::Back, -0.015f), T(Src::Back, -0.0325f), T(Src::Back, -0.0325f),
                      T(Src::Back, -0.0375f), T(Src::Back, -0.125f)},
    /* PlayerBar */ {T(Src::Player, -0.075f), T(Src::Player, -0.075f), T(Src::Back, -0.1f), T(Src::Back, -0.1f),
                     T(Src::Player, -0.075f), T(Src::Player, -0.075f)},
    /* PlayerBorderColor */ {T(Src::Back, -0.1f), T(Src::Back, -0.1f), T(Src::Back, -0.1f), T(Src::Back, -0.1f),
                             T(Src::Player), T(Src::Back, -0.1f)},
    /* PlayerShowBorder */ {kTrue, kTrue, kFalse, kFalse, kFalse, kTrue},
    /* ListBack */ {T(Src::Back), T(Src::Back), T(Src::Player), T(Src::Player), T(Src::Player), T(Src::Back)},
    /* TopBarStyle */ {N(10), N(24), N(26), N(26), N(27), T(Src::ThemeStyle)},
    /* TopBarBack */ {T(Src::Base, 0.05f), T(Src::Base, 0.05f), T(Src::Base, -0.05f), T(Src::Base, -0.05f),
                      T(Src::Back), T(Src::Base, 0.05f)},
    /* TopBarBorder */ {T(Src::Own, 0.2f), kSkip, kSkip, kSkip, kSkip, kSkip},
    /* TopBarShowBorder */ {N(9), N(9), N(0), N(0), N(0), N(9)},
    /* StatusStyle */ {N(10), N(24), N(25), N(25), N(27), T(Src::ThemeStyle)},
    /* StatusBack */ {T(Src::Base, 0.1f), T(Src::Base), T(Src::Base, 0.1f), T(Src::Base, 0.1f), T(Src::Back),
                      T(Src::Base)},
    /* StatusBorder */ {T(Src::Own, 0.15f), T(Src::Own, -0.025f), T(Src::Own, -0.025f), T(Src::Own, -0.025f),
                        T(Src::Own, -0.025f), T(Src::Own, -0.025f)},
    /* StatusProgress */ {T(Src::Base), T(Src::D), T(Src::Base), T(Src::Base), T(Src::D), T(Src::D)},
    /* StatusShowBorder */ {N(8), N(8), N(0), N(0), N(0), N(8)},
    /* ButtonStyle */ {N(10), N(24), N(10), N(10), N(27), T(Src::ThemeStyle)},
    /* MainHoverLevel */ {N(0), N(0), N(120), N(120), N(0), N(0)},
    /* MainShowBorder */ {N(-1), N(-1), N(0), N(0), N(0), N(-1)},
    /* MainShowCorner */ {kFalse, kTrue, kFalse, kFalse, kFalse, kTrue},
    /* SmallBack */ {T(Src::Base), T(Src::Base), T(Src::Player), T(Src::Player), T(Src::Base), T(Src::Base)},
    /* SmallShowBorder */ {N(3), N(3), N(0), N(0), N(0), N(3)},
    /* SmallShowCorner */ {kTrue, kTrue, kFalse, kFalse, kFalse, kTrue},
    /* PaletteBack */ {T(Src::StatusBar), T(Src::StatusBar), T(Src::StatusBar, -0.05f), T(Src::StatusBar, -0.05f),
                       T(Src::StatusBar, -0.05f), T(Src::StatusBar)},
    /* OneOrNoBorder */ {N(1), N(1), N(0), N(0), N(0), N(1)},
    /* SquareCorner: round unless 10, 25, 26, 27 */ {kFalse, kTrue, kFalse, kFalse, kFalse, kTrue},
    /* StatusButtonBack */ {T(Src::StatusBar), T(Src::StatusBar), T(Src::StatusBar, -0.1f), T(Src::StatusBar, -0.1f),
                            T(Src::StatusBar), T(Src::StatusBar)},
}};

// The redraw bracket's ends.
constexpr Row kOpen = A(Prop::Refresh, kFalse);
constexpr Row kNormal = A(Prop::Status, N(0));
// Has to be the last row: a property set after it would fall outside the bracket.
constexpr Row kClose = A(Prop::Refresh, kTrue);
constexpr Row kThemeColour = A(Prop::ThemeColor, T(Src::Accent));

// BackColor comes before BarColor and BorderColor, whose cells may read it back from the player:
// with style 10 the bar is the theme's back colour shaded by -0.0375 and that result shaded again
// by -0.075. ShowEffect follows the program's setting alone, without the caller's Effects flag.
const Row kPlayer[] = {
    kOpen,
    A(Prop::Style, T(Src::ThemeStyle)),
    A(Prop::BackColor, S(PlayerBack)),
    A(Prop::BarColor, S(PlayerBar)),
    A(Prop::BorderColor, S(PlayerBorderColor)),
    A(Prop::AlertColor, N(0x0000FF, 0.25f)),
    A(Prop::ShowBorder, S(PlayerShowBorder)),
    A(Prop::ShowEffect, T(Src::SystemEffect)),
    A(Prop::Transparent, T(Src::ThemeLevelHalf)),
    A(Prop::TransparentBack, kFalse),
    kClose,
};

// Lists 1, 2 and 3 in columns 0, 1 and 2.
const Row kLists[] = {
    kOpen,
    A(Prop::Style, T(Src::ThemeStyle)),
    R3(Prop::BackColor, S(ListBack), S(ListBack), kCopy),
    A(Prop::ForeColor, T(Src::Text)),
    A(Prop::ForeColorSelected, T(Src::Text)),
    A(Prop::ItemColorPressed, T(Src::Accent)),
    R3(Prop::ShowItemPressShadow, kSkip, T(Src::PressShadow), kSkip),
    A(Prop::GridLinePadding, N(5)),
    A(Prop::GridLineColor, T(Src::Own, -0.05f)),
    A(Prop::Transparent, T(Src::ThemeLevelHalf)),
    A(Prop::TransparentBack, kFalse),
    A(Prop::ShowBorder, T(Src::PlayerBorder)),
    R3(Prop::ShowHighlight, kFalse, kTrue, kFalse),
    A(Prop::ShowGridLine, kTrue),
    A(Prop::ScrollEffect, T(Src::Effects)),
    A(Prop::ShowEffect, T(Src::Effects)),
    R3(Prop::ScrollBarWidth, T(Src::OwnBorderWidth), kCopy, kCopy),
    // While a file intake runs the task list stays without redraws.
    R3(Prop::Refresh, kTrue, T(Src::SearchCanceled), kTrue),
};

// The information panel's lists keep the colours the panel gives them.
const Row kPanelLists[] = {
    kOpen,
    A(Prop::ScrollEffect, T(Src::Effects)),
    A(Prop::ShowEffect, T(Src::Effects)),
    kClose,
};

// The top bar in column 0, the status bar in column 1.
const Row kBars[] = {
    kOpen,
    R(Prop::Style, S(TopBarStyle), S(StatusStyle)),
    R(Prop::BackColor, S(TopBarBack), S(StatusBack)),
    R(Prop::BorderColor, kSkip, S(StatusBorder)),
    A(Prop::ForeColor, T(Src::Text)),
    A(Prop::FadeColor, T(Src::Back)),
    R(Prop::BorderColor, S(TopBarBorder), kSkip),
    R(Prop::ProgressColor, kSkip, S(StatusProgress)),
    A(Prop::Transparent, T(Src::ThemeLevel, 0.7f)),
    A(Prop::Mode, N(5)),
    R(Prop::ShowBorder, S(TopBarShowBorder), S(StatusShowBorder)),
    R(Prop::StatusBarResize, kSkip, T(Src::Sizable)),
    A(Prop::ShowEffect, kFalse),
    kNormal,
    kClose,
};

// Rows joined into one recipe.
template <std::size_t... N>
constexpr std::array<Row, (N + ...)> JoinRows(const std::array<Row, N>&... parts) {
    // The length is the sum of the parts: kMainToolBar joins 4, 7 and 4 rows into 15.
    std::array<Row, (N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + at), at += N), ...);
    return out;
}

// How a button group's recipe opens: every member takes the first one's
// style and colours.
constexpr std::array<Row, 4> ButtonsOpen(Cell back, Cell fore = T(Src::Text)) {
    return {kOpen, R(Prop::Style, S(ButtonStyle), kCopy), R(Prop::BackColor, back, kCopy),
            R(Prop::ForeColor, fore, kCopy)};
}
// How it closes, after the light switch.
constexpr std::array<Row, 4> kButtonsClose = {A(Prop::LightColor, T(Src::Light)),
                                              R(Prop::ShowEffect, T(Src::Effects), kCopy), kNormal, kClose};

// The hover level comes from the style table: 120 for styles 25 and 26, 0 for the rest. ThemeColor
// is set on each button and not copied from the first.
constexpr auto kMainToolBar = JoinRows(ButtonsOpen(T(Src::Base)), std::array{
    kThemeColour,
    A(Prop::Transparent, T(Src::ThemeLevel)),
    R(Prop::TransparentBack, kTrue, kCopy),
    R(Prop::TransparentHover, S(MainHoverLevel), kCopy),
    R(Prop::ShowBorder, S(MainShowBorder), kCopy),
    R(Prop::ShowCorner, S(MainShowCorner), kCopy),
    R(Prop::ShowLight, T(Src::UseLight), kCopy),
}, kButtonsClose);

// Transparent has a floor of 150: a theme level of 0 gives 150, or 75 in a half transparent pass,
// and a level of 200 gives 200 or 100. In styles 25 and 26 the back colour comes from the player,
// so the player's stage has to be done by then.
constexpr auto kSmallToolBar = JoinRows(ButtonsOpen(S(SmallBack)), std::array{
    kThemeColour,
    R(Prop::Transparent, {Src::HalfLevel, 0.0f, 150}, kCopy),
    R(Prop::TransparentBack, kFalse, kCopy),
    R(Prop::ShowBorder, S(SmallShowBorder), kCopy),
    R(Prop::ShowCorner, S(SmallShowCorner), kCopy),
    A(Prop::ShowLight, T(Src::UseLight)),
}, kButtonsClose);

// TransparentHover reads the first button's own Transparent, so it must stay below that row;
// hovering then keeps the same level. At rest the fore colour is the base shaded by -0.4 if the
// base is light and by 0.4 if not, while hover and press use the plain text colour.
constexpr auto kTransport = JoinRows(ButtonsOpen(T(Src::Player), T(Src::BaseContrast, 0.4f)), std::array{
    R(Prop::ForeColorHover, T(Src::Text), kCopy),
    R(Prop::ForeColorPressed, T(Src::Text), kCopy),
    kThemeColour,
    R(Prop::Transparent, {Src::HalfLevel, 0.0f, 150}, kCopy),
    R(Prop::TransparentHover, T(Src::OwnTransparent), kCopy),
    R(Prop::TransparentBack, kFalse, kCopy),
    R(Prop::ShowBorder, S(SmallShowBorder), kCopy),
    R(Prop::ShowCorner, S(SmallShowCorner), kCopy),
    A(Prop::ShowLight, T(Src::UseLight)),
}, kButtonsClose);

// No theme colour call, no light: each square keeps its colour as its hover colour.
constexpr auto kPalette = JoinRows(ButtonsOpen(S(PaletteBack)), std::array{
    R(Prop::FadeColor, T(Src::Back), kCopy),
    R(Prop::Transparent, N(135), kCopy),
    R(Prop::ShowBorder, S(OneOrNoBorder), kCopy),
    R(Prop::ShowCorner, S(SquareCorner), kCopy),
    A(Prop::BackColorHover, T(Src::Palette)),
    R(Prop::ShowEffect, T(Src::Effects), kCopy),
    kNormal,
    kClose,
});

// Items 0, 1-2 and 3 (the output folder, which shows the light) in columns 0, 1, 2.
constexpr auto kSettingsRow = JoinRows(ButtonsOpen(T(Src::Player)), std::array{
    kThemeColour,
    R(Prop::Transparent, {Src::HalfLevel, 0.0f, 75}, kCopy),
    R(Prop::TransparentBack, kFalse, kCopy),
    // -1 is no border code of its own: it draws as the full border 1.
    R(Prop::ShowBorder, T(Src::PlayerBorderNumber), kCopy),
    R(Prop::ShowCorner, T(Src::PlayerBorder), kCopy),
    R3(Prop::ShowLight, kFalse, kCopy, T(Src::UseLight)),
}, kButtonsClose);

// FieldBack is the back colour of SettingsRow button 0, so the time fields match the settings row
// and have to be dressed after it. The floor of 75 becomes 37.5 when halved, which rounds to 38.
constexpr auto kTimeFields = JoinRows(ButtonsOpen(T(Src::FieldBack)), std::array{
    kThemeColour,
    R(Prop::Transparent, {Src::HalfLevel, 0.0f, 75}, kCopy),
    R(Prop::TransparentBack, kTrue, kCopy),
    R(Prop::ShowCorner, kFalse, kCopy),
    A(Prop::ShowBorder, N(0)),
    R(Prop::ShowLight, kFalse, kCopy),
}, kButtonsClose);

// How a recipe of one button closes.
constexpr std::array<Row, 5> kSingleClose = {A(Prop::ShowLight, T(Src::UseLight)), A(Prop::LightColor, T(Src::Light)),
                                             A(Prop::ShowEffect, T(Src::Effects)), kNormal, kClose};

// ForeColor is a fixed number, so it stays the same whatever the theme's text colour. The group
// has a single member in column 0, so no cell here is a copy.
constexpr auto kNotice = JoinRows(std::array{
    kOpen,
    A(Prop::Style, S(ButtonStyle)),
    // Four copies of the text one pixel off diagonally, behind it.
    A(Prop::CaptionEffects, N(5)),
    A(Prop::BackColor, T(Src::Back)),
    A(Prop::ForeColor, N(0x0000FF)),
    kThemeColour,
    A(Prop::Transparent, N(0)),
    A(Prop::ShowBorder, S(OneOrNoBorder)),
    A(Prop::ShowCorner, S(SmallShowCorner)),
}, kSingleClose);

// No theme colour call.
constexpr auto kStatusButton = JoinRows(std::array{
    kOpen,
    A(Prop::Style, S(ButtonStyle)),
    A(Prop::BackColor, S(StatusButtonBack)),
    A(Prop::ForeColor, T(Src::Text)),
    A(Prop::Transparent, N(0)),
    A(Prop::ShowBorder, S(OneOrNoBorder)),
    A(Prop::ShowCorner, S(SquareCorner)),
}, kSingleClose);

Member B(ThemeButtons b, int index, int column) { return {Kind::Button, b, index, column}; }
// ToolBar only fills the field; a list is found by its number.
Member L(int number, int column) { return {Kind::List, ThemeButtons::ToolBar, number, column}; }

// The order matters: the first index gets column 0 and becomes the control the others copy, the
// rest get column 1. {1, 6, 9, 2, 3, 4} makes button 1 the leader.
std::vector<Member> Items(ThemeButtons b, std::initializer_list<int> order) {
    std::vector<Member> out;
    for (int i : order) out.push_back(B(b, i, out.empty() ? 0 : 1));
    return out;
}

// The last field is the text for the tailored build, or -1 for none; only ToolBar button 2 has
// one. The pass leaves the tooltip of a button without a row as it is.
const TooltipRow kTooltips[] = {
    {ThemeButtons::ToolBar, 1, int(UiTextId::TipCreatePreview), -1},
    {ThemeButtons::ToolBar, 2, int(UiTextId::TipAddFiles), int(UiTextId::TipOpenFiles)},
    {ThemeButtons::ToolBar, 3, int(UiTextId::TipDeleteItem), -1},
    {ThemeButtons::ToolBar, 4, int(UiTextId::TipClearList), -1},
    {ThemeButtons::TimeField, 0, int(UiTextId::TipChooseStart), -1},
    {ThemeButtons::TimeField, 1, int(UiTextId::TipClearStart), -1},
    {ThemeButtons::TimeField, 2, int(UiTextId::TipChooseEnd), -1},
    {ThemeButtons::TimeField, 3, int(UiTextId::TipClearEnd), -1},
    {ThemeButtons::Transport, 0, int(UiTextId::TipToStart), -1},
    {ThemeButtons::Transport, 1, int(UiTextId::TipSecondsBack), -1},
    {ThemeButtons::Transport, 2, int(UiTextId::TipFrameBack), -1},
    {ThemeButtons::Transport, 3, int(UiTextId::TipPauseResume), -1},
    {ThemeButtons::Transport, 4, int(UiTextId::TipFrameForward), -1},
    {ThemeButtons::Transport, 5, int(UiTextId::TipSecondsForward), -1},
    {ThemeButtons::Transport, 6, int(UiTextId::TipToEnd), -1},
    {ThemeButtons::Transport, 7, int(UiTextId::TipStop), -1},
    {ThemeButtons::SettingsRow, 0, int(UiTextId::TipEnterTime), -1},
    {ThemeButtons::SettingsRow, 1, int(UiTextId::TipEnterTime), -1},
    {ThemeButtons::SettingsRow, 2, int(UiTextId::TipSegmentCount), -1},
    {ThemeButtons::Notice, 0, int(UiTextId::TipUpdate), -1},
};

}  // namespace

// Codes outside the five share column 5, among them 15, which the theme menu offers. The style
// rows of the table hold Src::ThemeStyle in that column, so the control still gets the real code.
int StyleColumn(std::int32_t themeStyle) {
    switch (themeStyle) {
        case 10: return 0;
        case 24: return 1;
        case 25: return 2;
        case 26: return 3;
        case 27: return 4;
        default: return 5;
    }
}

const Cell& StyledCell(Styled row, std::int32_t themeStyle) {
    return kStyleTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(StyleColumn(themeStyle))];
}

// The order is part of the recipes. The player goes before the lists, bars and button groups that
// read its back colour or border; the bars go before the palette and the status button, which read
// the status bar; the settings row goes before the time fields.
const std::vector<Group>& RestyleStages() {
    static const std::vector<Group> stages = [] {
        std::vector<Group> g;
        // Groups with a Special carry no members or rows; Pass::Stage handles them by that tag and
        // never asks for their first member.
        g.push_back({"crop frame", {}, {}, Special::CropFrame});
        g.push_back({"player", {{Kind::Player, ThemeButtons::ToolBar, 0, 0}}, kPlayer});
        // List 1 leads: list 3 copies its back colour, and lists 2 and 3 copy its scroll bar
        // width.
        g.push_back({"lists", {L(1, 0), L(2, 1), L(3, 2)}, kLists});
        g.push_back({"panel lists", {L(4, 0), L(5, 0)}, kPanelLists});
        g.push_back({"panel commands", {}, {}, Special::PanelCommands});
        g.push_back({"slider", {}, {}, Special::Slider});
        // The top bar has index 1 but takes column 0; the status bar has index 0 and takes column
        // 1.
        g.push_back({"bars", {B(ThemeButtons::Bars, 1, 0), B(ThemeButtons::Bars, 0, 1)}, kBars});
        {
            std::vector<Member> main = Items(ThemeButtons::ToolBar, {0, 5, 7, 8});
            // Button 4 of the settings row is dressed like the main tool bar, copying ToolBar
            // button 0, and is therefore left out of the settings row's group below.
            main.push_back(B(ThemeButtons::SettingsRow, 4, 1));
            g.push_back({"main tool bar", std::move(main), kMainToolBar});
        }
        g.push_back({"pump", {}, {}, Special::Pump});
        g.push_back({"small tool bar", Items(ThemeButtons::ToolBar, {1, 6, 9, 2, 3, 4}), kSmallToolBar});
        g.push_back({"transport", Items(ThemeButtons::Transport, {0, 1, 2, 3, 4, 5, 6, 7}), kTransport});
        g.push_back({"palette", Items(ThemeButtons::Palette, {0, 1, 2, 3, 4, 5}), kPalette});
        // Column 2 differs from column 1 only in ShowLight, so item 3 still copies the other
        // shared values from item 0.
        g.push_back({"settings row",
                     {B(ThemeButtons::SettingsRow, 0, 0), B(ThemeButtons::SettingsRow, 1, 1),
                      B(ThemeButtons::SettingsRow, 2, 1), B(ThemeButtons::SettingsRow, 3, 2)},
                     kSettingsRow});
        g.push_back({"time fields", Items(ThemeButtons::TimeField, {0, 1, 2, 3}), kTimeFields});
        g.push_back({"notice", {B(ThemeButtons::Notice, 0, 0)}, kNotice});
        g.push_back({"status button", {B(ThemeButtons::StatusButton, 0, 0)}, kStatusButton});
        g.push_back({"tooltips", {}, {}, Special::Tooltips});
        return g;
    }();
    return stages;
}

std::span<const TooltipRow> Tooltips() { return kTooltips; }

}  // namespace modCore::theme_recipes
