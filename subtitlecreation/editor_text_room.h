// Room for the editor's time texts in the fonts this system has: the title
// columns keep their designed widths where the times fit beside them, and
// give way where the font draws the times wider.
#pragma once

#include <string>
#include <string_view>

namespace vyx::subtitleedit {

// Width in whole pixels (rounded up) of `text` in the face and point size,
// as the controls draw it on the screen.
int TextPixels(const std::string& face, double points, std::string_view text);

// A time bar's title column: `designed`, narrowed so that a time of
// `timePixels` fits between the column and `room` (where the buttons that
// stand on the bar begin), but never narrower than its title.
int BarTitleWidth(int designed, int room, int titlePixels, int timePixels);

// The line list's title column: `designed`, or wide enough for a time range
// of `rangePixels` between the list's paddings.
int RangeColumnWidth(int designed, int rangePixels, int padding);

}  // namespace vyx::subtitleedit
