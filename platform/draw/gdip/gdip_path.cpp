/*
 * Records vector paths as a list of move, line, curve and close steps and replays them into Cairo.
 * Two pieces of state, the open-figure flag and the current point, decide whether an added point
 * starts a figure or is joined to the last one by a line, so each method that adds points must
 * keep them up to date. Text is laid out by Pango, traced in a scratch context and copied into the
 * same list, with recent outlines kept per thread. Measuring, flattening and describing a path
 * read that list without changing it.
 */
#include "platform/draw/gdip/gdip_path.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/draw_switches.h"
#include "platform/draw/font.h"
#include "platform/draw/glyph_fonts.h"
#include "platform/draw/text_engine.h"

namespace vyx::platform::draw::gdip {
namespace {

// A scratch context for text outlines and flattening. It is unbounded: on a
// bounded surface the text renderer leaves out glyphs that lie outside it, so
// a text path far from the origin lost its glyphs.
cairo_t* Scratch() {
    cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(s);
    // The context holds its own reference, so the surface lives until the caller destroys the
    // context.
    cairo_surface_destroy(s);
    return cr;
}

}  // namespace

// The status pointer is optional, and when given it is set on each way out. The name must be
// installed before it is resolved, so an unknown one fails here and gets no substitute.
std::unique_ptr<FontFamily> FontFamily::FromName(std::string_view name, Status* status) {
    if (GdiPlusUnavailable()) {
        if (status) *status = Status::GdiplusNotInitialized;
        return nullptr;
    }
    if (!FontInstalled(name)) {
        if (status) *status = Status::FontFamilyNotFound;
        return nullptr;
    }
    auto f = std::make_unique<FontFamily>();
    f->name_ = std::string(name);
    f->family_ = ResolveFontFamily(name);
    if (status) *status = Status::Ok;
    return f;
}

StringFormat StringFormat::FromKeypad(int position) {
    StringFormat f;
    if (position < 1 || position > 9) return f;
    // Positions follow a numeric keypad, with 1 to 3 at the bottom and 7 to 9 at the top. Position
    // 6 gives column 2 and row 1, so Far across and Center down. The cast needs the enum to number
    // Near, Center and Far as 0, 1 and 2. Positions outside 1 to 9 keep the default format.
    const int col = (position - 1) % 3, row = (position - 1) / 3;
    f.alignment = static_cast<StringAlignment>(col);
    f.lineAlignment = row == 2 ? StringAlignment::Near : row == 1 ? StringAlignment::Center : StringAlignment::Far;
    return f;
}

// Records nothing itself: the cleared flag makes the next LineToPoint write a Move.
void GraphicsPath::StartFigure() { figureOpen_ = false; }

void GraphicsPath::CloseFigure() {
    // An empty path or one that has just been closed gets no further Close.
    if (!ops_.empty() && ops_.back().op != Op::Close) ops_.push_back(Item{Op::Close, {}});
    figureOpen_ = false;
}

// The first point of a figure becomes a Move, a repeat of the current point adds nothing, and any
// other point adds a Line. Thus AddLine(0, 0, 10, 0) followed by AddLine(10, 0, 10, 5) stores one
// Move and two Lines.
void GraphicsPath::LineToPoint(PointF p) {
    if (!figureOpen_) {
        ops_.push_back(Item{Op::Move, {p}});
        figureOpen_ = true;
    } else if (p.x != current_.x || p.y != current_.y) {
        ops_.push_back(Item{Op::Line, {p}});
    }
    current_ = p;
}

void GraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    LineToPoint(PointF{x1, y1});
    // The end point is stored even if it equals the start, unlike in LineToPoint, so a line of no
    // length still leaves a segment.
    ops_.push_back(Item{Op::Line, {PointF{x2, y2}}});
    current_ = PointF{x2, y2};
}

void GraphicsPath::AddLines(std::span<const PointF> pts) {
    for (const PointF& p : pts) LineToPoint(p);
}

void GraphicsPath::AddBezier(PointF p1, PointF p2, PointF p3, PointF p4) {
    LineToPoint(p1);
    ops_.push_back(Item{Op::Curve, {p2, p3, p4}});
    current_ = p4;
}

