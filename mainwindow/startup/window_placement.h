// The main window's placement rules: snapping a released window onto the
// edges of the work area of the monitor that holds it, and reading a stored
// placement back into range. All positions and sizes in twips.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/types.h"

namespace vyx::mainwindow {

struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The screen here is the monitor holding the window (its bounds in pixels),
// so a window on a second monitor snaps to that monitor's edges. A window
// released within 30 pixels of an edge jumps onto it; left and top edges win;
// a window nearly as large as the monitor is not snapped.
TwipsRect SnapToWorkArea(TwipsRect window, const platform::ui::Rect& monitor,
                         const std::optional<platform::ui::Rect>& workArea, double tppx, double tppy);

// The stored state text: 0 normal, 2 maximised; anything else (minimised
// included, which would open the next start minimised) reads as normal.
int StoredWindowState(std::string_view text);

// A stored size and position moved into the work area of the monitor that
// holds most of it (or the first one), no larger than that area.
TwipsRect ClampIntoWorkAreas(TwipsRect window, const std::vector<platform::ui::Rect>& workAreas, double tppx,
                             double tppy);

// The numeric value of a stored text as VB's Val reads it (0 when it does
// not begin with a number), kept within ±10^7 twips.
double PlacementValue(std::string_view text);

}  // namespace vyx::mainwindow
