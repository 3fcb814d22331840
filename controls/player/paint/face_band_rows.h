// The gradient bands of the player's face and status-bar backgrounds, one
// table per surface, keyed by Style. Every band is a DrawGradient over a
// strip of the face; its colours are shifts of a base colour.
#pragma once

#include <cstdint>
#include <span>

namespace vyx::controls::player::paint {

// The colour a band end takes: the base colour shifted by `shift` (0: the base itself).
enum class Base : std::uint8_t { Face, Bar, Back };
struct Shade {
    Base base;
    float shift;
};

// A strip in units of the surface's unit length U (the face height, or the
// bar height): top and height as fractions of U (for the bar: top counted up
// from the face's bottom edge), left and width likewise; width < 0 runs to the
// right edge; toBottom runs the strip to the face's bottom edge.
struct BandRow {
    float top, height;
    Shade from, to;
    float angle = 270;
    float left = 0;
    float width = -1;
    bool toBottom = false;
};

// The face's bands of `style`; empty for a style without a background layer
// (the wallpaper and the visual style are drawn by the painter itself).
std::span<const BandRow> FaceBands(std::int32_t style);
// The status bar's bands of `style` (any style not named: the style-6 bands).
std::span<const BandRow> BarBands(std::int32_t style);

}  // namespace vyx::controls::player::paint
