/*
 * Holds the settings of solid, gradient and texture brushes and turns them into Cairo patterns on
 * request. The factory functions only fill in fields; no Cairo object exists until MakePattern is
 * called. Linear gradients given by rectangle or angle are reduced to two end points first. Path
 * gradients have no matching simple Cairo pattern here, so they are painted pixel by pixel into an
 * image that becomes the pattern. Describe writes the same fields as bytes, so that equal settings
 * can be recognised.
 */
#include "platform/draw/gdip/gdip_brush.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/gdip/gdip_bitmap.h"

namespace vyx::platform::draw::gdip {
namespace {

// Cairo takes straight colour from 0 to 1 and premultiplies itself, so the channels are not scaled
// by alpha here.
void AddStop(cairo_pattern_t* p, double offset, Argb c) {
    cairo_pattern_add_color_stop_rgba(p, offset, ArgbRed(c) / 255.0, ArgbGreen(c) / 255.0, ArgbBlue(c) / 255.0, ArgbAlpha(c) / 255.0);
}

cairo_extend_t Extend(WrapMode w) {
    switch (w) {
        case WrapMode::Tile: return CAIRO_EXTEND_REPEAT;
        case WrapMode::Clamp: return CAIRO_EXTEND_PAD;
        // The remaining wrap modes all mirror in both directions, as Cairo has no mirroring along
        // one axis.
        default: return CAIRO_EXTEND_REFLECT;
    }
}

// End points of a gradient across a rectangle at an angle: from the corner
// lowest along the direction to the highest.
void AnglePoints(const RectF& r, double angleDeg, PointF& p1, PointF& p2) {
    const double a = angleDeg * 3.14159265358979323846 / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    const PointF corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    double lo = 1e300, hi = -1e300;
    for (const PointF& c : corners) {
        const double v = c.x * dx + c.y * dy;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The line runs through the rectangle's centre, and the corner projections set its length. For
    // 100 x 50 at the origin and 0 degrees, lo is 0, hi 100 and mid 50, which gives (0, 25) and
    // (100, 25).
    const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0, mid = cx * dx + cy * dy;
    p1 = PointF{static_cast<float>(cx + (lo - mid) * dx), static_cast<float>(cy + (lo - mid) * dy)};
    p2 = PointF{static_cast<float>(cx + (hi - mid) * dx), static_cast<float>(cy + (hi - mid) * dy)};
}

// Mixes straight channels and premultiplies last, as the ARGB32 image needs. Halfway from
// 0xFFFFFFFF to 0x00FFFFFF, alpha rounds to 128 and white becomes 0x80808080. Expects t from 0 to
// 1; beyond that a channel could leave its byte.
std::uint32_t Lerp(Argb a, Argb b, double t) {
    auto ch = [t](int x, int y) { return static_cast<std::uint32_t>(std::lround(x + (y - x) * t)); };
    const std::uint32_t al = ch(ArgbAlpha(a), ArgbAlpha(b));
    auto pm = [al](std::uint32_t c) { return (c * al + 127) / 255; };
    return (al << 24) | (pm(ch(ArgbRed(a), ArgbRed(b))) << 16) | (pm(ch(ArgbGreen(a), ArgbGreen(b))) << 8) | pm(ch(ArgbBlue(a), ArgbBlue(b)));
}

}  // namespace

namespace {

// Copies the value's memory, so T must be a plain type without pointers to its content. The bytes
// follow this build's layout and are no storage format.
template <class T>
void AppendBytes(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

}  // namespace

bool Brush::Describe(std::string& out) const {
    // A texture's look depends on its image, which these bytes would not cover, so nothing is
    // appended and the caller gets false.
    if (kind_ == Kind::Texture) return false;
    AppendBytes(out, kind_);
    AppendBytes(out, c1_);
    AppendBytes(out, c2_);
    AppendBytes(out, p1_);
    AppendBytes(out, p2_);
    AppendBytes(out, wrap_);
    AppendBytes(out, bounds_);
    AppendBytes(out, center_);
    AppendBytes(out, focusX_);
    AppendBytes(out, focusY_);
    for (const auto& figure : outline_) {
        // The point count goes in first; without it, figures of 3 and 4 points could give the same
        // bytes as figures of 4 and 3.
        AppendBytes(out, figure.size());
        out.append(reinterpret_cast<const char*>(figure.data()), figure.size() * sizeof(PointF));
    }
    return true;
}

Brush Brush::Solid(Argb color) {
    Brush b;
    b.kind_ = Kind::Solid;
    b.c1_ = color;
    return b;
}

Brush Brush::LinearFromPoints(PointF p1, PointF p2, Argb c1, Argb c2, WrapMode wrap) {
    Brush b;
    b.kind_ = Kind::Linear;
    b.p1_ = p1;
    b.p2_ = p2;
    b.c1_ = c1;
    b.c2_ = c2;
    b.wrap_ = wrap;
    return b;
}

Brush Brush::LinearFromRect(const RectF& r, Argb c1, Argb c2, LinearGradientMode mode, WrapMode wrap) {
    switch (mode) {
        case LinearGradientMode::Horizontal: return LinearFromPoints({r.x, r.y}, {r.x + r.width, r.y}, c1, c2, wrap);
        case LinearGradientMode::Vertical: return LinearFromPoints({r.x, r.y}, {r.x, r.y + r.height}, c1, c2, wrap);
        case LinearGradientMode::ForwardDiagonal:
        case LinearGradientMode::BackwardDiagonal: {
            // Isolines parallel to the other diagonal.
            const double w = r.width, h = r.height, n = w * w + h * h;
            const bool fwd = mode == LinearGradientMode::ForwardDiagonal;
            const PointF start = fwd ? PointF{r.x, r.y} : PointF{r.x + r.width, r.y};
            const double dx = fwd ? h : -h, dy = w;
            // Ends the line where the far corner projects onto it, so that corner gets exactly c2.
            // For a forward diagonal on 100 x 50, n is 12500 and s is 0.8, so the end lies 40
            // right and 80 down from the start; the other two corners fall at the halfway colour.
            // A rectangle with no area gives s = 0 and both ends coincide.
            const double s = n > 0 ? 2 * w * h / n : 0;
            return LinearFromPoints(start, {static_cast<float>(start.x + dx * s), static_cast<float>(start.y + dy * s)}, c1, c2, wrap);
        }
    }
    return Solid(c1);
}

Brush Brush::LinearFromRectAngle(const RectF& r, Argb c1, Argb c2, float angle, WrapMode wrap) {
    PointF p1, p2;
    AnglePoints(r, angle, p1, p2);
    return LinearFromPoints(p1, p2, c1, c2, wrap);
}

// The outline is flattened to straight segments, which the ray test in MakePattern relies on. The
// centre is the middle of the bounds, not of the shape's area.
Brush Brush::PathGradient(const GraphicsPath& path, Argb center, Argb surround) {
    Brush b;
    b.kind_ = Kind::PathGradient;
    b.outline_ = path.Flatten();
    b.bounds_ = path.GetBounds();
    b.center_ = PointF{b.bounds_.x + b.bounds_.width / 2, b.bounds_.y + b.bounds_.height / 2};
    b.c1_ = center;
    b.c2_ = surround;
    b.wrap_ = WrapMode::Clamp;
    return b;
}

// The image is shared, not copied, so later changes to its pixels show in the brush.
Brush Brush::Texture(std::shared_ptr<Bitmap> image, WrapMode wrap) {
    Brush b;
    b.kind_ = Kind::Texture;
    b.texture_ = std::move(image);
    b.wrap_ = wrap;
    return b;
}

// The caller owns the returned pattern and has to destroy it. Null comes back for a texture
// without an image, and for a path gradient with no outline, an oversized area or a failed
// surface.
cairo_pattern_t* Brush::MakePattern(cairo_t*) const {
    switch (kind_) {
        case Kind::Solid:
            return cairo_pattern_create_rgba(ArgbRed(c1_) / 255.0, ArgbGreen(c1_) / 255.0, ArgbBlue(c1_) / 255.0, ArgbAlpha(c1_) / 255.0);
        case Kind::Linear: {
            cairo_pattern_t* p = cairo_pattern_create_linear(p1_.x, p1_.y, p2_.x, p2_.y);
            AddStop(p, 0, c1_);
            AddStop(p, 1, c2_);
            cairo_pattern_set_extend(p, Extend(wrap_));
            return p;
        }
        case Kind::Texture: {
            if (!texture_) return nullptr;
            cairo_pattern_t* p = cairo_pattern_create_for_surface(texture_->Surface());
            cairo_pattern_set_extend(p, Extend(wrap_));
            return p;
        }
        case Kind::PathGradient: break;
    }
    // Path gradient: each pixel's colour runs from the centre colour at the
    // centre point to the surround colour where its ray meets the outline.
    const int x0 = static_cast<int>(std::floor(bounds_.x)), y0 = static_cast<int>(std::floor(bounds_.y));
    // Rounds outwards and adds one pixel: bounds from 0.5 to 10.5 start at 0 and give 12 columns.
    const int w = static_cast<int>(std::ceil(bounds_.x + bounds_.width)) - x0 + 1;
    const int h = static_cast<int>(std::ceil(bounds_.y + bounds_.height)) - y0 + 1;
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 16LL * 1024 * 1024 || outline_.empty()) return nullptr;
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    for (int j = 0; j < h; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(j) * stride);
        for (int i = 0; i < w; ++i) {
            // Measured from the middle of the pixel, relative to the gradient's centre.
            const double px = x0 + i + 0.5 - center_.x, py = y0 + j + 0.5 - center_.y;
            const double dist = std::hypot(px, py);
            double t = 0;
            // At the centre itself there is no direction to follow; t stays 0 and the pixel gets
            // the centre colour.
            if (dist > 1e-9) {
                const double ux = px / dist, uy = py / dist;
                double best = -1, far = -1;
                for (const auto& fig : outline_)
                    for (std::size_t k = 0; k < fig.size(); ++k) {
                        // The last point joins the first, so an open figure is treated as closed.
                        const PointF a = fig[k], b = fig[(k + 1) % fig.size()];
                        const double ax = a.x - center_.x, ay = a.y - center_.y, ex = b.x - a.x, ey = b.y - a.y;
                        // The cross product of ray and edge. Near zero they are parallel, and the
                        // divisions below would blow up.
                        const double den = ux * ey - uy * ex;
                        if (std::abs(den) < 1e-12) continue;
                        const double s = (ax * ey - ay * ex) / den;       // along the ray
                        const double q = (ax * uy - ay * ux) / den;       // along the edge
                        // The small tolerance keeps a ray through a corner from slipping between
                        // two edges. Hits behind the centre are dropped.
                        if (q < -1e-9 || q > 1 + 1e-9 || s <= 0) continue;
                        far = std::max(far, s);
                        // Keeps the nearest hit at or beyond the pixel, which matters for concave
                        // outlines where one ray crosses several edges.
                        if (s >= dist - 1e-6 && (best < 0 || s < best)) best = s;
                    }
                // With no hit beyond it, the pixel is outside along this ray; the farthest hit
                // then makes the ratio 1 or more, and t is capped at the surround colour. Inside,
                // a pixel 25 from the centre with the edge at 50 gets 0.5.
                const double edge = best > 0 ? best : far;
                t = edge > 0 ? std::min(1.0, dist / edge) : 1.0;
                const double f = std::hypot(focusX_ * ux, focusY_ * uy);
                // Pixels within the focus share f keep the centre colour, and the rest of the way
                // is stretched to the full blend: f = 0.2 and t = 0.6 give 0.4 / 0.8 = 0.5.
                if (f > 0) t = f >= 1 ? 0 : std::max(0.0, (t - f) / (1 - f));
            }
            row[i] = Lerp(c1_, c2_, t);
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(img);
    // The pattern holds its own reference, so this gives up only the local one.
    cairo_surface_destroy(img);
    cairo_matrix_t m;
    // A pattern matrix maps drawing coordinates to image coordinates, hence the minus signs: with
    // x0 = 10, drawing at 10 reads column 0.
    cairo_matrix_init_translate(&m, -x0, -y0);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return p;
}

}  // namespace vyx::platform::draw::gdip
