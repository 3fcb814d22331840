// Points, sizes and rectangles shared by the drawing and the window layer.
#pragma once
#include <algorithm>

namespace vyx::platform::draw {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// GDI rectangle: right and bottom are outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Half-open on both axes: with left 0 and right 10, x = 9 is inside and x = 10 is not, so
    // rectangles that share an edge share no pixel.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(Point p) const { return Contains(p.x, p.y); }
    static Rect FromSize(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        // Every empty overlap becomes the all-zero rectangle, so results without overlap compare
        // equal wherever the inputs were.
        if (r.IsEmpty()) return Rect{};
        return r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect Union(const Rect& o) const {
        // Two empty rectangles give the all-zero one, not the leftover coordinates of either.
        if (o.IsEmpty()) return IsEmpty() ? Rect{} : *this;
        if (IsEmpty()) return o;
        return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    Rect Offset(int dx, int dy) const { return Rect{left + dx, top + dy, right + dx, bottom + dy}; }
    // Each side moves, so the width grows by 2 * dx. Negative values shrink, and shrinking too far
    // leaves right below left, which IsEmpty reports.
    Rect Inflate(int dx, int dy) const { return Rect{left - dx, top - dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vyx::platform::draw
