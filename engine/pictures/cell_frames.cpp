/*
 * Draw serves a cell from one of four stamps, picked by whether x and y are odd and made by Make
 * at first need. It then looks at the sheet under the stamp's pixels and either copies them all or
 * calls the paint function for that cell. A stamp that turned out unusable is kept as well, so
 * Make is not tried again and those cells are painted in place. The paint function may therefore
 * depend on the position only through odd and even.
 */
#include "engine/pictures/cell_frames.h"

#include <utility>

#include "platform/draw/drawing_routines.h"
#include "platform/draw/brush.h"

namespace vyx::engine::pictures {

namespace draw = platform::draw;

namespace {

// Room around the cell for the frame, its shadow and antialiased edges; a
// stamp that reaches it was clipped and is not used.
constexpr int kMargin = 16;

}  // namespace

CellFrames::CellFrames(int cellWidth, int cellHeight, std::uint32_t backColour, Paint paint)
    : width_(cellWidth), height_(cellHeight), back_(backColour & 0xFFFFFF), paint_(std::move(paint)) {}

CellFrames SheetCellFrames(int cellWidth, int cellHeight, std::uint32_t backColour) {
    return CellFrames(cellWidth, cellHeight, backColour,
                      [cellWidth, cellHeight, backColour](draw::DeviceContext& on, int x, int y) {
                          controls::DrawRectangleToHDC(
                              on, static_cast<float>(x - 1), static_cast<float>(y - 1),
                              static_cast<float>(x + cellWidth + 1), static_cast<float>(y + cellHeight + 1), 1,
                              nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255, 255, 255, 255, false, 0, 3, 0,
                              backColour, 120, 3);
                      });
}

// kMargin is even, so ox and oy are odd or even just as the cell's x and y are; the extra pixel in
// w and h makes room for that shift. Each early return leaves usable false, which Draw answers by
// painting in place.
CellFrames::Stamp CellFrames::Make(int xParity, int yParity) const {
    Stamp stamp;
    const int w = width_ + 2 * kMargin + 1, h = height_ + 2 * kMargin + 1;
    const int ox = kMargin + xParity, oy = kMargin + yParity;
    // Painted on the background and on another colour: a pixel the painting
    // leaves alone keeps both.
    draw::DibPtr on[2];
    std::uint32_t before[2] = {};
    // Flipping the top bit of each channel moves it by 128, so white pairs with 0x7F7F7F. Paint
    // that happens to match one background still shows against the other.
    const std::uint32_t colours[2] = {back_, back_ ^ 0x808080u};
    for (int k = 0; k < 2; ++k) {
        on[k] = draw::DeviceContext::CreateCompatibleBitmap(w, h);
        if (!on[k]) return stamp;
        draw::DeviceContext dc(on[k]);
        dc.FillRect(draw::Rect{0, 0, w, h}, draw::Brush::Solid(colours[k]));
        // Read back from the bitmap instead of taken from colours, so that it compares with raw
        // row values, fourth byte included.
        before[k] = on[k]->PixelAt(0, 0);
        paint_(dc, ox, oy);
    }
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* a = on[0]->Row(y);
        const std::uint32_t* b = on[1]->Row(y);
        for (int x = 0; x < w; ++x) {
            if (a[x] == before[0] && b[x] == before[1]) continue;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return stamp;
            stamp.pixels.push_back(Pixel{x - ox, y - oy, a[x]});
        }
    }
    stamp.back = before[0];
    stamp.usable = true;
    return stamp;
}

void CellFrames::Draw(draw::Dib& sheet, draw::DeviceContext& dc, int x, int y) {
    if (width_ <= 0 || height_ <= 0) return;
    std::optional<Stamp>& slot = stamps_[(x & 1) + 2 * (y & 1)];
    if (!slot) slot = Make(x & 1, y & 1);
    const Stamp& s = *slot;
    bool plain = s.usable;
    // The whole stamp is checked before a pixel is written, so the fallback paints on an untouched
    // sheet. A neighbour's shadow within reach is enough to send the cell there.
    for (std::size_t i = 0; plain && i < s.pixels.size(); ++i) {
        const int px = x + s.pixels[i].dx, py = y + s.pixels[i].dy;
        if (px < 0 || py < 0 || px >= sheet.Width() || py >= sheet.Height()) continue;
        plain = sheet.PixelAt(px, py) == s.back;
    }
    if (!plain) {
        paint_(dc, x, y);
        return;
    }
    for (const Pixel& p : s.pixels) {
        const int px = x + p.dx, py = y + p.dy;
        if (px < 0 || py < 0 || px >= sheet.Width() || py >= sheet.Height()) continue;
        sheet.SetPixelAt(px, py, p.value);
    }
    sheet.MarkDirty();
}

// The range is clamped to the sheet, and an empty one counts as plain.
bool RowsArePlain(const draw::Dib& sheet, int fromRow, int toRow, std::uint32_t pixel) {
    if (fromRow < 0) fromRow = 0;
    if (toRow > sheet.Height()) toRow = sheet.Height();
    for (int y = fromRow; y < toRow; ++y) {
        const std::uint32_t* row = sheet.Row(y);
        for (int x = 0; x < sheet.Width(); ++x)
            if (row[x] != pixel) return false;
    }
    return true;
}

}  // namespace vyx::engine::pictures
