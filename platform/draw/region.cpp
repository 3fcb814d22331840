/*
 * Represents a pixel area as horizontal bands, each with the x spans that all its rows share, and
 * does set operations on such areas. Tops, bottoms and span ends are half-open. Shapes are first
 * turned into one span list per row; FromRows cleans these lists and merges equal neighbouring
 * rows into bands. Bands stay sorted from top to bottom without overlap or empty entries, and
 * their spans stay sorted and disjoint. The lookups, Bounds, Type and Combine all depend on that
 * order.
 */
#include "platform/draw/region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vyx::platform::draw {
namespace {

using Span = Region::Span;
using Spans = std::vector<Span>;

// Sorts by left end, drops empty spans and joins those that overlap or touch: [3,5) and [0,3)
// become [0,5). Taking the larger right end keeps a span nested in an earlier one from shortening
// it.
void Normalise(Spans& s) {
    std::sort(s.begin(), s.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    Spans out;
    for (const Span& sp : s) {
        if (sp.x1 <= sp.x0) continue;
        if (!out.empty() && sp.x0 <= out.back().x1)
            out.back().x1 = std::max(out.back().x1, sp.x1);
        else
            out.push_back(sp);
    }
    s.swap(out);
}

// Boolean operation on two sorted, disjoint span lists.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
    // Every span end of either list becomes a cut, so membership cannot change between two
    // neighbouring cuts and testing the left one is enough. For [0,10) minus [4,6) the cuts are 0,
    // 4, 6 and 10, which leaves [0,4) and [6,10).
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (const Span& s : a) xs.insert(xs.end(), {s.x0, s.x1});
    for (const Span& s : b) xs.insert(xs.end(), {s.x0, s.x1});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    // Both cursors only move forward, since x0 rises with each step and a span that ended before
    // it cannot matter again.
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].x1 <= x0) ++ia;
        while (ib < b.size() && b[ib].x1 <= x0) ++ib;
        const bool inA = ia < a.size() && a[ia].x0 <= x0;
        const bool inB = ib < b.size() && b[ib].x0 <= x0;
        bool in = false;
        switch (mode) {
            case combine_mode::And: in = inA && inB; break;
            case combine_mode::Or: in = inA || inB; break;
            case combine_mode::Xor: in = inA != inB; break;
            case combine_mode::Diff: in = inA && !inB; break;
            default: in = inA; break;
        }
        if (!in) continue;
        // Joins pieces that were split at a cut but both belong to the result, so equal areas get
        // equal span lists and AppendBand can compare them.
        if (!out.empty() && out.back().x1 == x0)
            out.back().x1 = x1;
        else
            out.push_back(Span{x0, x1});
    }
    return out;
}

void AppendBand(std::vector<Region::Band>& bands, int top, int bottom, Spans spans) {
    // Bands must arrive from top to bottom. A band that touches the previous one and has the same
    // spans only extends it, so a plain rectangle ends up as a single band, as Type expects.
    if (spans.empty() || bottom <= top) return;
    if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back(Region::Band{top, bottom, std::move(spans)});
}

const Spans* SpansAt(const std::vector<Region::Band>& bands, int y) {
    // Finds the first band that ends below y. When y lies in a gap that band starts further down,
    // which the next test catches.
    auto it = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Region::Band& b) { return v < b.bottom; });
    if (it == bands.end() || it->top > y) return nullptr;
    return &it->spans;
}

// Shapes are rasterised row by row; taller ones are refused (empty) rather
// than allocating rows by the million.
constexpr long long kMaxShapeRows = 1 << 18;

}  // namespace

Region Region::FromRect(const Rect& r) {
    Region g;
    // Corners may come in any order. A rectangle without width or height gives an empty region.
    int l = std::min(r.left, r.right), rr = std::max(r.left, r.right);
    int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
    if (l < rr && t < b) g.bands_.push_back(Band{t, b, {Span{l, rr}}});
    return g;
}

Region Region::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
    Region g;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Spans s = rows[i];
        Normalise(s);
        // Each row enters as a band one pixel high. A row without spans adds nothing and leaves a
        // gap between bands.
        AppendBand(g.bands_, top + static_cast<int>(i), top + static_cast<int>(i) + 1, std::move(s));
    }
    return g;
}

