#pragma once
// GraphicsPath: figures of lines, arcs and Béziers, and text as outlines.
#include <cairo.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/gdip/gdip_types.h"

namespace vyx::platform::draw::gdip {

class FontFamily {
public:
    // Status FontFamilyNotFound for a face that is not installed.
    static std::unique_ptr<FontFamily> FromName(std::string_view name, Status* status = nullptr);
    const std::string& Name() const { return name_; }
    const std::string& Family() const { return family_; }

private:
    std::string name_;
    std::string family_;
};

struct StringFormat {
    StringAlignment alignment = StringAlignment::Near;
    StringAlignment lineAlignment = StringAlignment::Near;
    int flags = 0;
    // The keypad layout of the painters: 7 8 9 top, 4 5 6 middle, 1 2 3
    // bottom; any other value left and top.
    static StringFormat FromKeypad(int position);
};

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillMode::Alternate) : fillMode_(mode) {}

    FillMode GetFillMode() const { return fillMode_; }
    void SetFillMode(FillMode m) { fillMode_ = m; }

    void StartFigure();
    void CloseFigure();
    void AddLine(float x1, float y1, float x2, float y2);
    void AddLines(std::span<const PointF> points);
    // Angles in degrees clockwise from the positive x axis.
    void AddArc(float x, float y, float w, float h, float startAngle, float sweepAngle);
    void AddBezier(PointF p1, PointF p2, PointF p3, PointF p4);
    void AddRectangle(const RectF& r);
    void AddEllipse(const RectF& r);
    void AddPolygon(std::span<const PointF> points);
    // A rectangle whose corners are quarter circles of the four radii
    // (top-left, top-right, bottom-left, bottom-right), closed.
    void AddRoundRect(const RectF& r, float tl, float tr, float bl, float br);
    // Text outlines laid out in the box; emSize in pixels.
    Status AddString(std::string_view text, const FontFamily& family, int style, float emSize,
                     const RectF& layout, const StringFormat& format);
    void Reset();

    int PointCount() const;
    RectF GetBounds() const;
    // The box of the path's points, curves' control points included (it
    // holds the path); none for a path without points.
    std::optional<RectF> PointBox() const;
    bool IsEmpty() const { return ops_.empty(); }
    // Replays the path into a Cairo context (a new path there).
    void Apply(cairo_t* cr) const;
    // Appends the path's figures and fill mode, as bytes.
    void Describe(std::string& out) const;
    // The figures as flattened polygons (for hit tests and path gradients).
    std::vector<std::vector<PointF>> Flatten() const;

private:
    enum class Op { Move, Line, Curve, Close };
    struct Item {
        Op op;
        PointF p[3];
    };
    void LineToPoint(PointF p);
    std::vector<Item> ops_;
    FillMode fillMode_;
    bool figureOpen_ = false;
    PointF current_{};
};

}  // namespace vyx::platform::draw::gdip
