#pragma once
// GDI+ pens and brushes: solid, linear gradient, path gradient, texture.
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/gdip/gdip_path.h"
#include "platform/draw/gdip/gdip_types.h"

namespace vyx::platform::draw::gdip {

class Bitmap;

struct Pen {
    Argb color = MakeArgb(255, 0, 0, 0);
    float width = 1.0f;
    DashStyle dash = DashStyle::Solid;
};

class Brush {
public:
    enum class Kind { Solid, Linear, PathGradient, Texture };

    static Brush Solid(Argb color);
    // Colour 1 at the rectangle's start, colour 2 at its end, in the mode's direction.
    static Brush LinearFromRect(const RectF& r, Argb c1, Argb c2, LinearGradientMode mode,
                                WrapMode wrap = WrapMode::Tile);
    // Angle in degrees clockwise from the x axis.
    static Brush LinearFromRectAngle(const RectF& r, Argb c1, Argb c2, float angle, WrapMode wrap = WrapMode::Tile);
    static Brush LinearFromPoints(PointF p1, PointF p2, Argb c1, Argb c2, WrapMode wrap = WrapMode::Tile);
    // Centre colour at the centre point (the path's bounds centre by
    // default), surround colour on the outline.
    static Brush PathGradient(const GraphicsPath& path, Argb center, Argb surround);
    static Brush Texture(std::shared_ptr<Bitmap> image, WrapMode wrap = WrapMode::Tile);

    Kind GetKind() const { return kind_; }
    void SetWrapMode(WrapMode w) { wrap_ = w; }
    void SetCenterPoint(PointF p) { center_ = p; }
    void SetCenterColor(Argb c) { c1_ = c; }
    void SetSurroundColor(Argb c) { c2_ = c; }
    void SetFocusScales(float sx, float sy) { focusX_ = sx; focusY_ = sy; }

    // A Cairo source for this brush (caller destroys it); nullptr if none.
    cairo_pattern_t* MakePattern(cairo_t* cr) const;
    // Appends all that the brush paints with, as bytes; false for a texture
    // (its picture may change while the brush stays).
    bool Describe(std::string& out) const;

private:
    Kind kind_ = Kind::Solid;
    Argb c1_ = 0, c2_ = 0;
    PointF p1_{}, p2_{};
    WrapMode wrap_ = WrapMode::Tile;
    std::vector<std::vector<PointF>> outline_;
    RectF bounds_{};
    PointF center_{};
    float focusX_ = 0, focusY_ = 0;
    std::shared_ptr<Bitmap> texture_;
};

}  // namespace vyx::platform::draw::gdip
