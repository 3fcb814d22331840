// A window region as a pixel mask over its bounding rectangle. Shapes follow
// the platform's region rules: right and bottom edges are excluded.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/types.h"

namespace vyx::platform::ui {

enum class RegionOp { And, Or, Xor, Diff, Copy };

class Region {
public:
    Region() = default;  // empty

    static Region FromRect(const Rect& r);
    // Rounded rectangle with an ellipse of width `ew` and height `eh` at the corners.
    static Region FromRoundRect(const Rect& r, int ew, int eh);
    static Region FromEllipse(const Rect& r);
    // Polygon filled by the alternate (even-odd) rule, or winding when `winding`.
    static Region FromPolygon(const std::vector<Point>& pts, bool winding = false);

    bool IsEmpty() const { return bounds_.IsEmpty(); }
    const Rect& Bounds() const { return bounds_; }
    bool Contains(Point p) const;
    bool Contains(int x, int y) const { return Contains(Point{x, y}); }
    Region Offset(int dx, int dy) const;
    // Combine as CombineRgn does; the result is trimmed to its set pixels.
    static Region Combine(const Region& a, const Region& b, RegionOp op);
    std::size_t PixelCount() const;

    friend bool operator==(const Region& a, const Region& b);

private:
    Region(const Rect& bounds, std::vector<std::uint8_t> mask);
    void Trim();
    Rect bounds_;
    std::vector<std::uint8_t> mask_;  // one byte per pixel of bounds_, row-major
};

}  // namespace vyx::platform::ui
