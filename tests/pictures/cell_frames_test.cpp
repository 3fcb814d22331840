// Cell frames copied from one painted stamp give the pixels that painting
// each frame in place gives, also where frames, shadows and pictures meet.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/drawing_routines.h"
#include "engine/pictures/cell_frames.h"
#include "platform/draw/brush.h"
#include "platform/draw/device_context.h"

namespace draw = vyx::platform::draw;
using vyx::engine::pictures::CellFrames;

namespace {

struct Grid {
    int width, height, spacing, columns, rows;
    std::uint32_t back;
    bool marked = false;  // a stripe under the shadows, drawn before the frames
};

// The sheet loop: the frame under a cell, then the cell's picture over it.
draw::DibPtr Sheet(const Grid& g, bool stamped) {
    const int w = (g.width + g.spacing) * g.columns + g.spacing;
    const int h = (g.height + g.spacing) * g.rows + g.spacing;
    auto sheet = draw::DeviceContext::CreateCompatibleBitmap(w, h);
    draw::DeviceContext dc(sheet);
    dc.FillRect(draw::Rect{0, 0, w, h}, draw::Brush::Solid(g.back));
    if (g.marked) dc.FillRect(draw::Rect{0, g.spacing + g.height + 2, w, g.spacing + g.height + 4}, draw::Brush::Solid(0x0000FF));
    auto paint = [&](draw::DeviceContext& on, int x, int y) {
        vyx::controls::DrawRectangleToHDC(on, static_cast<float>(x - 1), static_cast<float>(y - 1),
                                          static_cast<float>(x + g.width + 1), static_cast<float>(y + g.height + 1),
                                          1, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255, 255, false, 0,
                                          3, 0, g.back, 120, 3);
    };
    CellFrames frames(g.width, g.height, g.back, paint);
    for (int k = 0; k < g.columns * g.rows; ++k) {
        const int x = g.spacing + (g.width + g.spacing) * (k % g.columns);
        const int y = g.spacing + (g.height + g.spacing) * (k / g.columns);
        if (stamped) frames.Draw(*sheet, dc, x, y);
        else paint(dc, x, y);
        dc.FillRect(draw::Rect{x, y, x + g.width, y + g.height}, draw::Brush::Solid(0x3060C0u + 0x10 * k));
    }
    return sheet;
}

}  // namespace

TEST(CellFrames, SamePixelsAsPaintingEachFrame) {
    // Wide spacing (copies), spacing the shadows cross (painted in place),
    // odd sizes and odd positions, a dark background, frames clipped at the
    // sheet's edges, and shadows over a stripe that is no background.
    const Grid grids[] = {{40, 22, 8, 3, 2, 0xFFFFFF}, {41, 23, 7, 3, 3, 0xFFFFFF}, {30, 17, 2, 3, 2, 0xFFFFFF},
                          {33, 19, 1, 2, 2, 0x202020}, {24, 14, 11, 2, 3, 0x000000}, {20, 12, 3, 4, 1, 0x80C0FF},
                          {26, 15, 8, 2, 2, 0xFFFFFF, true}};
    for (const Grid& g : grids) {
        SCOPED_TRACE(::testing::Message() << g.width << "x" << g.height << " spacing " << g.spacing);
        auto direct = Sheet(g, false);
        auto stamped = Sheet(g, true);
        int differ = 0;
        for (int y = 0; y < direct->Height(); ++y)
            for (int x = 0; x < direct->Width(); ++x)
                if (direct->PixelAt(x, y) != stamped->PixelAt(x, y) && differ++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << direct->PixelAt(x, y) << " vs "
                                  << stamped->PixelAt(x, y);
        EXPECT_EQ(differ, 0);
    }
}

// A sheet draws a cell before earlier ones when its time text stays in the
// cell or reaches at most spacing - 4 pixels right of it and below it. That
// room stays clear of the next cells' frames only while a frame reaches at
// most 2 pixels left of its cell and above it; its shadow reaches right and
// down, by no more than 4 pixels.
TEST(CellFrames, AFrameReachesAtMostTwoPixelsLeftAndUpAndFourRightAndDown) {
    const struct {
        int width, height, x, y;
        std::uint32_t back;
    } cases[] = {{320, 180, 20, 20, 0xFFFFFF}, {41, 23, 21, 19, 0x202020}, {24, 14, 20, 21, 0x7090B0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
        const int w = c.x + c.width + 40, h = c.y + c.height + 40;
        auto sheet = draw::DeviceContext::CreateCompatibleBitmap(w, h);
        draw::DeviceContext dc(sheet);
        dc.FillRect(draw::Rect{0, 0, w, h}, draw::Brush::Solid(c.back));
        const std::uint32_t plain = sheet->PixelAt(0, 0);
        vyx::engine::pictures::SheetCellFrames(c.width, c.height, c.back).Draw(*sheet, dc, c.x, c.y);
        int left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (sheet->PixelAt(x, y) == plain) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, 0) << "no frame drawn";
        EXPECT_GE(left, c.x - 2);
        EXPECT_GE(top, c.y - 2);
        EXPECT_LE(right, c.x + c.width + 3);
        EXPECT_LE(bottom, c.y + c.height + 3);
    }
}