void GraphicsPath::AddArc(float x, float y, float w, float h, float startAngle, float sweepAngle) {
    if (w <= 0 || h <= 0) return;
    const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
    sweepAngle = std::clamp(sweepAngle, -360.0f, 360.0f);
    // Angles are geometric on the ellipse; turn them into parametric ones.
    auto param = [&](double deg) {
        const double a = deg * kPi / 180.0;
        // On an ellipse with rx = 2 and ry = 1, a geometric 45 degrees is a parametric 63.4. atan2
        // answers only within half a turn either way, so the next line puts back the whole turns:
        // 270 degrees comes out as -90 and is raised to 270 again.
        const double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
        return t + 2 * kPi * std::round((a - t) / (2 * kPi));
    };
    const double t0 = param(startAngle);
    double t1 = param(static_cast<double>(startAngle) + sweepAngle);
    // A full turn is set outright, so rounding in the angles can't leave the ends at the wrong
    // distance.
    if (sweepAngle >= 360.0f) t1 = t0 + 2 * kPi;
    if (sweepAngle <= -360.0f) t1 = t0 - 2 * kPi;
    // One curve covers at most a quarter turn: 90 degrees takes one, 100 takes two, 360 takes
    // four. The 1e-9 stops a rounding error just above a whole quarter from adding another curve.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(t1 - t0) / (kPi / 2) - 1e-9)));
    const double dt = (t1 - t0) / segments;
    // The usual handle length for a circular arc as a Bezier, about 0.552 for a quarter turn. It
    // takes the sign of dt, so arcs with a negative sweep need no separate case.
    const double k = 4.0 / 3.0 * std::tan(dt / 4);
    auto pt = [&](double t) { return PointF{static_cast<float>(cx + rx * std::cos(t)), static_cast<float>(cy + ry * std::sin(t))}; };
    // In an open figure this draws a line from the current point to the start of the arc.
    LineToPoint(pt(t0));
    for (int i = 0; i < segments; ++i) {
        const double a = t0 + i * dt, b = a + dt;
        const PointF p0 = pt(a), p3 = pt(b);
        const PointF c1{static_cast<float>(p0.x - k * rx * std::sin(a)), static_cast<float>(p0.y + k * ry * std::cos(a))};
        const PointF c2{static_cast<float>(p3.x + k * rx * std::sin(b)), static_cast<float>(p3.y - k * ry * std::cos(b))};
        ops_.push_back(Item{Op::Curve, {c1, c2, p3}});
        current_ = p3;
    }
}

