// Where every working control of the main window goes, as a pure function of
// the working surface's size, the player style, the bar flags, the theme style
// and the geometry the layout keeps. frmMain::ArrangeControls applies it.
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace vyx::mainwindow {

struct LayoutRect {
    double left = 0, top = 0, width = 0, height = 0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct LayoutInputs {
    double width = 0, height = 0;  // the working surface, pixels
    double tx = 15, ty = 15;       // twips per pixel
    int playerStyle = 2;           // 0 list, 1 compact, 2 full; others as 0
    bool playControlBar = true, cutControlBar = true;
    int themeStyle = 15;
    bool profileListEnabled = true;
    bool sliderVisible = false;
    double sliderWidth = 8, sliderHeight = 80;  // pixels
    LayoutRect player;                          // its geometry now, pixels
    // Kept sizes: the bars' heights, the side list's top and width, the
    // folder field's height, the info list's and the spare button's sizes
    // (pixels); the tool bar buttons and time fields (twips).
    double toolBarHeight = 58, statusBarHeight = 24;
    double taskListLeft = 15, sideListTop = 65, sideListWidth = 232, folderHeight = 24;
    double infoWidth = 232, infoHeight = 135, spareWidth = 232, spareHeight = 18;
    double settingsWidth = 1200, aboutWidth = 1200, profilesWidth = 720, formatWidth = 2355;
    double timeFieldWidth[2] = {2640, 2640};
};

// A control's place; none where the computed size is negative (the control
// then keeps its geometry).
using Place = std::optional<LayoutRect>;

struct LayoutResult {
    bool enlarged = false;  // only bars, tool bar buttons and the player are placed
    // On the working surface, pixels.
    Place toolBar, statusBar, player, slider, infoList, taskList, sideList, outputFolder, spare;
    std::array<Place, 8> transport;  // ctlButton3 by index
    std::array<Place, 3> fields;     // ctlButton5(0-2)
    std::array<Place, 10> commands;  // ctlButton1 by index: 1, 2, 3, 4, 6, 9 here
    // Inside the tool bar, twips: ctlButton1(0), (5), (8), (7) and the format field.
    std::array<Place, 10> toolBarButtons;
    Place formatField;
    // Inside the time fields, twips: ctlButton2 by index.
    std::array<Place, 4> timeButtons;
    bool infoVisible = true, playerVisible = true, transportVisible = true, fieldsVisible = true;
    std::optional<int> playerWidth, playerHeight;  // whole pixels (styles 1 and 2)
};

LayoutResult ComputeLayout(const LayoutInputs& in);

// The transport row, the field row and the time buttons for a player at
// `player` (the grow animation places them at every step).
void PlaceRowsUnderPlayer(const LayoutInputs& in, const LayoutRect& player, LayoutResult& out);

// The heights of the grow animation before the final one: old, old + S, …
// below `to`, S = (to − old) / 5 rounded (halves to even); none when the
// player shrinks or S is below 1.
std::vector<int> GrowSteps(int from, int to);

// The preview player's status-bar height for a player `playerHeight` pixels
// high: 12 % of it, kept between 480 and 600 twips, an odd value made even
// by one pixel more.
int PlayerStatusBarHeight(double playerHeight, double ty);

// The heights the status bar passes from `from` to `to` in steps of two
// pixels, `to` last; none when they are equal.
std::vector<int> StatusBarSteps(int from, int to);

// The palette squares and ctlButton8 inside the status bar, twips, for the
// window's outer width and the bar's height (twips).
struct StatusBarPlaces {
    std::array<LayoutRect, 6> squares;
    LayoutRect button8;
};
StatusBarPlaces PlaceStatusBar(double outerWidth, double barHeight, bool squaresShown, double button8Width);

}  // namespace vyx::mainwindow
