#include <gtest/gtest.h>

#include "platform/draw/device_context.h"
#include "platform/draw/region.h"

namespace vyx::platform::draw {
namespace {

long Area(const Region& r) {
    long a = 0;
    for (const Rect& rc : r.Rects()) a += static_cast<long>(rc.Width()) * rc.Height();
    return a;
}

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
    const Region r = Region::RoundRect(0, 0, 20, 20, 10, 10);
    struct Hit {
        int x, y;
        bool in;
    } hits[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {19, 19, false}, {19, 0, false}, {0, 19, false},
                {5, 0, true},  {0, 5, true},  {10, 10, true},  {14, 19, true},  {19, 14, true}, {20, 10, false}};
    for (const Hit& h : hits) EXPECT_EQ(r.Contains(h.x, h.y), h.in) << h.x << "," << h.y;
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 20, 20}));
    EXPECT_EQ(r.Type(), region_type::Complex);
    // Corner sizes larger than the box are clamped to it: an ellipse.
    EXPECT_EQ(Region::RoundRect(0, 0, 20, 10, 100, 100), Region::Elliptic(0, 0, 20, 10));
    EXPECT_EQ(Region::RoundRect(0, 0, 20, 10, 0, 0), Region::FromRect(0, 0, 20, 10));
}

TEST(RegionTest, EllipseIsSymmetric) {
    const Region e = Region::Elliptic(0, 0, 31, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 31; ++x) {
            EXPECT_EQ(e.Contains(x, y), e.Contains(30 - x, y)) << x << "," << y;
            EXPECT_EQ(e.Contains(x, y), e.Contains(x, 16 - y)) << x << "," << y;
        }
    EXPECT_TRUE(e.Contains(15, 0));
    EXPECT_TRUE(e.Contains(0, 8));
    EXPECT_FALSE(e.Contains(0, 0));
}

TEST(RegionTest, CombineModes) {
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
    EXPECT_EQ(Region::Combine(out, a, b, 9), region_type::Error);
    Region empty;
    EXPECT_EQ(Region::Combine(out, a, Region::FromRect(20, 20, 30, 30), combine_mode::And), region_type::Null);
    EXPECT_TRUE(out.IsEmpty());
    // Union of touching rectangles merges into one.
    EXPECT_EQ(Region::FromRect(0, 0, 5, 5).United(Region::FromRect(5, 0, 10, 5)).Type(), region_type::Simple);
}

TEST(RegionTest, PolygonFillModesAndOffset) {
    const Point star[5] = {{16, 1}, {26, 30}, {1, 11}, {31, 11}, {6, 30}};
    EXPECT_FALSE(Region::Polygon(star, poly_fill::Alternate).Contains(16, 17));
    EXPECT_TRUE(Region::Polygon(star, poly_fill::Winding).Contains(16, 17));
    const Point tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    Region t = Region::Polygon(tri);
    EXPECT_TRUE(t.Contains(1, 1));
    EXPECT_FALSE(t.Contains(8, 8));
    t.Offset(100, 50);
    EXPECT_TRUE(t.Contains(101, 51));
    EXPECT_EQ(Region::Polygon(std::span<const Point>(tri, 2)).Type(), region_type::Null);
}

TEST(RegionTest, FillAndFrameRegionOnContext) {
    auto dib = Dib::Create(30, -30);
    DeviceContext dc(dib);
    dc.FillRect(Rect{0, 0, 30, 30}, Brush::Solid(0));
    const Region r = Region::RoundRect(0, 0, 30, 30, 12, 12);
    dc.FillRegion(r, Brush::Solid(Rgb(255, 0, 0)));
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
    EXPECT_EQ(dc.GetPixel(15, 15), Rgb(255, 0, 0));
    dc.FrameRegion(r, Brush::Solid(Rgb(0, 255, 0)), 1, 1);
    EXPECT_EQ(dc.GetPixel(15, 0), Rgb(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(15, 1), Rgb(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
}

}  // namespace
}  // namespace vyx::platform::draw
