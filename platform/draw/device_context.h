#pragma once
// A GDI device context over a Dib: the pixel rules of GDI (no antialiasing,
// right and bottom edges outside, LineTo leaving out its end point) with
// text through Pango.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/draw/brush.h"
#include "platform/draw/color.h"
#include "platform/draw/dib.h"
#include "platform/draw/font.h"
#include "platform/draw/geometry.h"
#include "platform/draw/pen.h"
#include "platform/draw/region.h"

namespace vyx::platform::draw {

namespace bk_mode {
constexpr int Transparent = 1, Opaque = 2;
}
namespace rop2 {
constexpr int Black = 1, NotMergePen = 2, MaskNotPen = 3, NotCopyPen = 4, MaskPenNot = 5, Not = 6,
              XorPen = 7, NotMaskPen = 8, MaskPen = 9, NotXorPen = 10, Nop = 11, MergeNotPen = 12,
              CopyPen = 13, MergePenNot = 14, MergePen = 15, White = 16;
}
// Ternary raster operations.
namespace rop {
constexpr std::uint32_t SrcCopy = 0x00CC0020, SrcPaint = 0x00EE0086, SrcAnd = 0x008800C6,
                        SrcInvert = 0x00660046, SrcErase = 0x00440328, NotSrcCopy = 0x00330008,
                        NotSrcErase = 0x001100A6, MergeCopy = 0x00C000CA, MergePaint = 0x00BB0226,
                        PatCopy = 0x00F00021, PatPaint = 0x00FB0A09, PatInvert = 0x005A0049,
                        DstInvert = 0x00550009, Blackness = 0x00000042, Whiteness = 0x00FF0062;
}
namespace stretch_mode {
constexpr int BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3, Halftone = 4;
}
// DrawText format flags.
namespace dt {
constexpr unsigned Top = 0x0, Left = 0x0, Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8,
                   WordBreak = 0x10, SingleLine = 0x20, ExpandTabs = 0x40, NoClip = 0x100,
                   CalcRect = 0x400, NoPrefix = 0x800, PathEllipsis = 0x4000, EndEllipsis = 0x8000,
                   ModifyString = 0x10000, RtlReading = 0x20000, WordEllipsis = 0x40000,
                   HidePrefix = 0x100000;
}
// DrawEdge.
namespace edge {
constexpr unsigned RaisedOuter = 0x1, SunkenOuter = 0x2, RaisedInner = 0x4, SunkenInner = 0x8;
constexpr unsigned Raised = 0x5, Sunken = 0xA, Etched = 0x6, Bump = 0x9;
constexpr unsigned Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8, Rect = 0xF, Diagonal = 0x10,
                   Middle = 0x800, Soft = 0x1000, Adjust = 0x2000, Flat = 0x4000, Mono = 0x8000;
}
// SetTextAlign.
namespace text_align {
constexpr unsigned Top = 0, Left = 0, UpdateCp = 1, Right = 2, Center = 6, Bottom = 8, Baseline = 24;
}

// AlphaBlend's BLENDFUNCTION.
struct BlendFunction {
    std::uint8_t op = 0;          // AC_SRC_OVER
    std::uint8_t flags = 0;
    std::uint8_t sourceConstantAlpha = 255;
    std::uint8_t alphaFormat = 0;  // AC_SRC_ALPHA (1): per-pixel premultiplied alpha
};
constexpr std::uint8_t kAcSrcAlpha = 1;

// GradientFill vertices: colours in 16 bits per channel (0 .. 0xFF00).
struct TriVertex {
    int x = 0, y = 0;
    std::uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};
struct GradientRect {
    unsigned upperLeft = 0, lowerRight = 1;
};
struct GradientTriangle {
    unsigned v1 = 0, v2 = 1, v3 = 2;
};
namespace gradient_fill {
constexpr int RectH = 0, RectV = 1, Triangle = 2;
}

struct TextMetrics {
    int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0;
    int aveCharWidth = 0, maxCharWidth = 0;
};

class DeviceContext {
public:
    // A memory context; it holds no bitmap until one is selected.
    DeviceContext();
    explicit DeviceContext(DibPtr target);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    DeviceContext(DeviceContext&&) = default;
    DeviceContext& operator=(DeviceContext&&) = default;

    // A top-down opaque bitmap for this context (CreateCompatibleBitmap).
    static DibPtr CreateCompatibleBitmap(int width, int height);

    DibPtr SelectBitmap(DibPtr bitmap);  // returns the previous one
    const DibPtr& Bitmap() const { return target_; }
    int Width() const;
    int Height() const;

    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const Font& CurrentFont() const { return font_; }

    ColorRef SetTextColor(ColorRef c);
    ColorRef TextColor() const { return textColor_; }
    ColorRef SetBkColor(ColorRef c);
    ColorRef BkColor() const { return bkColor_; }
    int SetBkMode(int mode);
    int BkMode() const { return bkMode_; }
    int SetRop2(int mode);
    int Rop2() const { return rop2_; }
    int SetStretchBltMode(int mode);
    int StretchBltMode() const { return stretchMode_; }
    unsigned SetTextAlign(unsigned align);
    unsigned TextAlign() const { return textAlign_; }
    // Logical (0, 0) lands on this device point.
    Point SetViewportOrigin(Point origin);
    Point ViewportOrigin() const { return origin_; }
    int LogPixelsX() const { return 96; }
    int LogPixelsY() const { return 96; }

