/*
 * Works out a sheet's pixel geometry and the video times of its cells by arithmetic alone.
 * ComputeSheetLayout sizes the cells first and builds the sheet's sides outward from them. It
 * rejects nothing itself, so Usable has to be asked before a bitmap is made from the result.
 */
#include "engine/pictures/thumbnail_layout.h"

#include "platform/draw/dib.h"
#include "platform/runtime/vb.h"

namespace vyx::engine::pictures {

bool SheetLayout::Usable() const {
    using platform::draw::Dib;
    if (columns < 1 || rows < 1) return false;
    if (width < 1 || height < 1 || width > Dib::kMaxSide || height > Dib::kMaxSide) return false;
    if (width * height > Dib::kMaxPixels) return false;
    return cellWidth >= 1 && cellHeight >= 1 && cellWidth <= Dib::kMaxSide && cellHeight <= Dib::kMaxSide;
}

void FramePictureSize(int sourceWidth, int sourceHeight, int maxWidth, int& width, int& height) {
    width = sourceWidth;
    height = sourceHeight;
    // Only ever shrinks: 1920x1080 with maxWidth 320 gives 320x180. The height test keeps the
    // ratio from dividing by zero.
    if (maxWidth >= 1 && maxWidth < sourceWidth && sourceHeight > 0) {
        width = maxWidth;
        height = vb::CLng(maxWidth / (static_cast<double>(sourceWidth) / sourceHeight));
    }
}

SheetLayout ComputeSheetLayout(int thumbX, int thumbY, int spacing, int maxWidth, int forceWidth, int forceHeight,
                               int sourceWidth, int sourceHeight, bool hasComment, bool withHeader) {
    SheetLayout l;
    l.columns = thumbX;
    l.rows = thumbY;
    const std::int64_t n = static_cast<std::int64_t>(thumbX) * thumbY;
    // A single cell gets neither band, but the spacing still surrounds it.
    l.header = (n == 1 || !withHeader) ? 0 : 120;
    l.footer = (n == 1 || !hasComment) ? 0 : 30;
    int cw = 0, ch = 0;
    FramePictureSize(sourceWidth, sourceHeight, maxWidth, cw, ch);
    l.cellWidth = forceWidth > 0 ? forceWidth : cw;
    l.cellHeight = forceHeight > 0 ? forceHeight : ch;
    l.spacing = spacing;
    // One gap more than there are cells: 4x3 cells of 320x180, spacing 10, no comment give
    // 330*4+10 = 1330 by 120+10+190*3 = 700.
    l.width = (l.cellWidth + l.spacing) * thumbX + l.spacing;
    l.height = l.header + l.footer + l.spacing + (l.cellHeight + l.spacing) * thumbY;
    return l;
}

bool HasSegment(float timeStart, float timeEnd) {
    return vb::CSng(static_cast<double>(timeEnd) - static_cast<double>(timeStart)) > 0.0f;
}

std::vector<double> SheetFrameTimes(int cells, double position, float timeStart, float timeEnd, double duration) {
    std::vector<double> times;
    if (cells < 1) return times;
    times.reserve(static_cast<std::size_t>(cells));
    const double start = timeStart, end = timeEnd;
    for (int i = 1; i <= cells; ++i) {
        double t;
        if (cells == 1) {
            t = position;
        } else if (HasSegment(timeStart, timeEnd)) {
            // A start above 0 includes both ends: 10 to 40 in 4 cells gives 10, 20, 30, 40.
            // Otherwise both ends are left out: 0 to 50 gives 10, 20, 30, 40.
            t = start > 0 ? start + (end - start) / (cells - 1) * (i - 1) : start + (end - start) / (cells + 1) * i;
        } else {
            t = duration / (cells + 1) * i;
        }
        times.push_back(t);
    }
    return times;
}

}  // namespace vyx::engine::pictures
