/*
 * Builds window shapes as byte masks and combines, moves and compares them. Rounded shapes and
 * polygons decide each pixel by its centre, and Trim then shrinks the rectangle to the set pixels.
 * Because bounds are kept that tight, equality can compare bounds and masks directly. Mask bytes
 * are 0 or 1 and are indexed relative to the top left corner of the bounds.
 */
#include "platform/ui/region.h"

#include <algorithm>
#include <cmath>

namespace vyx::platform::ui {

Region::Region(const Rect& bounds, std::vector<std::uint8_t> mask) : bounds_(bounds), mask_(std::move(mask)) {}

Region Region::FromRect(const Rect& r) {
    Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    if (n.IsEmpty()) return {};
    return Region(n, std::vector<std::uint8_t>(static_cast<std::size_t>(n.Width()) * n.Height(), 1));
}

Region Region::FromRoundRect(const Rect& r, int ew, int eh) {
    Region base = FromRect(r);
    if (base.IsEmpty()) return base;
    const Rect& b = base.bounds_;
    int w = b.Width(), h = b.Height();
    double rx = std::min(std::abs(ew), w) / 2.0, ry = std::min(std::abs(eh), h) / 2.0;
    if (rx < 1 || ry < 1) return base;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance from the nearest corner ellipse's centre, at pixel centres.
            double px = x + 0.5, py = y + 0.5;
            // Between the corners the centre follows the pixel, making its distance zero. With w
            // 20 and rx 5, px 0.5 uses 5, 10.5 uses 10.5 and 19.5 uses 15. With ry also 5, the
            // corner pixel gets 0.81 + 0.81 = 1.62 and is cleared.
            double cx = px < rx ? rx : (px > w - rx ? w - rx : px);
            double cy = py < ry ? ry : (py > h - ry ? h - ry : py);
            double dx = (px - cx) / rx, dy = (py - cy) / ry;
            if (dx * dx + dy * dy > 1.0) base.mask_[static_cast<std::size_t>(y) * w + x] = 0;
        }
    base.Trim();
    return base;
}

Region Region::FromEllipse(const Rect& r) {
    Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    // Corner ellipses as large as the rectangle meet in the middle and leave no straight edge.
    return FromRoundRect(n, n.Width(), n.Height());
}

Region Region::FromPolygon(const std::vector<Point>& pts, bool winding) {
    if (pts.size() < 3) return {};
    int minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    Rect b{minX, minY, maxX, maxY};
    if (b.IsEmpty()) return {};
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(b.Width()) * b.Height(), 0);
    for (int y = minY; y < maxY; ++y) {
        double sy = y + 0.5;
        for (int x = minX; x < maxX; ++x) {
            double sx = x + 0.5;
            int count = 0, wind = 0;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Point& a = pts[i];
                const Point& c = pts[(i + 1) % pts.size()];
                // Only an edge with its ends on different sides of the scan line can cross it.
                // Horizontal edges drop out here, which keeps the division below from dividing by
                // zero.
                if ((a.y <= sy) == (c.y <= sy)) continue;
                double ix = a.x + (sy - a.y) * (c.x - a.x) / static_cast<double>(c.y - a.y);
                // Counts crossings to the right of the pixel centre. The edge from (0,0) to (4,4)
                // crosses sy 1.5 at 1.5, so it counts for x 0 (centre 0.5) but not for x 1.
                if (ix > sx) {
                    ++count;
                    wind += c.y > a.y ? 1 : -1;
                }
            }
            // Where two loops in the same direction overlap, the count is 2 and the sum 2 or -2:
            // inside by winding, outside by the alternate rule.
            bool in = winding ? wind != 0 : (count & 1) != 0;
            if (in) mask[static_cast<std::size_t>(y - minY) * b.Width() + (x - minX)] = 1;
        }
    }
    Region r(b, std::move(mask));
    r.Trim();
    return r;
}

bool Region::Contains(Point p) const {
    if (!bounds_.Contains(p)) return false;
    return mask_[static_cast<std::size_t>(p.y - bounds_.top) * bounds_.Width() + (p.x - bounds_.left)] != 0;
}

Region Region::Offset(int dx, int dy) const {
    Region r = *this;
    if (!r.IsEmpty()) r.bounds_ = r.bounds_.Offset(dx, dy);
    return r;
}

Region Region::Combine(const Region& a, const Region& b, RegionOp op) {
    if (op == RegionOp::Copy) return a;
    Rect u;
    // An empty operand's rectangle is left out so that it cannot stretch the result's box.
    if (a.IsEmpty()) u = b.bounds_;
    else if (b.IsEmpty()) u = a.bounds_;
    else
        u = {std::min(a.bounds_.left, b.bounds_.left), std::min(a.bounds_.top, b.bounds_.top),
             std::max(a.bounds_.right, b.bounds_.right), std::max(a.bounds_.bottom, b.bounds_.bottom)};
    if (u.IsEmpty()) return {};
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(u.Width()) * u.Height(), 0);
    for (int y = u.top; y < u.bottom; ++y)
        for (int x = u.left; x < u.right; ++x) {
            // The box can reach beyond either operand; Contains answers false there without
            // touching its mask.
            bool ia = a.Contains(x, y), ib = b.Contains(x, y);
            bool in = op == RegionOp::And ? (ia && ib)
                      : op == RegionOp::Or ? (ia || ib)
                      : op == RegionOp::Xor ? (ia != ib)
                                            : (ia && !ib);
            mask[static_cast<std::size_t>(y - u.top) * u.Width() + (x - u.left)] = in ? 1 : 0;
        }
    Region r(u, std::move(mask));
    r.Trim();
    return r;
}

std::size_t Region::PixelCount() const {
    // Counts bytes equal to 1, so a mask must not hold other nonzero values.
    return static_cast<std::size_t>(std::count(mask_.begin(), mask_.end(), 1));
}

void Region::Trim() {
    if (bounds_.IsEmpty()) return;
    int w = bounds_.Width(), h = bounds_.Height();
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask_[static_cast<std::size_t>(y) * w + x]) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) {
        *this = Region();
        return;
    }
    if (minX == 0 && minY == 0 && maxX == w - 1 && maxY == h - 1) return;
    // Both limits are inclusive: set columns 2 to 5 give a width of 4, and a left bound of 10
    // moves to 12.
    int nw = maxX - minX + 1, nh = maxY - minY + 1;
    std::vector<std::uint8_t> m(static_cast<std::size_t>(nw) * nh);
    for (int y = 0; y < nh; ++y)
        std::copy_n(mask_.begin() + static_cast<std::ptrdiff_t>(y + minY) * w + minX, nw,
                    m.begin() + static_cast<std::ptrdiff_t>(y) * nw);
    bounds_ = Rect::FromSize(bounds_.left + minX, bounds_.top + minY, nw, nh);
    mask_ = std::move(m);
}

bool operator==(const Region& a, const Region& b) {
    if (a.IsEmpty() && b.IsEmpty()) return true;
    return a.bounds_ == b.bounds_ && a.mask_ == b.mask_;
}

}  // namespace vyx::platform::ui
