/*
 * Holds a pen as a plain value of style, width and colour. The null test looks at the style alone,
 * whatever the other two fields hold.
 */
#pragma once
#include "platform/draw/color.h"

namespace vyx::platform::draw {

namespace pen_style {
constexpr int Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5, InsideFrame = 6;
}

// A GDI pen. Width 0 draws as 1.
struct Pen {
    int style = pen_style::Solid;
    int width = 1;
    ColorRef color = 0;

    static Pen Solid(ColorRef c, int w = 1) { return Pen{pen_style::Solid, w, c}; }
    static Pen Null() { return Pen{pen_style::Null, 0, 0}; }
    bool IsNull() const { return style == pen_style::Null; }
};

}  // namespace vyx::platform::draw
