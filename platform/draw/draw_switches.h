#pragma once
// Switches that tests flip to see the fallbacks of the drawing code.
#include <string>

namespace vyx::platform::draw {

// "GDI+ unavailable": GDI+ start-up fails and no GDI+ object can be made.
void SetGdiPlusUnavailable(bool on);
bool GdiPlusUnavailable();

// "font missing": every named font counts as not installed, so callers take
// their fallbacks (text still draws in the sans family).
void SetFontsMissing(bool on);
bool FontsMissing();

// "visual styles off": OpenThemeData returns no theme.
void SetVisualStylesOff(bool on);
bool VisualStylesOff();

// Restores all three to their defaults (everything available).
void ResetDrawSwitches();

}  // namespace vyx::platform::draw
