/*
 * Paints lines, shapes, edges and single pixels straight into the 32-bit rows of the selected
 * bitmap, and runs Cairo drawings on the same surface through a callback. The shape methods add
 * the viewport origin to logical coordinates and build a device Region; the two region painters
 * cut it to the clip and combine each pixel by a raster operation, leaving the fourth byte as it
 * was. Pen outlines are worked out as pixels first, so the inside can be filled without touching
 * them. Writes to the rows need a Cairo flush before them and MarkDirty after them, or the two
 * ways of drawing would lose sight of each other's changes.
 */
#include "platform/draw/device_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/draw/cairo_memo.h"
#include "platform/draw/raster_ops.h"

namespace vyx::platform::draw {

// No bitmap is selected at first: Width and Height give 0, and the drawing methods refuse until
// there is a target.
DeviceContext::DeviceContext() : pen_(Pen::Solid(0)), brush_(Brush::Solid(Rgb(255, 255, 255))), font_(Font::DefaultGui()) {}

DeviceContext::DeviceContext(DibPtr target) : DeviceContext() { target_ = std::move(target); }

DeviceContext::~DeviceContext() = default;

DibPtr DeviceContext::CreateCompatibleBitmap(int width, int height) {
    // The height is negated below, the DIB convention for rows stored top down. Without this check
    // a height of -5 would reach Dib::Create as 5.
    if (height <= 0) return nullptr;
    return Dib::Create(width, -height);
}

DibPtr DeviceContext::SelectBitmap(DibPtr bitmap) {
    // The old bitmap passes to the caller, null if there was none. Clip, origin and drawing tools
    // stay as they were.
    DibPtr old = std::move(target_);
    target_ = std::move(bitmap);
    return old;
}

int DeviceContext::Width() const { return target_ ? target_->Width() : 0; }
int DeviceContext::Height() const { return target_ ? target_->Height() : 0; }

Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font DeviceContext::SelectFont(const Font& font) { return std::exchange(font_, font); }
ColorRef DeviceContext::SetTextColor(ColorRef c) { return std::exchange(textColor_, c); }
ColorRef DeviceContext::SetBkColor(ColorRef c) { return std::exchange(bkColor_, c); }
int DeviceContext::SetBkMode(int mode) {
    // An unknown mode changes nothing and gives 0; otherwise the previous mode comes back, so a
    // caller can restore it. SetRop2 and SetStretchBltMode follow the same rule.
    if (mode != bk_mode::Transparent && mode != bk_mode::Opaque) return 0;
    return std::exchange(bkMode_, mode);
}
int DeviceContext::SetRop2(int mode) {
    if (mode < rop2::Black || mode > rop2::White) return 0;
    return std::exchange(rop2_, mode);
}
int DeviceContext::SetStretchBltMode(int mode) {
    if (mode < stretch_mode::BlackOnWhite || mode > stretch_mode::Halftone) return 0;
    return std::exchange(stretchMode_, mode);
}
unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(textAlign_, align); }
Point DeviceContext::SetViewportOrigin(Point origin) { return std::exchange(origin_, origin); }

// ---- clipping ----

Region DeviceContext::EffectiveClip() const {
    // An unset clip means the whole bitmap, while a clip that is set but empty lets nothing
    // through.
    if (!target_) return Region{};
    Region whole = Region::FromRect(0, 0, target_->Width(), target_->Height());
    return clip_ ? whole.Intersected(*clip_) : whole;
}

int DeviceContext::SelectClipRegion(const Region* region) {
    // Null removes the clip. A given region is taken as device coordinates: unlike in the
    // rectangle methods below, the viewport origin is not added.
    if (!region) {
        clip_.reset();
        return region_type::Simple;
    }
    clip_ = *region;
    return clip_->Type();
}

int DeviceContext::IntersectClipRect(const Rect& r) {
    Region rr = Region::FromRect(r.Offset(origin_.x, origin_.y));
    // The first cut starts from the whole bitmap, later ones from what is left, so repeated calls
    // can only shrink the clip.
    clip_ = clip_ ? clip_->Intersected(rr) : EffectiveClip().Intersected(rr);
    return clip_->Type();
}

int DeviceContext::ExcludeClipRect(const Rect& r) {
    Region rr = Region::FromRect(r.Offset(origin_.x, origin_.y));
    clip_ = (clip_ ? *clip_ : EffectiveClip()).Subtracted(rr);
    return clip_->Type();
}

// Callers get logical coordinates: with an origin of 10, a clip starting at device column 15 is
// reported as starting at 5.
Rect DeviceContext::ClipBox() const { return EffectiveClip().Bounds().Offset(-origin_.x, -origin_.y); }