void GraphicsPath::AddRectangle(const RectF& r) {
    StartFigure();
    const PointF pts[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    AddLines(pts);
    // The fourth side comes from the close, which also gives the last corner a join instead of two
    // caps.
    CloseFigure();
}

void GraphicsPath::AddEllipse(const RectF& r) {
    StartFigure();
    AddArc(r.x, r.y, r.width, r.height, 0, 360);
    CloseFigure();
}

void GraphicsPath::AddPolygon(std::span<const PointF> pts) {
    // Returns before StartFigure, so a figure in progress stays open.
    if (pts.size() < 2) return;
    StartFigure();
    AddLines(pts);
    CloseFigure();
}

void GraphicsPath::AddRoundRect(const RectF& r, float tl, float tr, float bl, float br) {
    const float x1 = r.x, y1 = r.y, x2 = r.x + r.width, y2 = r.y + r.height;
    StartFigure();
    if (tl + tr + bl + br == 0) {
        AddRectangle(r);
        return;
    }
    // Edges and corners go round clockwise from the top left. In a 100 by 50 box at the origin
    // with tr = 10, the top edge ends at x = 90 and the arc runs from there to (100, 10), where
    // the right edge starts. A corner of radius 0 has no arc; its two edges meet in the point.
    AddLine(x1 + tl, y1, x2 - tr, y1);
    if (tr > 0) AddArc(x2 - 2 * tr, y1, 2 * tr, 2 * tr, 270, 90);
    AddLine(x2, y1 + tr, x2, y2 - br);
    if (br > 0) AddArc(x2 - 2 * br, y2 - 2 * br, 2 * br, 2 * br, 0, 90);
    AddLine(x2 - br, y2, x1 + bl, y2);
    if (bl > 0) AddArc(x1, y2 - 2 * bl, 2 * bl, 2 * bl, 90, 90);
    AddLine(x1, y2 - bl, x1, y1 + tl);
    if (tl > 0) AddArc(x1, y1, 2 * tl, 2 * tl, 180, 90);
    CloseFigure();
}

namespace {

// The outline of one text laid out in one box: a control paints the same
// caption in the same place for each of its states and every step of a fade,
// and laying it out and tracing its glyphs again cost more than filling it.
struct OutlineKey {
    // Equality compares each field, so whatever TraceOutline comes to depend on must be added
    // here, or a text would get another one's outline.
    std::string text, family;
    int style = 0;
    float emSize = 0;
    float x = 0, y = 0, width = 0, height = 0;
    StringAlignment alignment{}, lineAlignment{};
    bool operator==(const OutlineKey&) const = default;
};

std::vector<cairo_path_data_t> TraceOutline(const OutlineKey& k, const FontFamily& family) {
    PangoLayout* layout = text::MakeLayout(family.Family(), k.emSize, (k.style & font_style::Bold) ? 700 : 400,
                                           k.style & font_style::Italic, k.style & font_style::Underline,
                                           k.style & font_style::Strikeout, true, k.text);
    // Without a usable width the text isn't wrapped or aligned across and starts at x. The upper
    // limit also keeps the product with PANGO_SCALE (1024) within an int.
    const bool bounded = k.width > 0 && k.width < 1e6f;
    if (bounded) {
        pango_layout_set_width(layout, static_cast<int>(k.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, k.alignment == StringAlignment::Center ? PANGO_ALIGN_CENTER
                                           : k.alignment == StringAlignment::Far  ? PANGO_ALIGN_RIGHT
                                                                                  : PANGO_ALIGN_LEFT);
    }
    PangoRectangle logical;
    // The logical height counts whole lines rather than ink, so captions with and without
    // descenders sit at the same height. In a box 40 high, a text of 16 moves down 12 for Center
    // and 24 for Far. A text taller than the box gets a negative offset and sticks out.
    pango_layout_get_extents(layout, nullptr, &logical);
    const double textH = logical.height / double(PANGO_SCALE);
    double y = k.y;
    if (k.height > 0) {
        if (k.lineAlignment == StringAlignment::Center)
            y += (k.height - textH) / 2;
        else if (k.lineAlignment == StringAlignment::Far)
            y += k.height - textH;
    }
    cairo_t* cr = Scratch();
    // Pango puts the layout's top left corner at the current point.
    cairo_move_to(cr, k.x, y);
    pango_cairo_layout_path(cr, layout);
    cairo_path_t* path = cairo_copy_path(cr);
    // Copied so that Cairo's path can be freed; a path without data gives an empty outline.
    std::vector<cairo_path_data_t> data(path->data, path->data + std::max(0, path->num_data));
    cairo_path_destroy(path);
    cairo_destroy(cr);
    g_object_unref(layout);
    return data;
}

// The last outlines traced on this thread, the latest first.
const std::vector<cairo_path_data_t>& Outline(OutlineKey key, const FontFamily& family) {
    constexpr std::size_t kKept = 16;
    // The list is per thread and needs no lock. The returned reference holds only until the next
    // call on the same thread, which may move or drop entries.
    thread_local std::vector<std::pair<OutlineKey, std::vector<cairo_path_data_t>>> kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e.first == key; });
    if (it == kept.end()) {
        if (kept.size() >= kKept) kept.pop_back();
        // Traced before the key is moved into the list, since the trace reads it.
        std::vector<cairo_path_data_t> data = TraceOutline(key, family);
        kept.emplace(kept.begin(), std::move(key), std::move(data));
    } else if (it != kept.begin()) {
        // Brings the match to the front and shifts the entries before it back by one, so the last
        // entry is always the one unused for longest.
        std::rotate(kept.begin(), it, it + 1);
    }
    return kept.front().second;
}

}  // namespace

