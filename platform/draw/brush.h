#pragma once
#include "platform/draw/color.h"
#include "platform/draw/dib.h"

namespace vyx::platform::draw {

enum class BrushStyle { Solid = 0, Null = 1, Hatched = 2, Pattern = 3 };

namespace hatch_style {
constexpr int Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4, DiagCross = 5;
}

// A GDI brush. A hatched brush paints its lines in color and leaves the
// rest to the background mode; a pattern brush tiles its bitmap from the
// surface origin.
struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = Rgb(255, 255, 255);
    int hatch = 0;
    DibPtr pattern;

    static Brush Solid(ColorRef c) { return Brush{BrushStyle::Solid, c, 0, nullptr}; }
    static Brush Null() { return Brush{BrushStyle::Null, 0, 0, nullptr}; }
    static Brush Hatched(int h, ColorRef c) { return Brush{BrushStyle::Hatched, c, h, nullptr}; }
    static Brush Pattern(DibPtr p) { return Brush{BrushStyle::Pattern, 0, 0, std::move(p)}; }
    static Brush SysColor(int index) { return Solid(GetSysColor(index)); }
    bool IsNull() const { return style == BrushStyle::Null || (style == BrushStyle::Pattern && !pattern); }
};

}  // namespace vyx::platform::draw
