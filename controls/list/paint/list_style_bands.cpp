/*
 * Looks up the gradient bands of a list Style in a constant table and converts each band into a
 * pixel box on a row. StyleBands yields the bands in drawing order, and PlaceBand then resolves
 * one band's symbolic top, height and span against the row's position and size. Only geometry is
 * resolved here: the colour ends stay symbolic, so whoever paints must turn them into colours and
 * keep the order, since later bands cover earlier ones. Nothing is modified, so calls do not
 * affect one another.
 */
#include "controls/list/paint/list_style_bands.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/runtime/vb.h"

namespace vyx::controls::listpaint {

namespace {

using Y = Band::Y;
using Len = Band::Len;
using Span = Band::Span;

// Shorthands for the table: C is the row colour as it is, Back the list's BackColor, and S(f) the
// row colour shifted by f.
constexpr BandEnd C{BandEnd::Row, 0};
constexpr BandEnd Back{BandEnd::Back, 0};
constexpr BandEnd S(float f) { return BandEnd{BandEnd::Shift, f}; }

// One gradient from a to b over the row's full height, leaving out the reserve at the right.
constexpr Band Whole(BandEnd a, BandEnd b) { return Band{Y::Top, 0, Len::Full, 0, a, b, Span::Row}; }

// count must equal the number of bands listed. Unused slots hold a default Band, which is a full
// row in the plain row colour, so too high a count would paint over the bands before it. Style 19
// already fills all four slots.
struct Recipe {
    std::int32_t style;
    std::array<Band, 4> bands;
    std::size_t count;
};

// One line per Style, bands top to bottom; later bands win where they overlap.
const Recipe kRecipes[] = {
    {0, {Whole(C, C)}, 1},
    {1, {Whole(S(0.2f), C)}, 1},
    {2, {Whole(S(0.2f), C)}, 1},
    {3, {Whole(S(0.15f), C)}, 1},
    {4, {Band{Y::Top, 0, Len::Half, 0, S(0.1f), S(0.05f)}, Band{Y::Half, 0, Len::HalfLess1, 0, C, S(-0.05f)}}, 2},
    {5,
     {Band{Y::Top, 0, Len::Half, 0, S(0.33f), C}, Band{Y::Half, 0, Len::UpTo, 4.0 / 6, S(-0.5f), S(-0.265f)},
      Band{Y::Frac, 4.0 / 6, Len::FracLess1, 2.0 / 6, S(-0.265f), S(-0.03f)}},
     3},
    {6, {Band{Y::Top, 0, Len::Half, 0, S(0.25f), S(0.05f)}, Band{Y::Half, 0, Len::HalfLess1, 0, C, S(0.2f)}}, 2},
    {7, {Band{Y::Top, 0, Len::Half, 0, S(0.5f), S(0.2f)}, Band{Y::Half, 0, Len::HalfLess1, 0, C, S(0.5f)}}, 2},
    {8, {Band{Y::Top, 0, Len::Frac, 0.8, S(0.2f), C}, Band{Y::Frac, 0.8, Len::FracLess1, 0.2, C, S(-0.1f)}}, 2},
    {9, {Whole(S(0.25f), C), Band{Y::Frac, 0.6, Len::FracLess1, 0.4, C, C}}, 2},
    {10, {Whole(C, C)}, 1},
    {11, {Band{Y::Top, 0, Len::Half, 0, S(0.15f), C}, Band{Y::Half, 0, Len::HalfLess1, 0, C, C}}, 2},
    {12,
     {Band{Y::Top, 0, Len::Frac, 0.34, S(0.15f), S(0.05f)}, Band{Y::Frac, 0.33, Len::FracLess1, 0.67, C, S(0.15f)}},
     2},
    {13, {Band{Y::Top, 0, Len::Frac, 0.1, S(0.25f), C}, Band{Y::Frac, 0.1, Len::FracLess1, 0.9, C, S(0.25f)}}, 2},
    {15, {Band{Y::Top, 0, Len::Full, 0, S(0.1f), C, Span::Whole}}, 1},
    {16,
     {Band{Y::Top, 0, Len::Frac, 0.25, S(0.1f), C}, Band{Y::Frac, 0.25, Len::Frac, 0.5, C, C},
      Band{Y::Frac, 0.75, Len::FracLess1, 0.25, C, S(-0.1f)}},
     3},
    {17, {Band{Y::Top, 0, Len::Frac, 0.2, S(0.2f), C}, Band{Y::Frac, 0.2, Len::FracLess1, 0.8, C, S(0.2f)}}, 2},
    {18, {Whole(C, C)}, 1},
    {19,
     {Band{Y::Top, 0, Len::Frac, 0.3, S(0.5f), S(0.05f)}, Band{Y::Frac, 0.3, Len::Frac, 0.1, S(0.05f), C},
      Band{Y::Frac, 0.4, Len::Frac, 0.5, C, S(0.5f)}, Band{Y::Frac, 0.9, Len::FracLess1, 0.1, S(0.5f), S(0.25f)}},
     4},
    {20,
     {Band{Y::Top, 0, Len::Frac, 0.1, S(-0.3f), C}, Band{Y::Frac, 0.1, Len::FracLess1, 0.9, S(-0.3f), C, Span::LeftStrip},
      Band{Y::Frac, 0.1, Len::FracLess1, 0.9, C, C, Span::Rest}},
     3},
    {21,
     {Band{Y::Top, 0, Len::Frac, 0.35, C, S(0.25f)}, Band{Y::Frac, 0.35, Len::FracLess1, 0.65, S(0.25f), S(-0.1f)}},
     2},
    {22, {Whole(S(0.1f), S(0.01f)), Band{Y::Frac, 0.5, Len::FracLess1, 0.5, C, S(-0.05f)}}, 2},
    {23, {Whole(C, C), Band{Y::Frac, 0.75, Len::FracLess1, 0.25, S(-0.35f), S(-0.35f)}}, 2},
    {24, {}, 0},
    {25, {Whole(Back, C)}, 1},
    {26, {Whole(C, Back)}, 1},
    {27, {Whole(C, C)}, 1},
    {99,
     {Band{Y::Top, 0, Len::Frac, 0.5, S(0.15f), S(0.03f)}, Band{Y::Frac, 0.5, Len::FracLess1, 0.5, C, S(0.1f)}},
     2},
};

// Picks by position, not by style number, so the Style 1 line must remain second in the table.
const Recipe& Fallback() { return kRecipes[1]; }

// The limit is half the 32-bit maximum, so adding two clamped values, such as x and width, still
// fits: 1073741823 twice is 2147483646.
std::int32_t Clamp32(std::int64_t v) {
    constexpr std::int64_t lim = std::numeric_limits<std::int32_t>::max() / 2;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -lim, lim));
}

