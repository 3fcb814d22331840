// Geometry and frame times of screenshots and thumbnail sheets: a grid of
// cells under a header band and over an optional comment band.
#pragma once

#include <cstdint>
#include <vector>

namespace vyx::engine::pictures {

struct SheetLayout {
    int columns = 0, rows = 0;
    std::int64_t cellWidth = 0, cellHeight = 0;
    std::int64_t spacing = 0;
    std::int64_t header = 0, footer = 0;
    std::int64_t width = 0, height = 0;

    int Cells() const { return columns * rows; }
    std::int64_t CellLeft(int column) const { return spacing + (cellWidth + spacing) * column; }
    std::int64_t CellTop(int row) const { return header + spacing + (cellHeight + spacing) * row; }
    std::int64_t FooterTop() const { return header + spacing + (cellHeight + spacing) * rows; }
    // Whether a bitmap of this size can be made and every cell has pixels.
    bool Usable() const;
};

// sourceWidth x sourceHeight is the video's native frame size; a sheet of
// more than one cell has a header band unless withHeader is off.
SheetLayout ComputeSheetLayout(int thumbX, int thumbY, int spacing, int maxWidth, int forceWidth, int forceHeight,
                               int sourceWidth, int sourceHeight, bool hasComment, bool withHeader = true);

// Size of a single grabbed frame: native, or maxWidth wide with the
// frame's aspect ratio when 1 <= maxWidth < width.
void FramePictureSize(int sourceWidth, int sourceHeight, int maxWidth, int& width, int& height);

// Whether the segment counts: end - start, as a single, above 0.
bool HasSegment(float timeStart, float timeEnd);

// Times in seconds of the cells, row by row from the top-left cell.
std::vector<double> SheetFrameTimes(int cells, double position, float timeStart, float timeEnd, double duration);

}  // namespace vyx::engine::pictures
