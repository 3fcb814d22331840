// The gradient faces as data: per Style a list of bands, each a rectangle in
// fractions of the width and height, an angle and two colour terms. One
// routine (DrawFace) reads them; the progress fill is the same list with the
// face colour B replaced by ProgressColor and every width W replaced by P.
#pragma once

#include <cstdint>
#include <span>

namespace vyx::controls::paint {

// round(ofW × W + ofH × H + plus), halves to even.
struct Coord {
    double ofW = 0, ofH = 0, plus = 0;
};

// The base colour of a term.
enum class Base : std::uint8_t {
    B,         // the state's back colour (ProgressColor in a progress band)
    F,         // the state's fade colour (the normal FadeColor in a progress band)
    Back,      // BackColor, whatever the state
    Fade,      // FadeColor, whatever the state
    Progress,  // ProgressColor
};
// S(base, shift) when shifted, else the base itself.
struct Term {
    Base base = Base::B;
    float shift = 0;
    bool shifted = false;
};

struct Band {
    Coord x, y, w, h;
    float angle = 270;
    Term c1, c2;
};

// What a Style draws as its face.
struct FaceRecipe {
    std::span<const Band> face;
    // The progress bands where they differ from the derived ones (empty: derived).
    std::span<const Band> progress;
    // State 3 of an enabled control outside Mode 5, where it has its own bands.
    std::span<const Band> released;
};

enum class FaceKind { None, Bands, VisualStyle };

FaceKind FaceKindOf(std::int32_t style);
// The recipe of a banded style; empty spans for any other.
FaceRecipe FaceOf(std::int32_t style);

}  // namespace vyx::controls::paint