std::int64_t Rd64(double v) { return vb::CLngLng(v); }

}  // namespace

// Compares stored numbers because the table has gaps, such as 14, and jumps to 99. Style 24 is
// found and gives an empty span, which differs from an unknown style falling back. The span points
// into the static table, so callers need not keep a copy.
std::span<const Band> StyleBands(std::int32_t style) {
    for (const Recipe& r : kRecipes)
        if (r.style == style) return {r.bands.data(), r.count};
    return {Fallback().bands.data(), Fallback().count};
}

// Style 5 with T = 100 and H = 30 shows the parts meeting: the first band has y 100 and length 15,
// the second y 115 and length 5, the third y 120 and length 9, ending at 129, which is T + H - 1.
BandBox PlaceBand(const Band& b, std::int64_t T, std::int64_t H, std::int32_t scaleWidth, std::int32_t reserve) {
    const double h = static_cast<double>(H);
    std::int64_t y = T;
    if (b.y == Y::Half) y = T + H / 2;
    if (b.y == Y::Frac) y = Rd64(static_cast<double>(T) + b.yf * h);
    std::int64_t len = H - 1;
    switch (b.len) {
        case Len::Full: len = H - 1; break;
        case Len::Half: len = H / 2; break;
        case Len::HalfLess1: len = H / 2 - 1; break;
        case Len::Frac: len = Rd64(b.lf * h); break;
        case Len::FracLess1: len = Rd64(b.lf * h - 1); break;
        // Rounds the same sum as a Frac top, then subtracts y, so a following band with the same
        // fraction starts exactly where this one ends. This needs y to be settled first.
        case Len::UpTo: len = Rd64(static_cast<double>(T) + b.lf * h) - y; break;
    }
    std::int64_t x = 0, width = static_cast<std::int64_t>(scaleWidth) - reserve;
    switch (b.span) {
        case Span::Row: break;
        // Ignores the reserve, so the band also runs under the area kept free at the right.
        case Span::Whole: width = scaleWidth; break;
        case Span::LeftStrip: width = Rd64(0.1 * h); break;
        // The strip's width depends on the row height, not its width. For H = 30, a surface of 200
        // and a reserve of 17, the strip is 3 wide and the rest starts at 3 with width 180.
        case Span::Rest:
            x = Rd64(0.1 * h);
            width = Rd64(static_cast<double>(scaleWidth) - reserve - 0.1 * h);
            break;
    }
    // Clamping limits only the magnitude. A negative size passes through: H = 0 gives a Full band
    // a height of -1.
    return BandBox{Clamp32(x), Clamp32(y), Clamp32(width), Clamp32(len)};
}

}  // namespace vyx::controls::listpaint