Status GraphicsPath::AddString(std::string_view textIn, const FontFamily& family, int style, float emSize,
                               const RectF& layoutRect, const StringFormat& format) {
    // Written as a negation so that NaN is refused too.
    if (!(emSize > 0) || emSize > 1e5f) return Status::InvalidParameter;
    OutlineKey key{MapGlyphText(family.Name(), textIn), std::string(family.Name()), style, emSize,
                   layoutRect.x, layoutRect.y, layoutRect.width, layoutRect.height, format.alignment,
                   format.lineAlignment};
    const std::vector<cairo_path_data_t>& data = Outline(std::move(key), family);
    StartFigure();
    const int n = static_cast<int>(data.size());
    // A header's length counts itself and its points: 2 for a move or line, 4 for a curve, 1 for a
    // close. The points therefore start at d[1].
    for (int i = 0; i < n; i += data[static_cast<std::size_t>(i)].header.length) {
        const cairo_path_data_t* d = &data[static_cast<std::size_t>(i)];
        auto p = [&](int k) { return PointF{static_cast<float>(d[k].point.x), static_cast<float>(d[k].point.y)}; };
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                // Without this, LineToPoint would join the new contour to the previous one with a
                // line.
                figureOpen_ = false;
                LineToPoint(p(1));
                break;
            case CAIRO_PATH_LINE_TO: LineToPoint(p(1)); break;
            case CAIRO_PATH_CURVE_TO:
                ops_.push_back(Item{Op::Curve, {p(1), p(2), p(3)}});
                current_ = p(3);
                break;
            case CAIRO_PATH_CLOSE_PATH: CloseFigure(); break;
        }
    }
    // Keeps whatever is added next from being joined to the last glyph.
    StartFigure();
    return Status::Ok;
}

void GraphicsPath::Reset() {
    ops_.clear();
    // The old current point may stay, as the next point starts with a Move. The fill mode is kept
    // as well.
    figureOpen_ = false;
}

int GraphicsPath::PointCount() const {
    int n = 0;
    // A rectangle counts 4 points and an ellipse 13, its Move and four curves of three.
    for (const Item& it : ops_) n += it.op == Op::Curve ? 3 : it.op == Op::Close ? 0 : 1;
    return n;
}

void GraphicsPath::Apply(cairo_t* cr) const {
    cairo_new_path(cr);
    for (const Item& it : ops_) {
        switch (it.op) {
            case Op::Move: cairo_move_to(cr, it.p[0].x, it.p[0].y); break;
            case Op::Line: cairo_line_to(cr, it.p[0].x, it.p[0].y); break;
            case Op::Curve: cairo_curve_to(cr, it.p[0].x, it.p[0].y, it.p[1].x, it.p[1].y, it.p[2].x, it.p[2].y); break;
            case Op::Close: cairo_close_path(cr); break;
        }
    }
}

void GraphicsPath::Describe(std::string& out) const {
    out.append(reinterpret_cast<const char*>(&fillMode_), sizeof fillMode_);
    // The steps are copied as raw bytes, so Item must stay a plain value without pointers for
    // equal paths to give equal bytes.
    out.append(reinterpret_cast<const char*>(ops_.data()), ops_.size() * sizeof(Item));
}

std::vector<std::vector<PointF>> GraphicsPath::Flatten() const {
    std::vector<std::vector<PointF>> out;
    cairo_t* cr = Scratch();
    // The tolerance must be set before the flat copy is taken, because the curves are split there.
    cairo_set_tolerance(cr, 0.25);
    Apply(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        if (d->header.type == CAIRO_PATH_MOVE_TO) out.emplace_back();
        if (d->header.type == CAIRO_PATH_MOVE_TO || d->header.type == CAIRO_PATH_LINE_TO) {
            if (out.empty()) out.emplace_back();
            out.back().push_back(PointF{static_cast<float>(d[1].point.x), static_cast<float>(d[1].point.y)});
        }
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    // Cairo follows a close with a move back to the figure's start, which leaves a figure of one
    // point; those are removed here. The closing itself isn't recorded in the result.
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto& f) { return f.size() < 2; }), out.end());
    return out;
}

// A Bezier curve stays within the hull of its control points, so this box may be too large but
// never too small. A path without points gives no value, while a single point gives a box of zero
// size.
std::optional<RectF> GraphicsPath::PointBox() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Item& it : ops_) {
        const int n = it.op == Op::Curve ? 3 : it.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            const PointF& p = it.p[i];
            x0 = any ? std::min(x0, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            x1 = any ? std::max(x1, p.x) : p.x;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return RectF{x0, y0, x1 - x0, y1 - y0};
}

RectF GraphicsPath::GetBounds() const {
    // Follows the curves themselves, so it is tighter than PointBox but costs a flattening. For
    // the curve (0, 0), (0, 10), (10, 10), (10, 0) the height is about 7.5, against 10 there. An
    // empty path gives a rectangle of zeros.
    const auto figs = Flatten();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& f : figs)
        for (const PointF& p : f) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    return RectF{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vyx::platform::draw::gdip