// ---- pixels ----

void DeviceContext::PaintSpanColor(int y, int x0, int x1, std::uint32_t pixel, int mode) {
    std::uint32_t* row = target_->Row(y);
    for (int x = x0; x < x1; ++x) {
        const std::uint32_t d = row[x];
        std::uint32_t v;
        if (mode == rop2::CopyPen)
            v = pixel;
        else
            v = raster::Rop2(mode, pixel, d);
        // The raster operation may disturb the top byte, so only the low 24 bits of its result are
        // taken.
        row[x] = (d & 0xFF000000u) | (v & 0x00FFFFFFu);
    }
}

void DeviceContext::PaintRegion(const Region& deviceRegion, ColorRef color, int mode) {
    if (!target_ || mode == rop2::Nop) return;
    // Cairo may still hold drawing back; the flush brings it into the rows before their old values
    // are read for the raster operation.
    cairo_surface_flush(target_->Surface());
    const Region vis = deviceRegion.Intersected(EffectiveClip());
    const std::uint32_t px = ToPixel(TranslateColor(color));
    for (const Region::Band& b : vis.Bands())
        for (int y = b.top; y < b.bottom; ++y)
            for (const Region::Span& s : b.spans) PaintSpanColor(y, s.x0, s.x1, px, mode);
    target_->MarkDirty();
}

namespace {
bool HatchHit(int hatch, int x, int y) {
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -3 gives 5. Eight-pixel cells counted from the bitmap's corner make neighbouring
    // fills line up.
    const int mx = ((x % 8) + 8) % 8, my = ((y % 8) + 8) % 8;
    switch (hatch) {
        case hatch_style::Horizontal: return my == 4;
        case hatch_style::Vertical: return mx == 4;
        case hatch_style::FDiagonal: return mx == my;
        case hatch_style::BDiagonal: return mx == 7 - my;
        case hatch_style::Cross: return mx == 4 || my == 4;
        case hatch_style::DiagCross: return mx == my || mx == 7 - my;
        default: return false;
    }
}
}  // namespace

void DeviceContext::PaintRegionWithBrush(const Region& deviceRegion, const Brush& brush) {
    if (!target_ || brush.IsNull()) return;
    // Solid brushes take the shorter way, still with the current drawing mode. Callers that want a
    // plain copy set rop2_ before coming here.
    if (brush.style == BrushStyle::Solid) {
        PaintRegion(deviceRegion, brush.color, rop2_);
        return;
    }
    cairo_surface_flush(target_->Surface());
    const Region vis = deviceRegion.Intersected(EffectiveClip());
    const std::uint32_t fg = ToPixel(TranslateColor(brush.color));
    const std::uint32_t bg = ToPixel(TranslateColor(bkColor_));
    for (const Region::Band& b : vis.Bands())
        for (int y = b.top; y < b.bottom; ++y) {
            std::uint32_t* row = target_->Row(y);
            for (const Region::Span& s : b.spans)
                for (int x = s.x0; x < s.x1; ++x) {
                    std::uint32_t p;
                    if (brush.style == BrushStyle::Hatched) {
                        // Between the hatch lines the background colour shows in opaque mode only.
                        // In transparent mode the pixel is skipped entirely, so the raster
                        // operation does not run on it either.
                        if (HatchHit(brush.hatch, x, y))
                            p = fg;
                        else if (bkMode_ == bk_mode::Opaque)
                            p = bg;
                        else
                            continue;
                    } else {
                        const Dib& pat = *brush.pattern;
                        // The pattern repeats from the bitmap's corner, not from the shape's. The
                        // region is already cut to the bitmap, so x and y are not negative and the
                        // remainders stay inside the pattern.
                        p = pat.PixelAt(x % pat.Width(), y % pat.Height());
                    }
                    const std::uint32_t d = row[x];
                    row[x] = (d & 0xFF000000u) | (raster::Rop2(rop2_, p, d) & 0x00FFFFFFu);
                }
        }
    target_->MarkDirty();
}

ColorRef DeviceContext::SetPixel(int x, int y, ColorRef c) {
    if (!target_) return kInvalidColor;
    const int dx = x + origin_.x, dy = y + origin_.y;
    // The bounds are checked before the row is addressed, and a pixel hidden by the clip counts as
    // a failure too. On success the translated colour comes back, which may differ from `c`.
    if (dx < 0 || dy < 0 || dx >= target_->Width() || dy >= target_->Height()) return kInvalidColor;
    if (clip_ && !clip_->Contains(dx, dy)) return kInvalidColor;
    cairo_surface_flush(target_->Surface());
    const ColorRef col = TranslateColor(c);
    std::uint32_t& p = target_->Row(dy)[dx];
    p = (p & 0xFF000000u) | ToPixel(col);
    target_->MarkDirty();
    return col;
}

