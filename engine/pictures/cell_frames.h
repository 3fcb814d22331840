// The framed rectangle with its drop shadow under each cell of a sheet.
// Every cell's looks the same, so it is painted once on the sheet's plain
// background and its pixels are copied to each cell whose surroundings are
// still that background; elsewhere it is painted in place. The pixels are
// those painting in place gives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/draw/device_context.h"

namespace vyx::engine::pictures {

class CellFrames {
public:
    // paint draws the frame of the cell whose top-left pixel is (x, y).
    using Paint = std::function<void(platform::draw::DeviceContext&, int x, int y)>;
    CellFrames(int cellWidth, int cellHeight, std::uint32_t backColour, Paint paint);

    // The frame of the cell at (x, y) on `sheet`, which `dc` draws on.
    void Draw(platform::draw::Dib& sheet, platform::draw::DeviceContext& dc, int x, int y);

private:
    struct Pixel {
        int dx, dy;  // from the cell's top-left pixel
        std::uint32_t value;
    };
    struct Stamp {
        bool usable = false;
        std::uint32_t back = 0;  // the background the pixels were painted on
        std::vector<Pixel> pixels;
    };
    Stamp Make(int xParity, int yParity) const;

    int width_, height_;
    std::uint32_t back_;
    Paint paint_;
    // Painting rounds half-pixel centres to even, so a cell's odd or even
    // position may change its pixels: one stamp for each.
    std::optional<Stamp> stamps_[4];
};

// The frames of a sheet's cells: a one-pixel white border around the cell
// and a drop shadow of depth 3 on the background, as both sheets draw them.
CellFrames SheetCellFrames(int cellWidth, int cellHeight, std::uint32_t backColour);

// Whether rows fromRow .. toRow - 1 of `sheet` hold nothing but `pixel`: a
// sheet's header and footer bands drawn first left the cells' rows alone.
bool RowsArePlain(const platform::draw::Dib& sheet, int fromRow, int toRow, std::uint32_t pixel);

}  // namespace vyx::engine::pictures
