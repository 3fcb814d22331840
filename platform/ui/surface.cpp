/*
 * Holds a picture of 32-bit pixels that can stay unmade until something needs them. While
 * `pending_` is set, the size and `fill_` describe the whole picture; writes and row access go
 * through Made(), which creates the pixels, while At() answers without them. The drawing methods
 * clip or check coordinates first, since Row() checks nothing itself.
 */
#include "platform/ui/surface.h"

#include <algorithm>

namespace vyx::platform::ui {

Surface::Surface(int width, int height, Pixel fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pending_(true), fill_(fill) {}

// Made() creates the source's pixels first if need be, so afterwards neither the source nor the
// copy is pending.
Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), pixels_(other.Made()), fill_(other.fill_) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        pixels_ = other.Made();
        width_ = other.width_;
        height_ = other.height_;
        pending_ = false;
        fill_ = other.fill_;
    }
    return *this;
}

Pixel Surface::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (pending_) return fill_;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Made()[static_cast<std::size_t>(y) * width_ + x] = p;
}

// Covers the whole vector, which after a shrinking Reshape() is longer than the visible picture.
void Surface::Fill(Pixel p) {
    std::vector<Pixel>& px = Made();
    std::fill(px.begin(), px.end(), p);
}

void Surface::FillRect(const Rect& r, Pixel p) {
    Rect c = r.Intersect({0, 0, width_, height_});
    for (int y = c.top; y < c.bottom; ++y) std::fill(Row(y) + c.left, Row(y) + c.right, p);
}

void Surface::Reshape(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Never smaller: a smaller picture between two larger ones would have
    // the second's new pixels zeroed for nothing.
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    if (pixels_.size() < n) pixels_.resize(n);
    pending_ = false;
}

void Surface::Resize(int width, int height, Pixel fill) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return;
    // Pixels not made yet, all of the new fill: still none to make.
    if (pending_ && fill == fill_) {
        width_ = width;
        height_ = height;
        return;
    }
    std::vector<Pixel> next(static_cast<std::size_t>(width) * height, fill);
    int cw = std::min(width, width_), ch = std::min(height, height_);
    // Row() steps by the old `width_`, so the size fields may change only after this copy.
    for (int y = 0; y < ch; ++y) std::copy(Row(y), Row(y) + cw, next.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::Blit(const Surface& src, int x, int y) {
    // Subtracting (x, y) turns the clipped bounds back into source positions: a source 10 wide at
    // x = -3 on a surface 20 wide gives c.left 0 and c.right 7, so its columns 3 to 9 are copied.
    Rect c = Rect::FromSize(x, y, src.Width(), src.Height()).Intersect({0, 0, width_, height_});
    for (int yy = c.top; yy < c.bottom; ++yy)
        std::copy(src.Row(yy - y) + (c.left - x), src.Row(yy - y) + (c.right - x), Row(yy) + c.left);
}

}  // namespace vyx::platform::ui
