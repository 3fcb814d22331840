/*
 * Checks regions from three sides: which pixels they contain, how they combine, and what a device
 * context paints through them. Shapes are built by the factory functions and probed with Contains,
 * Bounds, Type, Rects and RowSpans, mostly at the pixels just inside and just outside an edge.
 * Combined regions are compared by area or against a region built another way. The last test draws
 * into a bitmap and reads single pixels back. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace vyx::platform::draw {
namespace {

// Sums the rectangles one by one, so the result equals the covered pixel count provided that
// Rects() gives rectangles that do not overlap; a shared pixel would count twice and break the
// areas expected in CombineModes.
long Area(const Region& r) {
    long a = 0;
    for (const Rect& rc : r.Rects()) a += static_cast<long>(rc.Width()) * rc.Height();
    return a;
}

// Left and top edges belong to the region, right and bottom edges do not: with x from 2 to 10,
// pixel 9 is in and pixel 10 is out. A rectangle of no width, such as 5 to 5, is therefore Null.
TEST(RegionTest, RectangleHitsAndType) {
    const Region r = Region::FromRect(2, 3, 10, 8);
    EXPECT_TRUE(r.Contains(2, 3));
    EXPECT_TRUE(r.Contains(9, 7));
    EXPECT_FALSE(r.Contains(10, 7));
    EXPECT_FALSE(r.Contains(9, 8));
    EXPECT_EQ(r.Type(), region_type::Simple);
    EXPECT_EQ(r.Bounds(), (Rect{2, 3, 10, 8}));
    EXPECT_EQ(Region::FromRect(5, 5, 5, 9).Type(), region_type::Null);
    EXPECT_EQ(Region::FromRect(10, 8, 2, 3), r);  // corners in any order
}

TEST(RegionTest, RoundedCornersAreOutside) {
    // As CreateRoundRectRgn: the shape ends one pixel short of the box's
    // right and bottom edges.
    const Region r = Region::RoundRect(0, 0, 20, 20, 10, 10);
    // The last row and column inside are 18, so each probe has its mirror at 18 minus the
    // coordinate: (5, 0) goes with (13, 18). Corner sizes of 10 are whole ellipse diameters, which
    // puts the end of the curve about 5 pixels along each edge.
    struct Hit {
        int x, y;
        bool in;
    } hits[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {18, 18, false}, {18, 0, false}, {0, 18, false},
                {5, 0, true},  {0, 5, true},  {10, 10, true},  {13, 18, true},  {18, 13, true}, {19, 10, false},
                {10, 19, false}};
    for (const Hit& h : hits) EXPECT_EQ(r.Contains(h.x, h.y), h.in) << h.x << "," << h.y;
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 19, 19}));
    EXPECT_EQ(r.Type(), region_type::Complex);
    // Corner sizes larger than the box are clamped to it: an ellipse.
    EXPECT_EQ(Region::RoundRect(0, 0, 20, 10, 100, 100), Region::Elliptic(0, 0, 20, 10));
    // No corner: the whole rectangle, as a rectangle region.
    EXPECT_EQ(Region::RoundRect(0, 0, 20, 10, 0, 0), Region::FromRect(0, 0, 20, 10));
}

TEST(RegionTest, SmallCornersByPixels) {
    // The button's window region: (0, 0)-(W + 1, H + 1) with 3 x 3 corners
    // covers the W x H window and leaves out its four corner pixels only.
    const int W = 80, H = 30;
    const Region r = Region::RoundRect(0, 0, W + 1, H + 1, 3, 3);
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, W, H}));
    for (const Point corner : {Point{0, 0}, Point{W - 1, 0}, Point{0, H - 1}, Point{W - 1, H - 1}}) {
        EXPECT_FALSE(r.Contains(corner.x, corner.y)) << corner.x << "," << corner.y;
        // The steps point into the window from whichever corner is tested. For (79, 0) they are -1
        // and 1, so the pixels checked are (78, 0), (79, 1) and (78, 1).
        const int dx = corner.x == 0 ? 1 : -1, dy = corner.y == 0 ? 1 : -1;
        EXPECT_TRUE(r.Contains(corner.x + dx, corner.y)) << corner.x << "," << corner.y;
        EXPECT_TRUE(r.Contains(corner.x, corner.y + dy)) << corner.x << "," << corner.y;
        EXPECT_TRUE(r.Contains(corner.x + dx, corner.y + dy)) << corner.x << "," << corner.y;
    }
    // The corner probes look at 16 pixels; the area covers the rest. 80 x 30 less 4 is 2396, so a
    // hole or a missing pixel elsewhere would show here.
    long area = 0;
    for (const Rect& b : r.Rects()) area += static_cast<long>(b.right - b.left) * (b.bottom - b.top);
    EXPECT_EQ(area, W * H - 4);
    // Rows of each corner size: how many pixels the top row and the next
    // leave out on each side.
    struct Case {
        int size, top, second;
    } cases[] = {{2, 0, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {8, 2, 1}, {10, 3, 2}};
    for (const Case& c : cases) {
        // A box of 41 gives a shape 40 pixels wide and high. With corner size 10 the top row
        // leaves out 3 on each side, so its span runs from 3 to 37, and row 39 must equal row 0.
        const Region g = Region::RoundRect(0, 0, 41, 41, c.size, c.size);
        for (int row = 0; row < 2; ++row) {
            const auto* spans = g.RowSpans(row);
            // These two stop the test instead of going on, because the lines below dereference the
            // pointer and read the first span.
            ASSERT_NE(spans, nullptr);
            ASSERT_EQ(spans->size(), 1u);
            const int want = row == 0 ? c.top : c.second;
            EXPECT_EQ((*spans)[0].x0, want) << "size " << c.size << " row " << row;
            EXPECT_EQ((*spans)[0].x1, 40 - want) << "size " << c.size << " row " << row;
            EXPECT_EQ(*g.RowSpans(39 - row), *spans) << "size " << c.size << " row " << row;
        }
    }
    // A box one pixel wide or high keeps its pixel.
    EXPECT_EQ(Region::RoundRect(0, 0, 1, 1, 3, 3), Region::FromRect(0, 0, 1, 1));
}

TEST(RegionTest, EllipseIsSymmetric) {
    // The shape is 30 x 16, one less than the box each way, so column x mirrors to 29 - x and row
    // y to 15 - y. Using the box size here would shift the mirror by one pixel.
    const Region e = Region::Elliptic(0, 0, 31, 17);
    EXPECT_EQ(e.Bounds(), (Rect{0, 0, 30, 16}));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            EXPECT_EQ(e.Contains(x, y), e.Contains(29 - x, y)) << x << "," << y;
            EXPECT_EQ(e.Contains(x, y), e.Contains(x, 15 - y)) << x << "," << y;
        }
    EXPECT_TRUE(e.Contains(15, 0));
    EXPECT_TRUE(e.Contains(0, 8));
    EXPECT_FALSE(e.Contains(0, 0));
}

TEST(RegionTest, CombineModes) {
    // The squares share 5 x 5 = 25 pixels. That gives 100 + 100 - 25 = 175 for Or, 175 - 25 = 150
    // for Xor, and 100 - 25 = 75 for Diff, which keeps what is in a but not in b. Copy takes a and
    // ignores b.
    const Region a = Region::FromRect(0, 0, 10, 10), b = Region::FromRect(5, 5, 15, 15);
    struct Case {
        int mode;
        long area;
        int type;
    } cases[] = {{combine_mode::And, 25, region_type::Simple},
                 {combine_mode::Or, 175, region_type::Complex},
                 {combine_mode::Xor, 150, region_type::Complex},
                 {combine_mode::Diff, 75, region_type::Complex},
                 {combine_mode::Copy, 100, region_type::Simple}};
    for (const Case& c : cases) {
        Region out;
        EXPECT_EQ(Region::Combine(out, a, b, c.mode), c.type) << c.mode;
        EXPECT_EQ(Area(out), c.area) << c.mode;
    }
    Region out;
    // A mode outside the known ones is reported through the return value, as Error.
    EXPECT_EQ(Region::Combine(out, a, b, 9), region_type::Error);
    Region empty;
    EXPECT_EQ(Region::Combine(out, a, Region::FromRect(20, 20, 30, 30), combine_mode::And), region_type::Null);
    EXPECT_TRUE(out.IsEmpty());
    // Union of touching rectangles merges into one.
    EXPECT_EQ(Region::FromRect(0, 0, 5, 5).United(Region::FromRect(5, 0, 10, 5)).Type(), region_type::Simple);
}

// Rectangles and empty regions take a short way; the results are those of
// the band walk, also when the result is written over an operand.
TEST(RegionTest, CombineOfRectanglesAndEmptyRegions) {
    // A region with a hole cannot be one rectangle, so cases using it reach past the short way for
    // rectangles. In the last case the hole cuts columns 10 to 20 out of rows 10 to 15, leaving
    // two side pieces under a full band.
    const Region ring = Region::FromRect(0, 0, 30, 30).Subtracted(Region::FromRect(10, 10, 20, 20));
    const Region none;
    struct Case {
        const char* what;
        Region a, b;
        int mode;
        Region result;
    } cases[] = {
        {"overlap", Region::FromRect(0, 0, 10, 10), Region::FromRect(5, 2, 15, 8), combine_mode::And,
         Region::FromRect(5, 2, 10, 8)},
        {"inside", Region::FromRect(0, 0, 10, 10), Region::FromRect(2, 2, 4, 4), combine_mode::And,
         Region::FromRect(2, 2, 4, 4)},
        {"touching edges", Region::FromRect(0, 0, 10, 10), Region::FromRect(10, 0, 20, 10), combine_mode::And, none},
        {"apart", Region::FromRect(0, 0, 10, 10), Region::FromRect(0, 20, 10, 30), combine_mode::And, none},
        {"with none", Region::FromRect(0, 0, 10, 10), none, combine_mode::And, none},
        {"none with", none, ring, combine_mode::And, none},
        {"or none", ring, none, combine_mode::Or, ring},
        {"none or", none, ring, combine_mode::Or, ring},
        {"xor none", none, ring, combine_mode::Xor, ring},
        {"less none", ring, none, combine_mode::Diff, ring},
        {"none less", none, ring, combine_mode::Diff, none},
        {"ring and rectangle", ring, Region::FromRect(5, 5, 25, 15), combine_mode::And,
         Region::FromRect(5, 5, 25, 10).United(Region::FromRect(5, 10, 10, 15)).United(
             Region::FromRect(20, 10, 25, 15))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Region out;
        EXPECT_EQ(Region::Combine(out, c.a, c.b, c.mode), c.result.Type());
        EXPECT_EQ(out, c.result);
        // Copies, because the result overwrites an operand: first the left one, then the right
        // one. Code that cleared or changed the output before it had finished reading both
        // operands would fail here.
        Region first = c.a, second = c.b;
        Region::Combine(first, first, c.b, c.mode);
        EXPECT_EQ(first, c.result);
        Region::Combine(second, c.a, second, c.mode);
        EXPECT_EQ(second, c.result);
    }
}

TEST(RegionTest, PolygonFillModesAndOffset) {
    // The outline crosses itself and goes twice round the middle. Alternate counts crossings, an
    // even number there, so (16, 17) is outside; Winding counts turns, which are not zero, so it
    // is inside.
    const Point star[5] = {{16, 1}, {26, 30}, {1, 11}, {31, 11}, {6, 30}};
    EXPECT_FALSE(Region::Polygon(star, poly_fill::Alternate).Contains(16, 17));
    EXPECT_TRUE(Region::Polygon(star, poly_fill::Winding).Contains(16, 17));
    const Point tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    Region t = Region::Polygon(tri);
    EXPECT_TRUE(t.Contains(1, 1));
    EXPECT_FALSE(t.Contains(8, 8));
    // Offset moves the region in place, so the pixel found at (1, 1) is now at (101, 51).
    t.Offset(100, 50);
    EXPECT_TRUE(t.Contains(101, 51));
    // Two points enclose no area, and the result is a Null region, not an error.
    EXPECT_EQ(Region::Polygon(std::span<const Point>(tri, 2)).Type(), region_type::Null);
}

TEST(RegionTest, FillAndFrameRegionOnContext) {
    auto dib = Dib::Create(30, -30);
    DeviceContext dc(dib);
    dc.FillRect(Rect{0, 0, 30, 30}, Brush::Solid(0));
    // The region covers 0 to 28 each way and leaves out the corner pixel (0, 0), which must keep
    // the black background through both the fill and the frame.
    const Region r = Region::RoundRect(0, 0, 30, 30, 12, 12);
    dc.FillRegion(r, Brush::Solid(Rgb(255, 0, 0)));
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
    EXPECT_EQ(dc.GetPixel(15, 15), Rgb(255, 0, 0));
    // The frame is one pixel thick and lies inside the region's edge: row 0 turns green at x = 15
    // while row 1 keeps the red of the fill.
    dc.FrameRegion(r, Brush::Solid(Rgb(0, 255, 0)), 1, 1);
    EXPECT_EQ(dc.GetPixel(15, 0), Rgb(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(15, 1), Rgb(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace vyx::platform::draw