ColorRef DeviceContext::GetPixel(int x, int y) const {
    if (!target_) return kInvalidColor;
    const int dx = x + origin_.x, dy = y + origin_.y;
    if (dx < 0 || dy < 0 || dx >= target_->Width() || dy >= target_->Height()) return kInvalidColor;
    // The clip limits reading as well: a pixel outside it gives kInvalidColor even though the
    // bitmap holds one there.
    if (clip_ && !clip_->Contains(dx, dy)) return kInvalidColor;
    cairo_surface_flush(target_->Surface());
    return FromPixel(target_->PixelAt(dx, dy));
}

// ---- lines ----

namespace {

// On/off run lengths of the cosmetic pen styles.
std::vector<int> DashPattern(int style) {
    switch (style) {
        case pen_style::Dash: return {18, 6};
        case pen_style::Dot: return {3, 3};
        case pen_style::DashDot: return {9, 6, 3, 6};
        case pen_style::DashDotDot: return {9, 3, 3, 3, 3, 3};
        // An empty list means no gaps: PenPixels then plots each point.
        default: return {};
    }
}

// Gathers pixel spans row by row in any order and turns them into a Region. The ordered map yields
// the first and last row directly, and rows between them without spans stay empty: spans in rows 3
// and 7 make five rows starting at 3.
class RowSet {
public:
    void Add(int y, int x0, int x1) { rows_[y].push_back(Region::Span{x0, x1}); }
    Region ToRegion() const {
        if (rows_.empty()) return Region{};
        const int top = rows_.begin()->first, bottom = rows_.rbegin()->first + 1;
        std::vector<std::vector<Region::Span>> rows(static_cast<std::size_t>(bottom - top));
        for (const auto& [y, spans] : rows_) rows[static_cast<std::size_t>(y - top)] = spans;
        return Region::FromRows(top, rows);
    }

private:
    std::map<int, std::vector<Region::Span>> rows_;
};

}  // namespace

