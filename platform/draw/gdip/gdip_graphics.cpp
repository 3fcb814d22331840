/*
 * Draws filled and stroked paths, images and text through Cairo onto either a device context or a
 * bitmap. Shapes and text become a GraphicsPath, which FillPath or DrawPath passes to Run as a
 * lambda; Run picks the target and sets transform, clip and antialiasing around it. The setters
 * only store state, which takes effect at the next drawing call. For a device context, Reach
 * bounds the pixels a path can touch and a memo string holds what the picture depends on, so both
 * must follow a change in how paths are drawn. Clear and DrawImage use Run without either.
 */
#include "platform/draw/gdip/gdip_graphics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/draw_switches.h"

namespace vyx::platform::draw::gdip {
namespace {

// Cairo's miter limit, which the pens leave as it is.
constexpr double kMiterLimit = 10.0;

// A width of zero or less becomes 1, and Reach makes the same substitution, so the two must agree.
// The miter limit is left alone because Reach counts on it being 10.
void SetPen(cairo_t* cr, const Pen& pen) {
    const double w = pen.width > 0 ? pen.width : 1.0;
    cairo_set_line_width(cr, w);
    cairo_set_source_rgba(cr, ArgbRed(pen.color) / 255.0, ArgbGreen(pen.color) / 255.0, ArgbBlue(pen.color) / 255.0,
                          ArgbAlpha(pen.color) / 255.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    std::vector<double> dash;
    switch (pen.dash) {
        case DashStyle::Dash: dash = {3, 1}; break;
        case DashStyle::Dot: dash = {1, 1}; break;
        case DashStyle::DashDot: dash = {3, 1, 1, 1}; break;
        case DashStyle::DashDotDot: dash = {3, 1, 1, 1, 1, 1}; break;
        default: break;
    }
    // The patterns count in pen widths, drawn and blank lengths in turn: Dash at width 2 becomes 6
    // on, 2 off. A solid pen passes a count of 0, which turns dashing off.
    for (double& d : dash) d *= w;
    cairo_set_dash(cr, dash.empty() ? nullptr : dash.data(), static_cast<int>(dash.size()), 0);
}

// Straight ARGB through a colour matrix (row vector times matrix).
std::uint32_t ApplyMatrix(std::uint32_t v, const ColorMatrix& m) {
    const float in[4] = {ArgbRed(v) / 255.0f, ArgbGreen(v) / 255.0f, ArgbBlue(v) / 255.0f, ArgbAlpha(v) / 255.0f};
    float out[4];
    for (int c = 0; c < 4; ++c) {
        // Row 4 is a constant added to the channel, as if the input had a fifth element of 1. With
        // red at 255, m[0][0] = 0.5, m[4][0] = 0.25 and the rest of column 0 zero, red comes out
        // as 0.75 and packs to 191.
        float s = m.m[4][c];
        for (int r = 0; r < 4; ++r) s += in[r] * m.m[r][c];
        // A value outside 0 to 1 would spill into the neighbouring channel when the bytes are
        // packed.
        out[c] = std::clamp(s, 0.0f, 1.0f);
    }
    auto b = [](float f) { return static_cast<std::uint32_t>(std::lround(f * 255.0f)); };
    return (b(out[3]) << 24) | (b(out[0]) << 16) | (b(out[1]) << 8) | b(out[2]);
}

}  // namespace

std::unique_ptr<Graphics> Graphics::FromDC(DeviceContext& dc) {
    if (GdiPlusUnavailable() || !dc.Bitmap()) return nullptr;
    std::unique_ptr<Graphics> g(new Graphics());
    // Only the address is kept, so the device context must outlive this object, as must the bitmap
    // in FromImage.
    g->dc_ = &dc;
    return g;
}

std::unique_ptr<Graphics> Graphics::FromImage(Bitmap& bitmap) {
    if (GdiPlusUnavailable() || !bitmap.Surface()) return nullptr;
    std::unique_ptr<Graphics> g(new Graphics());
    g->bitmap_ = &bitmap;
    return g;
}

Graphics::~Graphics() = default;

// A new step is applied to points before the steps already stored. After TranslateTransform(10, 0)
// and ScaleTransform(2, 2), the point (1, 1) is scaled to (2, 2) and then moved to (12, 2).
void Graphics::TranslateTransform(float dx, float dy) { cairo_matrix_translate(&transform_, dx, dy); }
void Graphics::RotateTransform(float degrees) { cairo_matrix_rotate(&transform_, degrees * kPi / 180.0); }
void Graphics::ScaleTransform(float sx, float sy) { cairo_matrix_scale(&transform_, sx, sy); }
void Graphics::ResetTransform() { cairo_matrix_init_identity(&transform_); }
// The rectangle stays in logical units; Run passes it through the transform in force when
// something is drawn, not the one in force here.
void Graphics::SetClipRect(const RectF& r) {
    hasClip_ = true;
    clip_ = r;
}
void Graphics::ResetClip() { hasClip_ = false; }

void Graphics::ApplyAntialias(cairo_t* cr) const {
    const bool aa = smoothing_ == SmoothingMode::AntiAlias || smoothing_ == SmoothingMode::HighQuality;
    cairo_set_antialias(cr, aa ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

std::optional<Rect> Graphics::Reach(const GraphicsPath& path, const Pen* pen) const {
    // No value means the area is unknown and Run takes the whole clip box, while an empty Rect
    // means that no pixel is touched.
    if (!dc_) return std::nullopt;
    // A path reaches no further than its points (curves' control points
    // included): that box needs no tessellation of the path, which for a
    // caption's glyph outlines cost as much as the drawing itself, nor a
    // scratch context to replay the path into.
    const std::optional<RectF> points = path.PointBox();
    if (!points) return Rect{};  // nothing to fill or stroke
    double x1 = points->x, y1 = points->y, x2 = x1 + points->width, y2 = y1 + points->height;
    cairo_matrix_t m = transform_;
    if (pen) {
        // As DrawPath strokes: integer coordinates are pixel centres. A
        // stroke reaches no further from its path than half the pen's width
        // times the miter limit at a miter join (Cairo's default, 10), or
        // times the square root of two at a square cap's corner.
        cairo_matrix_translate(&m, 0.5, 0.5);
        const double half = (pen->width > 0 ? pen->width : 1.0) / 2;
        // A pen of width 2 gives e = 10. A line from (0, 0) to (10, 0) without a transform then
        // spans -9.5 to 20.5 across and -9.5 to 10.5 down, and the result is {-12, -12, 23, 13}.
        const double e = half * std::max(std::sqrt(2.0), kMiterLimit);
        x1 -= e, y1 -= e;
        x2 += e, y2 += e;
    }
    // Only fills can be flat here: a stroke's box has just grown by e on each side, so a
    // horizontal line keeps a height.
    if (x1 >= x2 || y1 >= y2) return Rect{};  // a fill of no area
    double left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    // Under a rotation any corner can become the outermost one, so all four are transformed.
    for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x1, y2}, std::pair{x2, y2}}) {
        cairo_matrix_transform_point(&m, &x, &y);
        left = first ? x : std::min(left, x);
        right = first ? x : std::max(right, x);
        top = first ? y : std::min(top, y);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return std::nullopt;
    // Room for the edge pixels that antialiasing touches.
    constexpr double kEdge = 2;
    constexpr double kLimit = 1 << 29;
    // Converting a double beyond int's range is undefined, so it is clamped first. At 2^29 either
    // way, the width of the box still fits an int.
    auto fit = [&](double v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    return Rect{fit(std::floor(left - kEdge)), fit(std::floor(top - kEdge)), fit(std::ceil(right + kEdge)),
                fit(std::ceil(bottom + kEdge))};
}

template <class F>
Status Graphics::Run(F&& f, const std::optional<Rect>& reach, std::string_view memo) {
    auto body = [&](cairo_t* cr) {
        cairo_save(cr);
        // The transform comes before the clip, since the clip rectangle is in logical units.
        // cairo_clip also clears the current path, so f doesn't inherit the rectangle.
        cairo_transform(cr, &transform_);
        if (hasClip_) {
            cairo_rectangle(cr, clip_.x, clip_.y, clip_.width, clip_.height);
            cairo_clip(cr);
        }
        ApplyAntialias(cr);
        f(cr);
        cairo_restore(cr);
    };
    if (dc_) {
        // The reach can only narrow the clip box. Reach and memo play no part for a bitmap, which
        // is drawn on directly.
        Rect box = dc_->ClipBox();
        if (reach) box = box.Intersect(*reach);
        // GDI+ on a device context leaves an opaque fourth byte where it draws.
        return dc_->WithCairo(box, body, DeviceContext::FourthByte::MarkPainted, memo) ? Status::Ok
                                                                                         : Status::GenericError;
    }
    if (!bitmap_) return Status::InvalidParameter;
    cairo_t* cr = cairo_create(bitmap_->Surface());
    body(cr);
    cairo_destroy(cr);
    return Status::Ok;
}

Status Graphics::Clear(Argb color) {
    return Run([&](cairo_t* cr) {
        // The clip set by Run survives this, so Clear fills only the clipped area. The SOURCE
        // operator replaces the pixels, alpha included; the default operator would leave them
        // unchanged under a transparent colour.
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ArgbRed(color) / 255.0, ArgbGreen(color) / 255.0, ArgbBlue(color) / 255.0, ArgbAlpha(color) / 255.0);
        cairo_paint(cr);
    });
}

void Graphics::DescribeState(std::string& out, char what) const {
    // The tag keeps a fill and a stroke of the same path apart. Any further state that fills or
    // strokes come to depend on must be added here, or differing drawings would share a memo.
    out += what;
    out.append(reinterpret_cast<const char*>(&transform_), sizeof transform_);
    out.append(reinterpret_cast<const char*>(&smoothing_), sizeof smoothing_);
    out += hasClip_ ? 'c' : 'n';
    if (hasClip_) out.append(reinterpret_cast<const char*>(&clip_), sizeof clip_);
}

Status Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
    cairo_pattern_t* pattern = brush.MakePattern(nullptr);
    if (!pattern) return Status::InvalidParameter;
    // A fill on a device context is remembered with all it depends on.
    std::string memo;
    if (dc_) {
        DescribeState(memo, 'F');
        // A texture's picture can change under the same brush, so the half-built memo is dropped
        // and the fill isn't remembered.
        if (brush.Describe(memo)) path.Describe(memo);
        else memo.clear();
    }
    auto shape = [&](cairo_t* cr) {
        path.Apply(cr);
        cairo_set_fill_rule(cr, path.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    };
    const Status s = Run(
        [&](cairo_t* cr) {
            shape(cr);
            // Cairo ties a pattern to the transform in force at this call, so a gradient moves and
            // turns with the shape.
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
        },
        Reach(path, nullptr), memo);
    cairo_pattern_destroy(pattern);
    return s;
}

Status Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    std::string memo;
    if (dc_) {
        DescribeState(memo, 'S');
        memo.append(reinterpret_cast<const char*>(&pen), sizeof pen);
        path.Describe(memo);
    }
    auto shape = [&](cairo_t* cr) {
        // Integer coordinates are pixel centres for strokes.
        cairo_translate(cr, 0.5, 0.5);
        // Cairo transforms points as they are added, so the half-unit shift has to come first.
        // With it, a line of width 1 at y = 3 covers 3 to 4, one row of pixels, instead of half of
        // two rows.
        path.Apply(cr);
        SetPen(cr, pen);
    };
    return Run(
        [&](cairo_t* cr) {
            shape(cr);
            cairo_stroke(cr);
        },
        Reach(path, &pen), memo);
}

// The rectangle and the ellipse are drawn as the paths they make.
static GraphicsPath RectanglePath(const RectF& r) {
    GraphicsPath p;
    p.AddRectangle(r);
    return p;
}

static GraphicsPath EllipsePath(const RectF& r) {
    GraphicsPath p;
    p.AddEllipse(r);
    return p;
}

Status Graphics::FillRectangle(const Brush& brush, const RectF& r) { return FillPath(brush, RectanglePath(r)); }

Status Graphics::DrawRectangle(const Pen& pen, const RectF& r) { return DrawPath(pen, RectanglePath(r)); }

Status Graphics::FillEllipse(const Brush& brush, const RectF& r) { return FillPath(brush, EllipsePath(r)); }

Status Graphics::DrawEllipse(const Pen& pen, const RectF& r) { return DrawPath(pen, EllipsePath(r)); }

Status Graphics::DrawLine(const Pen& pen, PointF a, PointF b) {
    GraphicsPath p;
    p.AddLine(a.x, a.y, b.x, b.y);
    return DrawPath(pen, p);
}

Status Graphics::DrawImage(const Bitmap& image, const RectF& dest, const RectF& src, const ImageAttributes* attrs) {
    // A zero destination size would give a scale of 0, which Cairo can't invert. A negative one is
    // let through and mirrors the image.
    if (src.width <= 0 || src.height <= 0 || dest.width == 0 || dest.height == 0) return Status::InvalidParameter;
    cairo_surface_t* source = image.Surface();
    cairo_surface_t* adjusted = nullptr;
    if (attrs && (attrs->matrix || attrs->colorKey)) {
        const int w = image.Width(), h = image.Height();
        adjusted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(adjusted) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(adjusted);
            return Status::OutOfMemory;
        }
        unsigned char* data = cairo_image_surface_get_data(adjusted);
        const int stride = cairo_image_surface_get_stride(adjusted);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                std::uint32_t v = image.GetPixel(x, y);
                if (attrs->colorKey) {
                    const Argb lo = attrs->colorKey->first, hi = attrs->colorKey->second;
                    // The bounds are inclusive and all three colour channels must lie within them;
                    // alpha isn't tested. A match becomes 0 and skips the matrix, whose constant
                    // row could otherwise make it visible again.
                    if (ArgbRed(v) >= ArgbRed(lo) && ArgbRed(v) <= ArgbRed(hi) && ArgbGreen(v) >= ArgbGreen(lo) &&
                        ArgbGreen(v) <= ArgbGreen(hi) && ArgbBlue(v) >= ArgbBlue(lo) && ArgbBlue(v) <= ArgbBlue(hi))
                        v = 0;
                }
                if (attrs->matrix && v != 0) v = ApplyMatrix(v, *attrs->matrix);
                const std::uint32_t a = v >> 24;
                // Cairo's ARGB32 holds colour premultiplied by alpha, so the straight colour is
                // scaled down: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
                auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                row[x] = (a << 24) | (pm((v >> 16) & 0xFF) << 16) | (pm((v >> 8) & 0xFF) << 8) | pm(v & 0xFF);
            }
        }
        cairo_surface_mark_dirty(adjusted);
        source = adjusted;
    }
    const Status s = Run([&](cairo_t* cr) {
        // Maps source units to the destination. With src {10, 0, 20, 20} and dest {100, 50, 40,
        // 40} the scale is 2, and image point (15, 5) lands on (110, 60).
        cairo_translate(cr, dest.x, dest.y);
        cairo_scale(cr, dest.width / src.width, dest.height / src.height);
        cairo_translate(cr, -src.x, -src.y);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
        if (interpolation_ == InterpolationMode::NearestNeighbor) filter = CAIRO_FILTER_NEAREST;
        else if (interpolation_ == InterpolationMode::HighQualityBicubic || interpolation_ == InterpolationMode::HighQuality ||
                 interpolation_ == InterpolationMode::Bicubic)
            filter = CAIRO_FILTER_BEST;
        // Filter and extend belong to the pattern that cairo_set_source_surface has just made, so
        // they must be set after it. PAD repeats the edge pixels, so filtering doesn't blend the
        // image's border with transparency.
        cairo_pattern_set_filter(cairo_get_source(cr), filter);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(cr, src.x, src.y, src.width, src.height);
        cairo_fill(cr);
    });
    // Only the adjusted copy is released; the image's own surface isn't owned here.
    if (adjusted) cairo_surface_destroy(adjusted);
    return s;
}

Status Graphics::DrawImage(const Bitmap& image, float x, float y) {
    const float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    return DrawImage(image, RectF{x, y, w, h}, RectF{0, 0, w, h});
}

Status Graphics::DrawString(std::string_view text, const FontFamily& family, int style, float emSize, const RectF& layout,
                            const StringFormat& format, const Brush& brush) {
    // Winding keeps overlapping strokes of a glyph filled, where the even-odd rule could leave
    // holes.
    GraphicsPath p(FillMode::Winding);
    const Status s = p.AddString(text, family, style, emSize, layout, format);
    if (s != Status::Ok) return s;
    return FillPath(brush, p);
}

}  // namespace vyx::platform::draw::gdip
