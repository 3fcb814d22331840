// The theme pass as data: for each group of controls the properties it sets,
// in order, one row per property, and the cells that say where each value
// comes from. The pass (apply_theme.cpp) walks these rows; nothing here runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "theme/apply_theme.h"

namespace modCore::theme_recipes {

// A property the pass sets (ThemeColor is the call SetThemeColor(-1, value)).
enum class Prop : std::uint8_t {
    Refresh, Style, BackColor, BackColorHover, ForeColor, ForeColorHover, ForeColorPressed, ForeColorSelected,
    FadeColor, BorderColor, ProgressColor, BarColor, AlertColor, ItemColorPressed, GridLineColor,
    GridLinePadding, ThemeColor, Transparent, TransparentHover, TransparentBack, ShowBorder, ShowCorner,
    ShowLight, LightColor, ShowEffect, ScrollEffect, ShowHighlight, ShowGridLine, ShowItemPressShadow,
    ScrollBarWidth, CaptionEffects, Mode, StatusBarResize, Status,
};

// Where a value comes from. Colour sources are shaded by the cell's factor
// when it is not 0.
enum class Src : std::uint8_t {
    Skip,          // not set for this control
    Number,        // the cell's number (shaded when a factor is given)
    Base, Back, Text, Light, Accent,  // the theme colours
    BaseContrast,  // Base shaded by -f when light, by +f otherwise
    D,             // Base shaded by -0.2 above 1048576, else by +0.2
    UseLight,      // the theme's light switch
    Effects,       // Effects And the system effect switch
    SystemEffect,  // the system effect switch alone
    ThemeStyle,    // the style code itself
    Player,        // the player's BackColor, read back
    PlayerBorder,  // the player's ShowBorder (True/False)
    PlayerBorderNumber,  // the same as a number: -1 or 0
    StatusBar,     // the status bar's BackColor, read back
    FieldBack,     // the BackColor of settings-row item 0, read back
    Own,           // the control's own BackColor, read back
    OwnBorderWidth,  // 6 when the control's own ShowBorder is True, else 4
    OwnTransparent,  // the control's own Transparent, read back
    Styled,        // the row `number` of the style table
    Copy,          // read back from the group's first control
    ThemeLevel,    // ThemeTransparent x the factor (1 when 0), as a byte
    ThemeLevelHalf,  // ThemeTransparent, halved with HalfTransparent
    HalfLevel,     // max(number, ThemeTransparent) halved with HalfTransparent
    PressShadow,   // Accent above 16777215 x 0.9 or below 16777215 x 0.1
    Palette,       // the stored colour of the palette square of this item
    SearchCanceled,  // no intake runs
    Sizable,       // the window sizes by its border
};

struct Cell {
    Src src = Src::Skip;
    float shade = 0.0f;
    std::int64_t number = 0;
};

// Values that depend on the style, one per column: styles 10, 24, 25, 26,
// 27 and every other code (15 among them).
enum Styled : std::uint8_t {
    PlayerBack, PlayerBar, PlayerBorderColor, PlayerShowBorder, ListBack, TopBarStyle, TopBarBack,
    TopBarBorder, TopBarShowBorder, StatusStyle, StatusBack, StatusBorder, StatusProgress, StatusShowBorder,
    ButtonStyle, MainHoverLevel, MainShowBorder, MainShowCorner, SmallBack, SmallShowBorder, SmallShowCorner,
    PaletteBack, OneOrNoBorder, SquareCorner, StatusButtonBack, StyledCount
};
inline constexpr int kStyleColumns = 6;
int StyleColumn(std::int32_t themeStyle);
const Cell& StyledCell(Styled row, std::int32_t themeStyle);

enum class Kind : std::uint8_t { Button, List, Player };

struct Member {
    Kind kind;
    ThemeButtons buttons = ThemeButtons::ToolBar;  // buttons: the array
    int index = 0;                                 // buttons: the item; lists: the number
    int column = 0;                                // the cell column of the rows
};

// One property of a group: the cell for each column (0 the first member,
// then as the members say).
struct Row {
    Prop prop;
    std::array<Cell, 3> cells;
};

// Stages of the restyling that are not rows of properties.
enum class Special : std::uint8_t { None, CropFrame, PanelCommands, Slider, Pump, Tooltips };

struct Group {
    const char* name;
    std::vector<Member> members;
    std::span<const Row> rows;
    Special special = Special::None;
};

// The restyling stages of a pass with RedrawBack, in order.
const std::vector<Group>& RestyleStages();

// The tooltips of the buttons, in order (Effects False empties them).
struct TooltipRow {
    ThemeButtons buttons;
    int index;
    int text;         // modLanguage::UiTextId
    int tailoredText; // the text in the tailored build, -1: the same
};
std::span<const TooltipRow> Tooltips();

}  // namespace modCore::theme_recipes