Region DeviceContext::PenPixels(const std::vector<Point>& path, bool closed) const {
    RowSet set;
    // The path is logical and the result is in device coordinates. An empty path must leave here,
    // since path.size() - 1 further down would wrap around.
    if (pen_.IsNull() || path.empty()) return Region{};
    // Pens wider than any surface draw nothing instead of stamping huge discs.
    if (pen_.width > 4096) return Region{};
    const int width = std::max(1, pen_.width);
    // Only one-pixel pens are dashed; wider ones are drawn solid whatever their style.
    const std::vector<int> dash = width == 1 ? DashPattern(pen_.style) : std::vector<int>{};
    // The dash state lives outside the segment loop, so the pattern runs on around corners instead
    // of starting afresh at each one.
    int dashIndex = 0, dashLeft = dash.empty() ? 0 : dash[0];
    auto plot = [&](int x, int y) {
        if (!dash.empty()) {
            // Even entries are drawn, odd ones are gaps. The flag is read before the count goes
            // down, so with {3, 3} the first three points are plotted and the next three skipped.
            const bool on = (dashIndex % 2) == 0;
            if (--dashLeft <= 0) {
                dashIndex = (dashIndex + 1) % static_cast<int>(dash.size());
                dashLeft = dash[static_cast<std::size_t>(dashIndex)];
            }
            if (!on) return;
        }
        if (width == 1) {
            set.Add(y, x, x + 1);
            return;
        }
        // Round pen: a disc of the pen's width around the point.
        const double r = width / 2.0;
        // Rows farther away than the radius are passed over. For width 3 the radius is 1.5: rows
        // -1, 0 and 1 each get the columns x - 1 to x + 1, and rows at distance 2 or 3 get none.
        for (int dy = -width; dy <= width; ++dy) {
            const double yc = dy + 0.0;
            if (std::abs(yc) > r) continue;
            const double hw = std::sqrt(r * r - yc * yc);
            const int x0 = static_cast<int>(std::ceil(x - hw));
            const int x1 = static_cast<int>(std::floor(x + hw)) + 1;
            if (x1 > x0) set.Add(y + dy, x0, x1);
        }
    };
    // Each segment leaves out its end, which the next one plots as its start, so a corner is not
    // plotted twice. A closed path adds the segment back to the first point through the remainder
    // below; an open one lacks its last point.
    const std::size_t segments = closed ? path.size() : path.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        // Doubles, because adding the origin to a far-off coordinate could overflow an int.
        double ax = static_cast<double>(path[i].x) + origin_.x, ay = static_cast<double>(path[i].y) + origin_.y;
        double bx = static_cast<double>(path[(i + 1) % path.size()].x) + origin_.x;
        double by = static_cast<double>(path[(i + 1) % path.size()].y) + origin_.y;
        // Segments reaching far beyond the surface are cut to it first, so a
        // line of a billion pixels costs no more than one across the bitmap.
        const double margin = width + 2.0;
        // The box is larger than the bitmap by the pen's width and 2 more, so a wide pen whose
        // centre runs just outside still leaves its edge on the bitmap.
        const double lo[2] = {-margin, -margin};
        const double hi[2] = {(target_ ? target_->Width() : 0) + margin, (target_ ? target_->Height() : 0) + margin};
        const bool inside = ax >= lo[0] && ax <= hi[0] && bx >= lo[0] && bx <= hi[0] && ay >= lo[1] && ay <= hi[1] &&
                            by >= lo[1] && by <= hi[1];
        if (!inside) {
            // t0 and t1 bound the part of the segment inside the box, as fractions of its length.
            // For x from -1000 to 1000 on a bitmap 100 wide with a thin pen, the box runs from -3
            // to 103, so t0 = 0.4985 and t1 = 0.5515 and the ends become -3 and 103.
            double t0 = 0, t1 = 1;
            const double d[2] = {bx - ax, by - ay}, p0[2] = {ax, ay};
            bool visible = true;
            for (int k = 0; k < 2 && visible; ++k) {
                // A segment that does not move along this axis is in the box's range throughout or
                // not at all; testing that also avoids dividing by zero.
                if (d[k] == 0) {
                    visible = p0[k] >= lo[k] && p0[k] <= hi[k];
                    continue;
                }
                double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
                // A segment running towards smaller coordinates meets the high edge first, so the
                // two crossings are put in order.
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                visible = t0 <= t1;
            }
            if (!visible) continue;
            const double nax = ax + d[0] * t0, nay = ay + d[1] * t0, nbx = ax + d[0] * t1, nby = ay + d[1] * t1;
            ax = std::round(nax);
            ay = std::round(nay);
            bx = std::round(nbx);
            by = std::round(nby);
        }
        // Both ends now lie in the box around the bitmap, so they fit an int.
        const Point a{static_cast<int>(ax), static_cast<int>(ay)}, b{static_cast<int>(bx), static_cast<int>(by)};
        // Bresenham, leaving out the end point as GDI does.
        int x = a.x, y = a.y;
        // dy is kept negative and err sums both distances. From (0,0) to (3,1), err starts at 2
        // and the points (0,0), (1,0) and (2,1) are plotted.
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        while (!(x == b.x && y == b.y)) {
            plot(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }
    return set.ToRegion();
}

// Stores the logical position that LineTo starts from; the viewport origin is added only when
// painting.
Point DeviceContext::MoveTo(int x, int y) { return std::exchange(pos_, Point{x, y}); }

bool DeviceContext::LineTo(int x, int y) {
    if (!target_) return false;
    const Point from = pos_;
    // The position moves even if the line turns out to paint nothing, so a chain of calls stays
    // connected.
    pos_ = Point{x, y};
    // Exactly one coordinate may match: a line of no length goes on to PenPixels, which plots
    // nothing for it. From x = 2 to 6 the rectangle covers columns 2 to 5, and from 6 back to 2 it
    // covers 3 to 6, so the start is painted in both directions.
    if (pen_.style == pen_style::Solid && pen_.width <= 1 && (from.x == x) != (from.y == y)) {
        // A thin solid line across or down: one rectangle, the end point left out.
        Rect r = from.y == y ? Rect{std::min(from.x, x + 1), y, std::max(from.x + 1, x), y + 1}
                             : Rect{x, std::min(from.y, y + 1), x + 1, std::max(from.y + 1, y)};
        PaintRegion(Region::FromRect(r.Offset(origin_.x, origin_.y)), pen_.color, rop2_);
        return true;
    }
    // A line wholly outside the clip paints nothing: its pixels are not worked out.
    if (clip_) {
        // The box is widened by the pen's width on each side, so a wide line that runs beside the
        // clip but reaches into it is still drawn.
        const int reach = std::max(1, pen_.width);
        const Rect box = Rect{std::min(from.x, x) - reach, std::min(from.y, y) - reach, std::max(from.x, x) + reach + 1,
                              std::max(from.y, y) + reach + 1}
                             .Offset(origin_.x, origin_.y);
        if (box.Intersect(clip_->Bounds()).IsEmpty()) return true;
    }
    PaintRegion(PenPixels({from, pos_}, false), pen_.color, rop2_);
    return true;
}

bool DeviceContext::Polyline(std::span<const Point> points) {
    if (!target_ || points.size() < 2) return false;
    // The current position is neither used nor moved, unlike in LineTo.
    PaintRegion(PenPixels(std::vector<Point>(points.begin(), points.end()), false), pen_.color, rop2_);
    return true;
}

// ---- shapes ----

namespace {
void Order(int& l, int& t, int& r, int& b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}
}  // namespace

bool DeviceContext::Rectangle(int l, int t, int r, int b) {
    if (!target_) return false;
    Order(l, t, r, b);
    l += origin_.x; r += origin_.x; t += origin_.y; b += origin_.y;
    if (pen_.IsNull()) {
        // Without a pen the last column and row stay unpainted: a box from 0 to 10 fills pixels 0
        // to 8.
        PaintRegionWithBrush(Region::FromRect(l, t, r - 1, b - 1), brush_);
        return true;
    }
    const int w = std::max(1, pen_.width);
    const Region outer = Region::FromRect(l, t, r, b);
    // The brush gets only what the frame leaves over. Painting the frame across a filled box would
    // run the raster operation twice on its pixels, which shows in modes such as XorPen.
    const Region inner = Region::FromRect(l + w, t + w, r - w, b - w);
    PaintRegionWithBrush(inner, brush_);
    if (pen_.style == pen_style::Solid || pen_.style == pen_style::InsideFrame || w > 1)
        PaintRegion(outer.Subtracted(inner), pen_.color, rop2_);
    else {
        const Point o = origin_;
        // PenPixels adds the origin itself, so it is taken off again here. The corners sit on the
        // last pixel column and row, r - 1 and b - 1. In the gaps of a dashed frame the old pixels
        // remain.
        const std::vector<Point> loop{{l - o.x, t - o.y}, {r - 1 - o.x, t - o.y}, {r - 1 - o.x, b - 1 - o.y}, {l - o.x, b - 1 - o.y}};
        PaintRegion(PenPixels(loop, true), pen_.color, rop2_);
    }
    return true;
}

namespace {
// The pixels l .. r - 2, t .. b - 2 with the corners RoundRect gives them
// (square without a corner size).
Region FigureShape(int l, int t, int r, int b, int w, int h) {
    // A box of no width or height would turn inside out when its last column or row is dropped;
    // the larger of the two edges prevents that.
    if (w <= 0 || h <= 0) return Region::FromRect(l, t, std::max(l, r - 1), std::max(t, b - 1));
    return Region::RoundRect(l, t, r, b, w, h);
}
}  // namespace

bool DeviceContext::RoundRect(int l, int t, int r, int b, int w, int h) {
    if (!target_) return false;
    Order(l, t, r, b);
    l += origin_.x; r += origin_.x; t += origin_.y; b += origin_.y;
    if (pen_.IsNull()) {
        PaintRegionWithBrush(FigureShape(l, t, r, b, w, h), brush_);
        return true;
    }
    // With a pen the figure covers the box's last column and row as well.
    const int pw = std::max(1, pen_.width);
    const Region outer = FigureShape(l, t, r + 1, b + 1, w, h);
    // The corner size shrinks by the pen's width on both sides, so the ring follows the curve: a
    // corner of 20 with a pen of 3 leaves 14 inside. Once it reaches 0 the inner corners are
    // square.
    const Region inner = FigureShape(l + pw, t + pw, r + 1 - pw, b + 1 - pw, w - 2 * pw, h - 2 * pw);
    PaintRegionWithBrush(inner, brush_);
    PaintRegion(outer.Subtracted(inner), pen_.color, rop2_);
    return true;
}

bool DeviceContext::Ellipse(int l, int t, int r, int b) {
    if (!target_) return false;
    Order(l, t, r, b);
    l += origin_.x; r += origin_.x; t += origin_.y; b += origin_.y;
    if (pen_.IsNull()) {
        PaintRegionWithBrush(Region::Elliptic(l, t, r, b), brush_);
        return true;
    }
    const int pw = std::max(1, pen_.width);
    // The box grows by one for the pen, as in RoundRect, and the ring between the two ellipses is
    // the outline. The pen's style is not looked at, so a dashed pen gives an unbroken ring.
    const Region outer = Region::Elliptic(l, t, r + 1, b + 1);
    const Region inner = Region::Elliptic(l + pw, t + pw, r + 1 - pw, b + 1 - pw);
    PaintRegionWithBrush(inner, brush_);
    PaintRegion(outer.Subtracted(inner), pen_.color, rop2_);
    return true;
}

bool DeviceContext::Polygon(std::span<const Point> points, int fillMode) {
    if (!target_ || points.size() < 2) return false;
    std::vector<Point> dev(points.begin(), points.end());
    // Region::Polygon needs device points, while PenPixels gets the logical ones because it adds
    // the origin itself. Passing `dev` to both would shift the outline twice.
    for (Point& p : dev) { p.x += origin_.x; p.y += origin_.y; }
    const Region outline = PenPixels(std::vector<Point>(points.begin(), points.end()), true);
    // Taking the outline out keeps the brush off the pen's pixels. A null pen gives an empty
    // outline, so the whole inside is filled.
    const Region inside = Region::Polygon(dev, fillMode).Subtracted(outline);
    PaintRegionWithBrush(inside, brush_);
    PaintRegion(outline, pen_.color, rop2_);
    return true;
}

bool DeviceContext::FillRect(const Rect& r, const Brush& brush) {
    if (!target_) return false;
    // Fills ignore the drawing mode set by SetRop2. PaintRegionWithBrush reads it from the member,
    // so it is swapped for a plain copy and put back afterwards.
    const int saved = std::exchange(rop2_, rop2::CopyPen);
    PaintRegionWithBrush(Region::FromRect(r.Offset(origin_.x, origin_.y)), brush);
    rop2_ = saved;
    return true;
}

bool DeviceContext::FrameRect(const Rect& r, const Brush& brush) {
    if (!target_ || r.IsEmpty()) return false;
    const Rect d = r.Offset(origin_.x, origin_.y);
    // The frame is one pixel thick and painted with the brush; the selected pen has no influence.
    const Region frame = Region::FromRect(d).Subtracted(Region::FromRect(d.Inflate(-1, -1)));
    const int saved = std::exchange(rop2_, rop2::CopyPen);
    PaintRegionWithBrush(frame, brush);
    rop2_ = saved;
    return true;
}

bool DeviceContext::InvertRect(const Rect& r) {
    if (!target_) return false;
    // Not works on the existing pixel alone, so the colour passed is of no account, and inverting
    // the same rectangle twice brings the old picture back.
    PaintRegion(Region::FromRect(r.Offset(origin_.x, origin_.y)), 0, rop2::Not);
    return true;
}

bool DeviceContext::FillRegion(const Region& region, const Brush& brush) {
    if (!target_) return false;
    // Offset moves a region in place, so a copy is moved and the caller's region stays put.
    Region d = region;
    d.Offset(origin_.x, origin_.y);
    const int saved = std::exchange(rop2_, rop2::CopyPen);
    PaintRegionWithBrush(d, brush);
    rop2_ = saved;
    return true;
}

bool DeviceContext::FrameRegion(const Region& region, const Brush& brush, int w, int h) {
    if (!target_ || w <= 0 || h <= 0) return false;
    Region d = region;
    d.Offset(origin_.x, origin_.y);
    // The inside shrunk by w and h: a pixel stays when its neighbours that far away are inside.
    Region shrunk = d;
    // With columns 0 to 9 and w = 2, the shifted copies cover -2 to 7 and 2 to 11. What all share
    // is 2 to 7, so the frame gets columns 0, 1, 8 and 9.
    for (int dx : {-w, w}) {
        Region s = d;
        s.Offset(dx, 0);
        shrunk = shrunk.Intersected(s);
    }
    for (int dy : {-h, h}) {
        Region s = d;
        s.Offset(0, dy);
        shrunk = shrunk.Intersected(s);
    }
    const int saved = std::exchange(rop2_, rop2::CopyPen);
    PaintRegionWithBrush(d.Subtracted(shrunk), brush);
    rop2_ = saved;
    return true;
}

bool DeviceContext::InvertRegion(const Region& region) {
    if (!target_) return false;
    Region d = region;
    d.Offset(origin_.x, origin_.y);
    PaintRegion(d, 0, rop2::Not);
    return true;
}

bool DeviceContext::DrawFocusRect(const Rect& r) {
    if (!target_ || r.IsEmpty()) return false;
    const Rect d = r.Offset(origin_.x, origin_.y);
    RowSet set;
    auto dot = [&](int x, int y) {
        // The dots follow the device position, not the rectangle's corner, so a second call with
        // the same rectangle and origin hits the same pixels.
        if (((x + y) & 1) == 0) set.Add(y, x, x + 1);
    };
    for (int x = d.left; x < d.right; ++x) {
        dot(x, d.top);
        // In a rectangle one pixel high the top row is also the bottom row and is added once. The
        // loop below leaves out both rows, since the corners are already in.
        if (d.bottom - 1 > d.top) dot(x, d.bottom - 1);
    }
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
        dot(d.left, y);
        if (d.right - 1 > d.left) dot(d.right - 1, y);
    }
    // XOR with white flips the colour bits, so drawing the focus rectangle a second time removes
    // it.
    PaintRegion(set.ToRegion(), Rgb(255, 255, 255), rop2::XorPen);
    return true;
}

