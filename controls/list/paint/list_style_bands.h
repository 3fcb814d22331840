// The row background of each list Style as data: its gradient bands, top to
// bottom, each a top, a height, a horizontal span and the colours at its top
// and bottom edges.
#pragma once

#include <cstdint>
#include <span>

namespace vyx::controls::listpaint {

// A band end: the list's BackColor, the row colour, or the row colour
// shifted by `shift`.
struct BandEnd {
    enum Kind : std::uint8_t { Back, Row, Shift } kind = Row;
    float shift = 0;
};

struct Band {
    // y: T; T + H\2; or rd(T + f·H), the whole sum rounded.
    enum class Y : std::uint8_t { Top, Half, Frac } y = Y::Top;
    double yf = 0;
    // height: H - 1; H\2; H\2 - 1; rd(f·H); rd(f·H - 1); or up to rd(T + f·H).
    enum class Len : std::uint8_t { Full, Half, HalfLess1, Frac, FracLess1, UpTo } len = Len::Full;
    double lf = 0;
    BandEnd from, to;
    // x and width: the row (0, W); the whole surface (0, rd(ScaleWidth));
    // a left strip (0, rd(0.1H)); the rest after that strip.
    enum class Span : std::uint8_t { Row, Whole, LeftStrip, Rest } span = Span::Row;
};

struct BandBox {
    std::int32_t x, y, width, height;
};

// The bands of a Style (every value without a recipe of its own draws as
// Style 1). Style 24 has none: it is drawn by the visual style.
std::span<const Band> StyleBands(std::int32_t style);
// A band placed on a row with on-screen top T and height H.
BandBox PlaceBand(const Band& b, std::int64_t T, std::int64_t H, std::int32_t scaleWidth, std::int32_t reserve);

}  // namespace vyx::controls::listpaint
