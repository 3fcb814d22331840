#pragma once
// GDI regions as horizontal bands of pixel spans; right and bottom outside.
#include <span>
#include <vector>

#include "platform/draw/geometry.h"

namespace vyx::platform::draw {

namespace region_type {
constexpr int Error = 0, Null = 1, Simple = 2, Complex = 3;
}
namespace combine_mode {
constexpr int And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5;
}
namespace poly_fill {
constexpr int Alternate = 1, Winding = 2;
}

class Region {
public:
    struct Span {
        int x0, x1;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top, bottom;
        std::vector<Span> spans;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;
    static Region FromRect(const Rect& r);
    static Region FromRect(int l, int t, int r, int b) { return FromRect(Rect{l, t, r, b}); }
    // Corner ellipses of width w and height h, as CreateRoundRectRgn: the
    // shape covers l .. r - 2 and t .. b - 2 (a w or h of 0 gives the whole
    // rectangle); a 3 x 3 corner leaves out exactly the corner pixel.
    static Region RoundRect(int l, int t, int r, int b, int w, int h);
    // As CreateEllipticRgn: the ellipse drawn in the box, right column and
    // bottom row left out.
    static Region Elliptic(int l, int t, int r, int b);
    static Region Polygon(std::span<const Point> points, int fillMode = poly_fill::Alternate);
    // Rows of pixel spans (one vector per row from `top`), merged into bands.
    static Region FromRows(int top, const std::vector<std::vector<Span>>& rows);

    // CombineRgn: returns the region type of the result (Error for a bad mode).
    static int Combine(Region& dest, const Region& a, const Region& b, int mode);
    Region Intersected(const Region& o) const;
    Region United(const Region& o) const;
    Region Subtracted(const Region& o) const;

    bool Contains(int x, int y) const;          // PtInRegion
    bool IntersectsRect(const Rect& r) const;   // RectInRegion
    Rect Bounds() const;                         // GetRgnBox
    int Type() const;
    bool IsEmpty() const { return bands_.empty(); }
    void Offset(int dx, int dy);
    std::vector<Rect> Rects() const;
    const std::vector<Band>& Bands() const { return bands_; }
    // Spans of row y (empty when the row is outside).
    const std::vector<Span>* RowSpans(int y) const;
    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Band> bands_;
};

}  // namespace vyx::platform::draw