bool DeviceContext::DrawEdge(Rect& r, unsigned edgeType, unsigned flags) {
    if (!target_) return false;
    // The work is done on a copy that shrinks ring by ring; the caller's rectangle takes the
    // remaining space only with the Adjust flag.
    Rect rc = r;
    const bool mono = flags & edge::Mono, flat = flags & edge::Flat;
    // Outer ring then inner ring: top-left colour and bottom-right colour.
    struct Ring {
        unsigned raised, sunken;
        int tlRaised, brRaised, tlSunken, brSunken;
    };
    const Ring rings[2] = {
        {edge::RaisedOuter, edge::SunkenOuter, sys_color::Light3D, sys_color::DkShadow3D, sys_color::BtnShadow,
         sys_color::BtnHighlight},
        {edge::RaisedInner, edge::SunkenInner, sys_color::BtnHighlight, sys_color::BtnShadow, sys_color::DkShadow3D,
         sys_color::Light3D},
    };
    for (const Ring& ring : rings) {
        const bool raised = edgeType & ring.raised, sunken = edgeType & ring.sunken;
        // A ring that is not asked for takes no space, so an inner ring alone lies at the
        // rectangle's edge. If both directions are set for one ring, raised wins.
        if (!raised && !sunken) continue;
        if (rc.IsEmpty()) break;
        ColorRef tl = GetSysColor(raised ? ring.tlRaised : ring.tlSunken);
        ColorRef br = GetSysColor(raised ? ring.brRaised : ring.brSunken);
        // Mono goes before Flat. A flat edge uses one colour all round, and the comparison by
        // address tells the outer ring from the inner.
        if (mono) tl = br = GetSysColor(sys_color::WindowFrame);
        else if (flat) tl = br = GetSysColor(&ring == &rings[0] ? sys_color::BtnShadow : sys_color::BtnFace);
        // Right and bottom come after left and top, so the top-right and bottom-left corners end
        // up in the bottom-right colour.
        if (flags & edge::Left) FillRect(Rect{rc.left, rc.top, rc.left + 1, rc.bottom}, Brush::Solid(tl));
        if (flags & edge::Top) FillRect(Rect{rc.left, rc.top, rc.right, rc.top + 1}, Brush::Solid(tl));
        if (flags & edge::Right) FillRect(Rect{rc.right - 1, rc.top, rc.right, rc.bottom}, Brush::Solid(br));
        if (flags & edge::Bottom) FillRect(Rect{rc.left, rc.bottom - 1, rc.right, rc.bottom}, Brush::Solid(br));
        // The sides move in only after all four lines are drawn from the same rectangle, and only
        // where a line was drawn, so the next ring or the middle joins without a gap.
        if (flags & edge::Left) ++rc.left;
        if (flags & edge::Top) ++rc.top;
        if (flags & edge::Right) --rc.right;
        if (flags & edge::Bottom) --rc.bottom;
    }
    if ((flags & edge::Middle) && !rc.IsEmpty())
        FillRect(rc, Brush::Solid(GetSysColor(mono ? sys_color::Window : sys_color::BtnFace)));
    if (flags & edge::Adjust) r = rc;
    return true;
}