Region Region::RoundRect(int l, int t, int r, int b, int w, int h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (l == r || t == b) return Region{};
    // The differences are taken in 64 bits, because two int coordinates can lie further apart than
    // an int can hold.
    if (static_cast<long long>(b) - t > kMaxShapeRows || static_cast<long long>(r) - l > kMaxShapeRows * 64) return Region{};
    w = static_cast<int>(std::min(std::llabs(static_cast<long long>(w)), static_cast<long long>(r) - l));
    h = static_cast<int>(std::min(std::llabs(static_cast<long long>(h)), static_cast<long long>(b) - t));
    // Without corners the whole box is returned, including the right column and bottom row that
    // the rounded shape leaves out.
    if (w <= 0 || h <= 0) return FromRect(Rect{l, t, r, b});
    // The shape leaves out the right column and the bottom row of the box,
    // as the figure RoundRect draws with the same corners (a box one pixel
    // wide or high keeps that pixel).
    const int x1 = std::max(l, r - 2), y1 = std::max(t, b - 2);
    // Corner ellipses through the outer pixel centres. A pixel of a corner
    // belongs to the shape when the curve, followed along its row or along
    // its column, reaches it to the nearest pixel (halves stay in), as a
    // stepped ellipse is drawn: a 3 x 3 corner leaves out just the corner
    // pixel, a 2 x 2 one nothing.
    const double rx = std::max(0.0, std::min((w - 1) / 2.0, (x1 - l) / 2.0));
    const double ry = std::max(0.0, std::min((h - 1) / 2.0, (y1 - t) / 2.0));
    // Pixels left out at `offset` rows (or columns) from the edge, with
    // `along` the radius in the direction of the cut and `across` the other.
    auto cut = [](double along, double across, long long offset) -> long long {
        if (along <= 0 || across <= 0 || offset >= across) return 0;
        const double d = (across - offset) / across;
        const double inset = along - along * std::sqrt(std::max(0.0, 1.0 - d * d));
        // The tiny term keeps rounding noise from pushing an exact half up to the next pixel.
        return std::max(0LL, static_cast<long long>(std::ceil(inset - 0.5 - 1e-9)));
    };
    std::vector<Spans> rows(static_cast<std::size_t>(y1 - t + 1));
    for (int y = t; y <= y1; ++y) {
        // Distance to the nearer of the top and bottom rows, so both ends get the same cut.
        const long long j = std::min<long long>(y - t, y1 - y);
        long long c = cut(rx, ry, j);
        // The first column whose own cut lets the curve reach this row; the
        // columns' cuts shrink towards the middle.
        long long lo = 0, hi = c;
        // For a 5 x 5 corner the top row's own cut is 2, but column 1 has a cut of 0 and so
        // reaches this row. The search ends at 1, and only the corner pixel is left out.
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (cut(ry, rx, mid) <= j) hi = mid;
            else lo = mid + 1;
        }
        c = lo;
        // x1 is the last column inside the shape, so the exclusive end is one further.
        const long long x0 = l + c, xe = static_cast<long long>(x1) - c + 1;
        if (xe > x0) rows[static_cast<std::size_t>(y - t)].push_back(Span{static_cast<int>(x0), static_cast<int>(xe)});
    }
    return FromRows(t, rows);
}

Region Region::Elliptic(int l, int t, int r, int b) {
    // Both sizes are checked before they are narrowed to int. An ellipse is then a rounded
    // rectangle whose corners take up the whole box.
    const long long w = std::llabs(static_cast<long long>(r) - l), h = std::llabs(static_cast<long long>(b) - t);
    if (w > kMaxShapeRows * 64 || h > kMaxShapeRows) return Region{};
    return RoundRect(l, t, r, b, static_cast<int>(w), static_cast<int>(h));
}

Region Region::Polygon(std::span<const Point> pts, int fillMode) {
    if (pts.size() < 3) return Region{};
    int minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxY <= minY || static_cast<long long>(maxY) - minY > kMaxShapeRows) return Region{};
    std::vector<Spans> rows(static_cast<std::size_t>(maxY - minY));
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    for (int y = minY; y < maxY; ++y) {
        // Rows are sampled at their pixel centres. Vertices have whole coordinates, so a sample
        // line never passes through one.
        const double yc = y + 0.5;
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            // A horizontal edge crosses no sample line, and its zero height would be the divisor
            // below.
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            if (yc < y0 || yc >= y1) continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / double(b.y - a.y);
            xs.push_back(Cross{x, down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
        int wind = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].dir;
            // Winding fill needs a nonzero sum of edge directions up to this crossing. Otherwise
            // the gaps between sorted crossings alternate, starting with inside.
            const bool inside = fillMode == poly_fill::Winding ? wind != 0 : (i % 2) == 0;
            if (!inside) continue;
            // Takes the first pixel whose centre is at or right of the crossing: 2.5 gives 2 and
            // 2.6 gives 3. Both ends round alike, so shapes that share an edge neither overlap nor
            // leave a gap.
            const int x0 = static_cast<int>(std::ceil(xs[i].x - 0.5));
            const int x1 = static_cast<int>(std::ceil(xs[i + 1].x - 0.5));
            if (x1 > x0) rows[static_cast<std::size_t>(y - minY)].push_back(Span{x0, x1});
        }
    }
    return FromRows(minY, rows);
}

