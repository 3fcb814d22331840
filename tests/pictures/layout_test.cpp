// Cell times and the geometry of thumbnail sheets.
#include <gtest/gtest.h>

#include "engine/pictures/thumbnail_layout.h"

namespace vyx::engine::pictures {
namespace {

// Checks the arithmetic behind thumbnail sheets with plain numbers, without any clip.
// SheetFrameTimes chooses the moment each cell shows, ComputeSheetLayout turns grid, spacing and
// frame size into cell, band and sheet sizes, and FramePictureSize sizes a single picture. The
// tables hold the arguments beside the expected results, and a layout has to pass Usable() before
// its sizes mean anything.
struct TimesCase {
    const char* name;
    int cells;
    // Decides the time only when there is a single cell; the rows with more cells ignore it.
    double position;
    float start, end;
    // The segment rows set 999 to show that the duration plays no part once there is a segment.
    double duration;
    std::vector<double> expected;
};

TEST(SheetFrameTimes, Table) {
    // From 0 to 60, five cells step by 60 / (5 + 1) = 10 and skip both ends. From 10 to 50 they
    // step by (50 - 10) / (5 - 1) = 10 and include both. Without a segment the duration is divided
    // like the first case: 2.5 / (4 + 1) = 0.5.
    const TimesCase cases[] = {
        {"segment from 0 leaves both ends out", 5, 5, 0, 60, 999, {10, 20, 30, 40, 50}},
        {"segment from 10 runs end to end", 5, 5, 10, 50, 999, {10, 20, 30, 40, 50}},
        {"no segment spreads over the duration", 5, 5, 0, 0, 60, {10, 20, 30, 40, 50}},
        {"one cell keeps the position past the end", 1, 75, 10, 50, 60, {75}},
        {"short clip", 4, 0, 0, 0, 2.5, {0.5, 1.0, 1.5, 2.0}},
        {"two-hour clip, 3x3", 9, 0, 0, 0, 7200, {720, 1440, 2160, 2880, 3600, 4320, 5040, 5760, 6480}},
        {"end before start is no segment", 3, 0, 50, 10, 40, {10, 20, 30}},
        {"no cells", 0, 5, 0, 0, 60, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = SheetFrameTimes(c.cells, c.position, c.start, c.end, c.duration);
        ASSERT_EQ(t.size(), c.expected.size());
        for (std::size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], c.expected[i], 1e-9) << i;
    }
}

// 16777216 is 2^24, above which neighbouring floats are 2 apart, so 16777217.0f rounds to the same
// value and start equals end.
TEST(SheetFrameTimes, SegmentIsComparedAsSingle) {
    // A difference that vanishes as a single is no segment.
    EXPECT_FALSE(HasSegment(16777216.0f, 16777217.0f));
    EXPECT_TRUE(HasSegment(0.0f, 0.001f));
}

struct GeometryCase {
    const char* name;
    // Zero in maxWidth means no limit, and zero in forceW or forceH means that side is not forced.
    int x, y, spacing, maxWidth, forceW, forceH, sw, sh;
    bool comment;
    std::int64_t cw, ch, header, footer, width, height;
};

TEST(SheetLayout, Geometry) {
    // In the first row the width is 3 * (320 + 8) + 8 = 992 and the height 120 + 30 + 8 + 5 * (240
    // + 8) = 1398. Forcing only the width leaves the height that maxWidth gave: 720 * 320 / 1280 =
    // 180, not a height derived from 100.
    const GeometryCase cases[] = {
        {"3x5, spacing 8, width 320, comment", 3, 5, 8, 320, 0, 0, 640, 480, true, 320, 240, 120, 30, 992, 1398},
        {"same without comment", 3, 5, 8, 320, 0, 0, 640, 480, false, 320, 240, 120, 0, 992, 1368},
        {"1x1 has no bands", 1, 1, 8, 0, 0, 0, 640, 480, true, 640, 480, 0, 0, 656, 496},
        {"max width at the frame width keeps it", 2, 2, 0, 640, 0, 0, 640, 480, false, 640, 480, 120, 0, 1280, 1080},
        {"forced size ignores the aspect", 1, 1, 0, 320, 160, 120, 1280, 720, false, 160, 120, 0, 0, 160, 120},
        {"forced width only", 4, 4, 2, 320, 100, 0, 1280, 720, false, 100, 180, 120, 0, 410, 850},
        {"height rounds half to even", 1, 1, 0, 5, 0, 0, 10, 3, false, 5, 2, 0, 0, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetLayout l = ComputeSheetLayout(c.x, c.y, c.spacing, c.maxWidth, c.forceW, c.forceH, c.sw, c.sh, c.comment);
        EXPECT_EQ(l.cellWidth, c.cw);
        EXPECT_EQ(l.cellHeight, c.ch);
        EXPECT_EQ(l.header, c.header);
        EXPECT_EQ(l.footer, c.footer);
        EXPECT_EQ(l.width, c.width);
        EXPECT_EQ(l.height, c.height);
        EXPECT_TRUE(l.Usable());
    }
}

TEST(SheetLayout, CellPositions) {
    const SheetLayout l = ComputeSheetLayout(3, 5, 8, 320, 0, 0, 640, 480, true);
    EXPECT_EQ(l.CellLeft(0), 8);
    EXPECT_EQ(l.CellLeft(2), 8 + 328 * 2);
    EXPECT_EQ(l.CellTop(0), 128);
    EXPECT_EQ(l.CellTop(4), 128 + 248 * 4);
    // The footer starts after the last row's spacing, at 1368, and its 30 pixels end exactly at
    // the sheet's height of 1398.
    EXPECT_EQ(l.FooterTop(), 120 + 8 + 248 * 5);
    EXPECT_EQ(l.FooterTop() + l.footer, l.height);
}

TEST(SheetLayout, AbsurdSizesAreRefused) {
    EXPECT_FALSE(ComputeSheetLayout(1, 1, 0, 0, 100000, 10, 640, 480, false).Usable());
    EXPECT_FALSE(ComputeSheetLayout(200, 200, 0, 0, 0, 0, 640, 480, false).Usable());
    // With no columns the spacing alone would still give a width of 8, so the count itself has to
    // be refused.
    EXPECT_FALSE(ComputeSheetLayout(0, 3, 8, 0, 0, 0, 640, 480, false).Usable());
    // Two negative sides multiply to a positive area, so looking at the area alone would not catch
    // this.
    EXPECT_FALSE(ComputeSheetLayout(-2, -3, 0, 0, 0, 0, 640, 480, false).Usable());
    // No overflow of the 32-bit sides: computed in 64 bits and refused.
    EXPECT_FALSE(ComputeSheetLayout(1000000, 1000000, 2000000000, 0, 2000000000, 2000000000, 640, 480, true).Usable());
}

TEST(FramePictureSize, NativeOrNarrowed) {
    int w = 0, h = 0;
    FramePictureSize(640, 480, 0, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    FramePictureSize(640, 480, 640, w, h);
    EXPECT_EQ(w, 640);
    // The height follows the narrowed width: 720 * 320 / 1280 = 180.
    FramePictureSize(1280, 720, 320, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
}

}  // namespace
}  // namespace vyx::engine::pictures
