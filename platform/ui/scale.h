// Twips and pixels: positions of controls are kept in their container's
// units (twips or pixels); the screen's factor comes from the host.
#pragma once

namespace vyx::platform::ui {

enum class ScaleMode { User = 0, Twips = 1, Pixels = 3 };

// Name of the window property in which a container keeps its ScaleMode.
inline constexpr const char* kScaleModeProp = "VyxScaleMode";

// Twips-per-pixel of the current window system (15 without one).
float TwipsPerPixelX();
float TwipsPerPixelY();

// Container units <-> pixels. Units are floats (Single).
float PixelsToUnitsX(float px, ScaleMode mode);
float PixelsToUnitsY(float px, ScaleMode mode);
// To whole pixels, halves to the even neighbour.
int UnitsToPixelsX(float units, ScaleMode mode);
int UnitsToPixelsY(float units, ScaleMode mode);

}  // namespace vyx::platform::ui