int Region::Combine(Region& dest, const Region& a, const Region& b, int mode) {
    // An unknown mode leaves dest as it was.
    if (mode < combine_mode::And || mode > combine_mode::Copy) return region_type::Error;
    if (mode == combine_mode::Copy) {
        dest = a;
        return dest.Type();
    }
    // The common cases of the painters' clips, without the band walk.
    if (mode == combine_mode::And && (a.IsEmpty() || b.IsEmpty())) {
        dest.bands_.clear();
        return region_type::Null;
    }
    if ((mode == combine_mode::Or || mode == combine_mode::Xor || mode == combine_mode::Diff) && b.IsEmpty()) {
        dest = a;
        return dest.Type();
    }
    if ((mode == combine_mode::Or || mode == combine_mode::Xor) && a.IsEmpty()) {
        dest = b;
        return dest.Type();
    }
    if (mode == combine_mode::And && a.Type() == region_type::Simple && b.Type() == region_type::Simple) {
        // Simple means exactly one band with one span, so index 0 exists in both.
        const Span& x = a.bands_[0].spans[0];
        const Span& y = b.bands_[0].spans[0];
        const Rect overlap{std::max(x.x0, y.x0), std::max(a.bands_[0].top, b.bands_[0].top), std::min(x.x1, y.x1),
                           std::min(a.bands_[0].bottom, b.bands_[0].bottom)};
        // (dest may be a or b: both are read before it is written.)
        if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) dest.bands_.clear();
        else dest = FromRect(overlap);
        return dest.Type();
    }
    // Every band edge of either region becomes a cut, so neither changes its spans within a strip
    // and one lookup at the strip's top is enough. Rows 0 to 10 and 5 to 15 give strips starting
    // at 0, 5 and 10.
    std::vector<int> ys;
    for (const Band& bd : a.bands_) ys.insert(ys.end(), {bd.top, bd.bottom});
    for (const Band& bd : b.bands_) ys.insert(ys.end(), {bd.top, bd.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Band> out;
    // Stands for a region that has no band in the strip, so the other one is still combined with
    // something.
    static const Spans kEmpty;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const Spans* sa = SpansAt(a.bands_, ys[i]);
        const Spans* sb = SpansAt(b.bands_, ys[i]);
        AppendBand(out, ys[i], ys[i + 1], CombineSpans(sa ? *sa : kEmpty, sb ? *sb : kEmpty, mode));
    }
    // The result is built apart and moved in last, because dest may be the same object as a or b.
    dest.bands_ = std::move(out);
    return dest.Type();
}

Region Region::Intersected(const Region& o) const {
    Region r;
    Combine(r, *this, o, combine_mode::And);
    return r;
}
Region Region::United(const Region& o) const {
    Region r;
    Combine(r, *this, o, combine_mode::Or);
    return r;
}
Region Region::Subtracted(const Region& o) const {
    Region r;
    Combine(r, *this, o, combine_mode::Diff);
    return r;
}

// The pointer refers to this region's own storage, so it must not be kept across a change to the
// region. It is null for a row without pixels.
const std::vector<Region::Span>* Region::RowSpans(int y) const { return SpansAt(bands_, y); }

bool Region::Contains(int x, int y) const {
    const Spans* s = SpansAt(bands_, y);
    if (!s) return false;
    for (const Span& sp : *s)
        if (x >= sp.x0 && x < sp.x1) return true;
    return false;
}

bool Region::IntersectsRect(const Rect& r) const { return !Intersected(FromRect(r)).IsEmpty(); }

Rect Region::Bounds() const {
    if (bands_.empty()) return Rect{};
    // Top and bottom come straight from the first and last band. Left and right can lie in any
    // band, so the loop looks at the outer spans of each.
    Rect b{bands_.front().spans.front().x0, bands_.front().top, bands_.front().spans.back().x1, bands_.back().bottom};
    for (const Band& bd : bands_) {
        b.left = std::min(b.left, bd.spans.front().x0);
        b.right = std::max(b.right, bd.spans.back().x1);
    }
    return b;
}

int Region::Type() const {
    if (bands_.empty()) return region_type::Null;
    // One band with one span is exactly a rectangle. This works because neighbouring equal bands
    // and touching spans were merged when the region was built.
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return region_type::Simple;
    return region_type::Complex;
}

void Region::Offset(int dx, int dy) {
    // Everything moves by the same amount, so order, gaps and merging stay as they were.
    for (Band& bd : bands_) {
        bd.top += dy;
        bd.bottom += dy;
        for (Span& s : bd.spans) {
            s.x0 += dx;
            s.x1 += dx;
        }
    }
}

std::vector<Rect> Region::Rects() const {
    // The rectangles are disjoint and come from top to bottom, then left to right, one for each
    // span of a band.
    std::vector<Rect> out;
    for (const Band& bd : bands_)
        for (const Span& s : bd.spans) out.push_back(Rect{s.x0, bd.top, s.x1, bd.bottom});
    return out;
}

}  // namespace vyx::platform::draw