// ---- Cairo drawing ----

bool DeviceContext::WithCairo(const Rect& bounds, const std::function<void(cairo_t*)>& draw, FourthByte fourthByte,
                              std::string_view memo) {
    if (!target_) return false;
    Rect dev = bounds.Offset(origin_.x, origin_.y).Intersect(Rect{0, 0, target_->Width(), target_->Height()});
    // While reach_ is set nothing is drawn: the call just widens the collected device rectangle by
    // this box. Empty boxes are left out, since they would pull the union towards their own
    // corners.
    if (reach_) {
        if (!dev.IsEmpty())
            *reach_ = reach_->IsEmpty() ? dev
                                        : Rect{std::min(reach_->left, dev.left), std::min(reach_->top, dev.top),
                                               std::max(reach_->right, dev.right), std::max(reach_->bottom, dev.bottom)};
        return true;
    }
    // Nothing outside the clip changes: a drawing wholly outside it is not made.
    if (clip_) {
        dev = dev.Intersect(clip_->Bounds());
        if (dev.IsEmpty()) return true;
    }
    cairo_surface_flush(target_->Surface());
    // What the drawing depends on besides the pixels of its box: the
    // caller's description, where the context puts it and its clip.
    std::string what;
    std::vector<std::uint32_t> before;
    // Only a drawing that its caller describes, in a box that is not too large, can be reused;
    // otherwise `what` stays empty, which also skips the storing at the end.
    if (!memo.empty() && !dev.IsEmpty() && dev.Width() * dev.Height() <= cairo_memo::kLargestBox) {
        const int head[] = {origin_.x, origin_.y, target_->PerPixelAlpha() ? 1 : 0, static_cast<int>(fourthByte)};
        what.assign(reinterpret_cast<const char*>(head), sizeof head);
        if (clip_)
            for (const Rect& rc : clip_->Rects()) what.append(reinterpret_cast<const char*>(&rc), sizeof rc);
        what += '|';
        what.append(memo);
        // On a match the finished pixels are put in place and `draw` is not called, so a callback
        // must have no effects besides its drawing when a memo is given.
        if (cairo_memo::Paste(*target_, dev, what)) {
            target_->MarkDirty();
            return true;
        }
        // The pixels are taken before anything below alters them; Keep stores the result together
        // with what it was drawn on.
        before = cairo_memo::Take(*target_, dev);
    }
    // Opaque surfaces: Cairo writes coverage into the fourth byte. Clear it
    // first, so afterwards a non-zero byte tells where the drawing reached.
    // The thread's spare buffer for the bytes (taken out, so that a drawing
    // that draws again meanwhile makes its own): no allocation a call.
    thread_local std::vector<std::uint8_t> spare;
    std::vector<std::uint8_t> fourth = std::move(spare);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    spare.clear();
    struct GiveBack {
        std::vector<std::uint8_t>& from;
        ~GiveBack() {
            // Runs on leaving the function. The larger of the two buffers is kept for the next
            // call, but none above 16 MiB, so one huge drawing does not hold its memory for good.
            if (from.capacity() > spare.capacity() && from.capacity() <= (std::size_t{1} << 24)) spare = std::move(from);
        }
    } giveBack{fourth};
    const bool opaque = !target_->PerPixelAlpha() && !dev.IsEmpty();
    if (opaque) {
        fourth.resize(static_cast<std::size_t>(dev.Width()) * dev.Height());
        std::uint8_t* out = fourth.data();
        for (int y = dev.top; y < dev.bottom; ++y) {
            std::uint32_t* row = target_->Row(y);
            for (int x = dev.left; x < dev.right; ++x) {
                *out++ = static_cast<std::uint8_t>(row[x] >> 24);
                row[x] &= 0x00FFFFFFu;
            }
        }
        // The fourth bytes were cleared behind Cairo's back, so it has to be told before it draws.
        target_->MarkDirty();
    }
    cairo_t* cr = cairo_create(target_->Surface());
    if (clip_) {
        // All rectangles go into one path, and a single clip then admits their union. Clipping to
        // them one after another would leave only what they have in common.
        for (const Rect& rc : clip_->Rects()) cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
        cairo_clip(cr);
    }
    if (!dev.IsEmpty()) {
        // Fourth bytes were saved for this box alone. Drawing beyond it would leave Cairo's
        // coverage values in pixels that the loop below does not restore.
        cairo_rectangle(cr, dev.left, dev.top, dev.Width(), dev.Height());
        cairo_clip(cr);
    }
    // The shift comes after the clips, which are in device coordinates; the callback then draws in
    // logical ones.
    cairo_translate(cr, origin_.x, origin_.y);
    if (!dev.IsEmpty()) draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target_->Surface());
    if (opaque) {
        // Suppose a pixel's byte was 0x40 and Cairo left a coverage of 0x80: with MarkPainted it
        // becomes 0xFF, otherwise 0x40 returns. A pixel the drawing did not reach gets 0x40 back
        // either way.
        const bool mark = fourthByte == FourthByte::MarkPainted;
        std::size_t i = 0;
        for (int y = dev.top; y < dev.bottom; ++y) {
            std::uint32_t* row = target_->Row(y);
            for (int x = dev.left; x < dev.right; ++x, ++i) {
                const bool painted = (row[x] >> 24) != 0;
                const std::uint32_t keep = (mark && painted) ? 0xFFu : fourth[i];
                row[x] = (row[x] & 0x00FFFFFFu) | (keep << 24);
            }
        }
        target_->MarkDirty();
    }
    // Storing waits until the fourth bytes are final, so a later paste gives the same pixels as
    // drawing would.
    if (!what.empty()) cairo_memo::Keep(*target_, dev, what, std::move(before));
    return true;
}

}  // namespace vyx::platform::draw