    // Clipping, in device coordinates as GDI keeps it. nullptr removes it.
    int SelectClipRegion(const Region* region);
    int IntersectClipRect(const Rect& r);  // logical coordinates
    int ExcludeClipRect(const Rect& r);
    const std::optional<Region>& ClipRegion() const { return clip_; }
    Rect ClipBox() const;  // logical coordinates

    // Pixels. GetPixel gives kInvalidColor outside the bitmap or clip.
    ColorRef SetPixel(int x, int y, ColorRef c);
    ColorRef GetPixel(int x, int y) const;

    // Lines with the selected pen and ROP2; LineTo leaves out its end point.
    Point MoveTo(int x, int y);
    Point CurrentPosition() const { return pos_; }
    bool LineTo(int x, int y);
    bool Polyline(std::span<const Point> points);

    // Shapes: outline with the pen, inside with the brush. With a null pen
    // the filled area is one pixel smaller to the right and bottom.
    bool Rectangle(int l, int t, int r, int b);
    bool RoundRect(int l, int t, int r, int b, int w, int h);
    bool Ellipse(int l, int t, int r, int b);
    bool Polygon(std::span<const Point> points, int fillMode = poly_fill::Alternate);

    bool FillRect(const Rect& r, const Brush& brush);
    bool FrameRect(const Rect& r, const Brush& brush);
    bool InvertRect(const Rect& r);
    bool FillRegion(const Region& region, const Brush& brush);   // logical coordinates
    bool FrameRegion(const Region& region, const Brush& brush, int w, int h);
    bool InvertRegion(const Region& region);
    bool PatBlt(int x, int y, int w, int h, std::uint32_t rop);
    bool DrawFocusRect(const Rect& r);  // dotted XOR frame
    bool DrawEdge(Rect& r, unsigned edgeType, unsigned flags);

    // Pixel transfers. A null source is allowed for raster operations that do
    // not read it. Sources outside their bitmap read as nothing (skipped).
    bool BitBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy, std::uint32_t rop);
    bool StretchBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop);
    bool AlphaBlend(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw, int sh,
                    BlendFunction blend);
    bool TransparentBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw, int sh,
                        ColorRef transparent);
    bool GradientFill(std::span<const TriVertex> vertices, std::span<const GradientRect> rects, int mode);
    bool GradientFill(std::span<const TriVertex> vertices, std::span<const GradientTriangle> triangles);
    // 32- or 24-bit rows described by info (positive height: bottom-up).
    // Returns the number of rows drawn, 0 on failure.
    int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                      const BitmapInfo& info, std::uint32_t rop);
    int SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, const void* bits, const BitmapInfo& info);

    // Text (UTF-8). TextOut honours text colour, background mode and align.
    bool TextOut(int x, int y, std::string_view text);
    // Returns the height of the text; with dt::CalcRect the rectangle's
    // right and bottom are set to the text's extent and nothing is drawn.
    int DrawText(std::string_view text, Rect& rect, unsigned format);
    // The text in `text` colour over its shadow offset by (ox, oy).
    int DrawShadowText(std::string_view text, const Rect& rect, unsigned format, ColorRef textColor,
                       ColorRef shadow, int ox, int oy);
    Size GetTextExtent(std::string_view text) const;
    // Unrounded advance width and line height in pixels (TextWidth/TextHeight).
    std::pair<double, double> MeasureText(std::string_view text) const;
    TextMetrics GetTextMetrics() const;

    // What Cairo drawing on an opaque surface does to the fourth byte.
    enum class FourthByte {
        Keep,         // GDI: left as it was
        MarkPainted,  // GDI+: 255 wherever the drawing reached
    };
    // Runs Cairo drawing clipped like this context, in logical coordinates.
    // `bounds` (logical) limits the drawing and the fourth-byte treatment.
    // `memo`, when given, says all that `draw` depends on but the pixels:
    // the same drawing over the same pixels is then not made again
    // (cairo_memo.h).
    bool WithCairo(const Rect& bounds, const std::function<void(cairo_t*)>& draw,
                   FourthByte fourthByte = FourthByte::Keep, std::string_view memo = {});
    // A dry run: while a recorder is set (nullptr ends it), WithCairo paints
    // nothing and widens *reach (device pixels) by the box it would have
    // been confined to, so a later real drawing touches no pixel outside it.
    void RecordCairoReach(Rect* reach) { reach_ = reach; }

    // Paints a set of pixels (device coordinates) in a colour with the ROP2
    // mode, clipped. Used by the primitives.
    void PaintRegion(const Region& deviceRegion, ColorRef color, int mode);
    void PaintRegionWithBrush(const Region& deviceRegion, const Brush& brush);
    // The clip as a region in device coordinates (the bitmap when none).
    Region EffectiveClip() const;

private:
    void PaintSpanColor(int y, int x0, int x1, std::uint32_t pixel, int mode);
    Region PenPixels(const std::vector<Point>& path, bool closed) const;

    DibPtr target_;
    Pen pen_;
    Brush brush_;
    Font font_;
    ColorRef textColor_ = 0;
    ColorRef bkColor_ = Rgb(255, 255, 255);
    int bkMode_ = bk_mode::Opaque;
    int rop2_ = rop2::CopyPen;
    int stretchMode_ = stretch_mode::BlackOnWhite;
    unsigned textAlign_ = 0;
    Point origin_;
    Point pos_;
    std::optional<Region> clip_;
    Rect* reach_ = nullptr;
};

}  // namespace vyx::platform::draw
