/*
 * Checks the device context pixel by pixel against GDI's drawing rules: which edges and end points
 * are left out, how pens, brushes, raster operations, clipping and the viewport origin combine,
 * and which system colours are used. A test draws on a small canvas and then reads single pixels
 * or counts a colour, so an exact count also proves that nothing was painted elsewhere. Further
 * tests cover the bitmap storage itself, its row order and memory, and coordinates so large that
 * careless arithmetic would overflow or run for a very long time.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/draw/device_context.h"
#include "draw_test_util.h"

namespace vyx::platform::draw {
namespace {

using namespace test;  // the canvas and its colours

TEST(DeviceContextTest, StartsWithGdiDefaults) {
    Canvas c;
    EXPECT_EQ(c.dc.CurrentPen().color, kBlack);
    EXPECT_EQ(c.dc.CurrentPen().style, pen_style::Solid);
    EXPECT_EQ(c.dc.CurrentBrush().color, kWhite);
    EXPECT_EQ(c.dc.BkMode(), bk_mode::Opaque);
    EXPECT_EQ(c.dc.TextColor(), kBlack);
    // In GDI a negative font height gives the character height in pixels, without the internal
    // leading.
    EXPECT_EQ(c.dc.CurrentFont().Log().height, -11);
    EXPECT_EQ(c.dc.LogPixelsY(), 96);
}

TEST(DeviceContextTest, SystemColourReferencesTranslate) {
    // The high bit marks a reference to a system colour and the low byte is its index: 0x12 is 18,
    // the button text. Without that bit the value is a plain colour and passes unchanged.
    EXPECT_EQ(TranslateColor(0x80000012u), GetSysColor(sys_color::BtnText));
    EXPECT_EQ(TranslateColor(0x8000000Fu), GetSysColor(sys_color::BtnFace));
    EXPECT_EQ(TranslateColor(0x00123456u), 0x00123456u);
    Canvas c;
    c.dc.SetPixel(1, 1, 0x8000000Fu);
    EXPECT_EQ(c.At(1, 1), GetSysColor(sys_color::BtnFace));
    SetSysColor(sys_color::BtnFace, kRed);
    EXPECT_EQ(TranslateColor(0x8000000Fu), kRed);
    // The colour table is shared, so it is reset before other tests read it.
    ResetSysColors();
    EXPECT_EQ(GetSysColor(sys_color::BtnFace), Rgb(240, 240, 240));
    // An index outside the table gives 0.
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST(DeviceContextTest, FillRectExcludesRightAndBottom) {
    Canvas c;
    c.dc.FillRect(Rect{2, 3, 6, 7}, Brush::Solid(kRed));
    // Columns 2 to 5 and rows 3 to 6, so 4 * 4 pixels.
    EXPECT_EQ(c.Count(kRed), 16);
    EXPECT_EQ(c.At(2, 3), kRed);
    EXPECT_EQ(c.At(5, 6), kRed);
    EXPECT_EQ(c.At(6, 6), kWhite);
    EXPECT_EQ(c.At(5, 7), kWhite);
}

TEST(DeviceContextTest, LineToLeavesOutItsEndPoint) {
    Canvas c;
    c.dc.MoveTo(2, 2);
    c.dc.LineTo(10, 2);
    EXPECT_EQ(c.Count(kBlack), 8);
    EXPECT_EQ(c.At(2, 2), kBlack);
    EXPECT_EQ(c.At(9, 2), kBlack);
    EXPECT_EQ(c.At(10, 2), kWhite);
    // The end point is not painted, yet it becomes the current position, so a following line
    // starts there and paints it.
    EXPECT_EQ(c.dc.CurrentPosition(), (Point{10, 2}));
    // A diagonal hits whole pixels, one per step.
    Canvas d;
    d.dc.MoveTo(0, 0);
    d.dc.LineTo(5, 5);
    EXPECT_EQ(d.Count(kBlack), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.At(i, i), kBlack) << i;
}

TEST(DeviceContextTest, XorPenTwiceRestores) {
    Canvas c(16, 16, Rgb(10, 20, 30));
    c.dc.SelectPen(Pen::Solid(Rgb(255, 255, 255)));
    c.dc.SetRop2(rop2::XorPen);
    c.dc.MoveTo(0, 4);
    c.dc.LineTo(16, 4);
    // XOR with white inverts each channel: 10 becomes 245, 20 becomes 235 and 30 becomes 225.
    EXPECT_EQ(c.At(3, 4), Rgb(245, 235, 225));
    // The first line moved the current position to its end, so the start has to be set again.
    c.dc.MoveTo(0, 4);
    c.dc.LineTo(16, 4);
    EXPECT_EQ(c.At(3, 4), Rgb(10, 20, 30));
}

TEST(DeviceContextTest, RectangleOutlinesWithPenAndFillsWithBrush) {
    Canvas c;
    c.dc.SelectBrush(Brush::Solid(kRed));
    c.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(c.At(2, 2), kBlack);
    EXPECT_EQ(c.At(7, 5), kBlack);
    EXPECT_EQ(c.At(8, 5), kWhite);
    EXPECT_EQ(c.At(3, 3), kRed);
    // The box covers columns 2 to 7 and rows 2 to 5; a one pixel outline leaves columns 3 to 6 and
    // rows 3 and 4 for the brush.
    EXPECT_EQ(c.Count(kRed), 4 * 2);
    // A null pen fills one pixel less to the right and bottom.
    Canvas n;
    n.dc.SelectPen(Pen::Null());
    n.dc.SelectBrush(Brush::Solid(kRed));
    n.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(n.Count(kRed), 5 * 3);
}

TEST(DeviceContextTest, EllipseIsSymmetricInsideItsBox) {
    Canvas c;
    c.dc.SelectPen(Pen::Null());
    c.dc.SelectBrush(Brush::Solid(kBlue));
    c.dc.Ellipse(0, 0, 21, 11);
    // Right and bottom are excluded and the null pen takes off one more pixel, so a 21 x 11 box
    // fills 20 x 10. The mirror of column x is therefore 19 - x.
    EXPECT_EQ(c.InkBounds(kWhite), (Rect{0, 0, 20, 10}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(c.At(x, y), c.At(19 - x, y)) << x << "," << y;
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_EQ(c.At(10, 5), kBlue);
}

TEST(DeviceContextTest, RoundRectLeavesCornersOut) {
    Canvas c;
    c.dc.SelectBrush(Brush::Solid(kRed));
    c.dc.RoundRect(0, 0, 20, 20, 8, 8);
    EXPECT_EQ(c.At(0, 0), kWhite);
    EXPECT_EQ(c.At(19, 19), kWhite);
    EXPECT_EQ(c.At(10, 0), kBlack);   // top edge of the outline
    EXPECT_EQ(c.At(0, 10), kBlack);   // left edge
    EXPECT_EQ(c.At(10, 10), kRed);
    EXPECT_EQ(c.InkBounds(kWhite), (Rect{0, 0, 20, 20}));
}

TEST(DeviceContextTest, PolygonFillModes) {
    // A self-overlapping pentagram: the centre is outside with alternate fill.
    const Point star[5] = {{16, 1}, {26, 30}, {1, 11}, {31, 11}, {6, 30}};
    for (int mode : {poly_fill::Alternate, poly_fill::Winding}) {
        Canvas c;
        c.dc.SelectPen(Pen::Null());
        c.dc.SelectBrush(Brush::Solid(kRed));
        c.dc.Polygon(star, mode);
        // The outline winds around the centre twice. That is an even number, so alternate fill
        // leaves it out, while winding fill takes in whatever is not zero. The tip tested below is
        // enclosed once and is filled in both modes.
        EXPECT_EQ(c.At(16, 17) == kRed, mode == poly_fill::Winding) << mode;
        EXPECT_EQ(c.At(16, 5), kRed);
    }
}

TEST(DeviceContextTest, FocusRectIsDottedXor) {
    Canvas c(20, 20, kBlack);
    c.dc.DrawFocusRect(Rect{2, 2, 12, 10});
    EXPECT_EQ(c.At(2, 2), kWhite);
    EXPECT_EQ(c.At(3, 2), kBlack);
    EXPECT_EQ(c.At(4, 2), kWhite);
    EXPECT_EQ(c.At(5, 5), kBlack);  // inside untouched
    // XOR undoes itself, so the same rectangle drawn again brings back all 20 * 20 black pixels.
    c.dc.DrawFocusRect(Rect{2, 2, 12, 10});
    EXPECT_EQ(c.Count(kBlack), 400);
}

TEST(DeviceContextTest, DrawEdgeColoursAndAdjust) {
    Canvas c(20, 20, kRed);
    Rect r{0, 0, 10, 10};
    c.dc.DrawEdge(r, edge::Raised, edge::Rect | edge::Adjust | edge::Middle);
    EXPECT_EQ(c.At(0, 0), GetSysColor(sys_color::Light3D));
    EXPECT_EQ(c.At(9, 9), GetSysColor(sys_color::DkShadow3D));
    EXPECT_EQ(c.At(1, 1), GetSysColor(sys_color::BtnHighlight));
    EXPECT_EQ(c.At(8, 8), GetSysColor(sys_color::BtnShadow));
    EXPECT_EQ(c.At(5, 5), GetSysColor(sys_color::BtnFace));
    // The raised edge is two pixels wide, an outer and an inner line, and Adjust shrinks the
    // rectangle by that much on each side.
    EXPECT_EQ(r, (Rect{2, 2, 8, 8}));
}

TEST(DeviceContextTest, DrawingKeepsTheFourthByte) {
    Canvas c(8, 8);
    // A marker in the top byte of each pixel. The fill, the single pixel, the line and the text
    // below take different drawing calls, and each must change only the lower three bytes.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) c.dib->Row(y)[x] |= 0x7F000000u;
    c.dib->MarkDirty();
    c.dc.FillRect(Rect{0, 0, 8, 8}, Brush::Solid(kRed));
    c.dc.SetPixel(1, 1, kBlue);
    c.dc.MoveTo(0, 3);
    c.dc.LineTo(8, 3);
    Rect r{0, 0, 8, 8};
    c.dc.DrawText("Ab", r, dt::SingleLine);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.dib->Row(y)[x] >> 24, 0x7Fu) << x << "," << y;
}

TEST(DeviceContextTest, BottomUpAndTopDownStorage) {
    auto up = Dib::Create(4, 3);
    // A negative height asks for top-down storage; the picture is still 3 rows high.
    auto down = Dib::Create(4, -3);
    ASSERT_TRUE(up && down);
    EXPECT_TRUE(up->BottomUp());
    EXPECT_EQ(up->ByteSize(), 48u);
    // 4 pixels of 4 bytes make a 16 byte row, and 3 rows make 48 bytes.
    EXPECT_EQ(up->Stride(), 16);
    for (auto& dib : {up, down}) {
        DeviceContext dc(dib);
        dc.FillRect(Rect{0, 0, 4, 1}, Brush::Solid(kRed));  // top row of the picture
    }
    const auto* upFirst = reinterpret_cast<const std::uint32_t*>(up->Bits());
    const auto* downFirst = reinterpret_cast<const std::uint32_t*>(down->Bits());
    EXPECT_EQ(upFirst[0] & 0xFFFFFF, 0u);                       // storage row 0 is the bottom row
    EXPECT_EQ(upFirst[8] & 0xFFFFFF, ToPixel(kRed));            // storage row 2 is the top row
    EXPECT_EQ(downFirst[0] & 0xFFFFFF, ToPixel(kRed));
}

// A large bitmap comes zeroed with its memory already ours: left to the
// kernel's lazy zero pages, the first fill (which reads each pixel to keep
// its fourth byte) would fault twice per page and flush every CPU's TLB.
TEST(DeviceContextTest, LargeNewBitmapsAreZeroAndResident) {
    auto dib = Dib::Create(1500, -1000);
    ASSERT_TRUE(dib);
    const long page = ::sysconf(_SC_PAGESIZE);
    const auto start = reinterpret_cast<std::uintptr_t>(dib->Bits());
    // mincore needs a page-aligned address, so the start is rounded up and the length down, which
    // leaves out partly covered pages at both ends. With 4096 byte pages and a start of 4112,
    // first is 8192 and 1463 whole pages are checked.
    const std::uintptr_t first = (start + static_cast<std::uintptr_t>(page) - 1) & ~static_cast<std::uintptr_t>(page - 1);
    const std::size_t length = (start + dib->ByteSize() - first) & ~static_cast<std::size_t>(page - 1);
    std::vector<unsigned char> resident(length / static_cast<std::size_t>(page));
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(first), length, resident.data()), 0);
    // mincore writes one byte per page, whose lowest bit says whether the page is in memory. No
    // page may be missing.
    EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) == 0; }), 0);
    for (int y = 0; y < 1000; y += 333)
        EXPECT_TRUE(std::all_of(dib->Row(y), dib->Row(y) + 1500, [](std::uint32_t p) { return p == 0; })) << y;
}

TEST(DeviceContextTest, BadSizesAreRefused) {
    EXPECT_EQ(Dib::Create(0, 10), nullptr);
    EXPECT_EQ(Dib::Create(10, 0), nullptr);
    // Only the height may be negative, as the sign of the row order; a negative width has no
    // meaning.
    EXPECT_EQ(Dib::Create(-5, 10), nullptr);
    EXPECT_EQ(Dib::Create(100000, 100000), nullptr);
    // 60000 * 60000 is 3.6 billion pixels, more than a signed 32-bit int holds, so the size check
    // must not be done in int.
    EXPECT_EQ(Dib::Create(60000, -60000), nullptr);
    EXPECT_EQ(DeviceContext::CreateCompatibleBitmap(10, -1), nullptr);
    // A context without a bitmap has nothing to draw on: calls report failure instead of touching
    // memory.
    DeviceContext empty;
    EXPECT_FALSE(empty.LineTo(3, 3));
    EXPECT_EQ(empty.GetPixel(0, 0), kInvalidColor);
    EXPECT_FALSE(empty.FillRect(Rect{0, 0, 3, 3}, Brush::Solid(0)));
}

TEST(DeviceContextTest, ViewportOriginAndClip) {
    Canvas c;
    // The origin is added to the coordinates given, so (0, 0) lands on (10, 10).
    c.dc.SetViewportOrigin(Point{10, 10});
    c.dc.SetPixel(0, 0, kRed);
    c.dc.SetViewportOrigin(Point{0, 0});
    EXPECT_EQ(c.At(10, 10), kRed);
    const Region clip = Region::FromRect(0, 0, 5, 32);
    c.dc.SelectClipRegion(&clip);
    c.dc.FillRect(Rect{0, 20, 32, 22}, Brush::Solid(kBlue));
    c.dc.SelectClipRegion(nullptr);
    // The clip leaves columns 0 to 4 of rows 20 and 21, which is 5 * 2 pixels.
    EXPECT_EQ(c.Count(kBlue), 10);
    c.dc.IntersectClipRect(Rect{0, 0, 2, 2});
    EXPECT_EQ(c.dc.ClipBox(), (Rect{0, 0, 2, 2}));
    // Reading obeys the clip as well: a pixel outside it has no colour to report.
    EXPECT_EQ(c.dc.GetPixel(5, 5), kInvalidColor);
}

TEST(DeviceContextTest, HatchedAndPatternBrushes) {
    Canvas c(16, 16);
    // In opaque mode the gaps between the hatch lines would be painted with the background colour.
    c.dc.SetBkMode(bk_mode::Transparent);
    c.dc.FillRect(Rect{0, 0, 16, 16}, Brush::Hatched(hatch_style::Horizontal, kRed));
    // The hatch repeats every 8 pixels with one line each, so 16 rows hold 2 lines of 16 pixels.
    EXPECT_EQ(c.Count(kRed), 32);
    auto pat = Dib::Create(2, -2);
    DeviceContext pdc(pat);
    pdc.FillRect(Rect{0, 0, 2, 2}, Brush::Solid(kBlue));
    pdc.SetPixel(0, 0, kRed);
    Canvas p(4, 4);
    p.dc.FillRect(Rect{0, 0, 4, 4}, Brush::Pattern(pat));
    // The 2 x 2 tile repeats, so (2, 2) shows the same tile pixel as (0, 0).
    EXPECT_EQ(p.At(0, 0), kRed);
    EXPECT_EQ(p.At(2, 2), kRed);
    EXPECT_EQ(p.At(1, 0), kBlue);
}

}  // namespace
}  // namespace vyx::platform::draw

namespace vyx::platform::draw {
namespace {

TEST(DeviceContextTest, HugeShapesAreRefusedWithoutHarm) {
    test::Canvas c(16, 16);
    c.dc.SelectBrush(Brush::Solid(Rgb(255, 0, 0)));
    // These calls return true even though they paint nothing, as the count of 16 * 16 white pixels
    // below confirms.
    EXPECT_TRUE(c.dc.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000));
    EXPECT_TRUE(c.dc.RoundRect(-1000000000, 0, 1000000000, 8, 2000000000, 4));
    const Point tall[3] = {{0, -1000000000}, {10, 1000000000}, {0, 1000000000}};
    EXPECT_EQ(c.Count(Rgb(255, 255, 255)), 256);
    // The tall polygon's outline crosses the surface; its inside is refused.
    EXPECT_TRUE(c.dc.Polygon(tall));
    EXPECT_EQ(c.Count(Rgb(255, 0, 0)), 0);
    // The closing edge runs along x = 0 from far below the surface to far above it, so its black
    // outline passes through (0, 8).
    EXPECT_EQ(c.At(0, 8), 0u);
    test::Canvas p(16, 16);
    // A pen a million pixels wide is refused as well, leaving the surface untouched.
    p.dc.SelectPen(Pen::Solid(0, 1000000));
    p.dc.MoveTo(0, 0);
    p.dc.LineTo(10, 10);
    EXPECT_EQ(p.Count(Rgb(255, 255, 255)), 256);
    // A line a billion pixels long is cut to the surface.
    test::Canvas l(16, 16);
    l.dc.MoveTo(-1000000000, 5);
    l.dc.LineTo(1000000000, 5);
    EXPECT_EQ(l.Count(0), 16);
    Rect wide{0, 0, 2000000000, 2000000000};
    EXPECT_GT(c.dc.DrawText("wide", wide, dt::WordBreak | dt::EndEllipsis), 0);
    // An ellipse too tall to build gives an empty region, not a partial one.
    EXPECT_EQ(Region::Elliptic(0, 0, 10, 2000000000).Type(), region_type::Null);
}

TEST(DeviceContextTest, ThinStraightLinesMatchTheGeneralLine) {
    struct L {
        Point a, b;
        int rop;
    };
    // Across and down in both directions, with the origin moved and a clip;
    // the general path draws the same line as a two-point polyline.
    for (const L& l : {L{{2, 5}, {20, 5}, rop2::CopyPen}, L{{20, 6}, {2, 6}, rop2::CopyPen},
                       L{{7, 1}, {7, 30}, rop2::CopyPen}, L{{8, 30}, {8, 1}, rop2::XorPen},
                       L{{-5, 9}, {40, 9}, rop2::CopyPen}, L{{3, 3}, {4, 3}, rop2::NotXorPen}}) {
        // Both canvases get the same origin, clip, raster operation and pen, so a difference can
        // come only from LineTo and Polyline. Lines running backwards matter because the excluded
        // end point is then on the left or at the top.
        Canvas fast, general;
        for (Canvas* c : {&fast, &general}) {
            c->dc.SetViewportOrigin(Point{1, 2});
            c->dc.IntersectClipRect(Rect{0, 0, 15, 25});
            c->dc.SetRop2(l.rop);
            c->dc.SelectPen(Pen::Solid(kRed));
        }
        fast.dc.MoveTo(l.a.x, l.a.y);
        fast.dc.LineTo(l.b.x, l.b.y);
        const Point pts[] = {l.a, l.b};
        general.dc.Polyline(pts);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(fast.At(x, y), general.At(x, y)) << "(" << l.a.x << "," << l.a.y << ")-(" << l.b.x << ","
                                                            << l.b.y << ") at " << x << "," << y;
        // The position is kept in the caller's coordinates, without the viewport origin, and is
        // the full end point even where the clip cut the line.
        EXPECT_EQ(fast.dc.CurrentPosition(), l.b);
    }
}

}  // namespace
}  // namespace vyx::platform::draw
