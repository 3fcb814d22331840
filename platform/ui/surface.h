// A window's backing surface: 32-bit pixels in the memory layout of a
// top-down 32-bit DIB (bytes blue, green, red, fourth byte), rows packed
// (stride = 4 × width). A pixel read as a 32-bit word is 0xAARRGGBB.
// The fourth byte plays no part in opaque drawing; per-pixel alpha sources
// carry premultiplied alpha there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ui/types.h"

namespace vyx::platform::ui {

using Pixel = std::uint32_t;

// A Windows colour reference (0x00BBGGRR) as an opaque pixel.
inline Pixel PixelFromColorRef(std::uint32_t bgr) {
    return 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
inline std::uint32_t ColorRefFromPixel(Pixel p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

class Surface {
public:
    Surface() = default;
    // The pixels are made at their first use: many windows (hidden editors,
    // controls that show nothing) never draw or show one.
    Surface(int width, int height, Pixel fill = 0);
    // A copy has its pixels made (a copy may be read on another thread).
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }

    std::uint8_t* Bits() { return reinterpret_cast<std::uint8_t*>(Made().data()); }
    const std::uint8_t* Bits() const { return reinterpret_cast<const std::uint8_t*>(Made().data()); }
    Pixel* Row(int y) { return Made().data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return Made().data() + static_cast<std::size_t>(y) * width_; }

    // Out-of-range reads give 0; out-of-range writes are ignored.
    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel p);
    void Fill(Pixel p);
    void FillRect(const Rect& r, Pixel p);
    // New size; the overlapping top-left part is kept, new pixels get `fill`.
    void Resize(int width, int height, Pixel fill);
    // The new size with pixels of no given value, in the memory it has (kept
    // when the size shrinks): for a picture of which every pixel is written
    // next.
    void Reshape(int width, int height);
    // Copy `src` to (x, y), clipped to this surface.
    void Blit(const Surface& src, int x, int y);
    // Takes from a picture of this surface's size (`rowOf(y)`: its row y)
    // the pixels that differ, on each row from the first to the last that
    // differs; returns the bounds of each run of changed rows, top down.
    template <typename RowOf>
    std::vector<Rect> CopyDiffering(RowOf rowOf);

private:
    std::vector<Pixel>& Made() const {
        if (pending_) {
            pixels_.assign(static_cast<std::size_t>(width_) * height_, fill_);
            pending_ = false;
        }
        return pixels_;
    }
    int width_ = 0;
    int height_ = 0;
    // Until the pixels are made, every one of them is `fill_`.
    mutable std::vector<Pixel> pixels_;
    mutable bool pending_ = false;
    Pixel fill_ = 0;
};

template <typename RowOf>
std::vector<Rect> Surface::CopyDiffering(RowOf rowOf) {
    std::vector<Rect> runs;
    const int W = width_;
    for (int y = 0; y < height_; ++y) {
        const Pixel* from = rowOf(y);
        Pixel* to = Row(y);
        // A block of pixels at a time up to the first and the last that
        // differ: a progress step changes a few columns of a wide row.
        constexpr int kBlock = 16;
        constexpr std::size_t kBlockBytes = kBlock * sizeof(Pixel);
        int left = 0, right = W;
        while (left + kBlock <= W && std::memcmp(from + left, to + left, kBlockBytes) == 0) left += kBlock;
        while (left < W && from[left] == to[left]) ++left;
        if (left == W) continue;
        while (right - kBlock > left && std::memcmp(from + right - kBlock, to + right - kBlock, kBlockBytes) == 0)
            right -= kBlock;
        while (from[right - 1] == to[right - 1]) --right;
        std::copy(from + left, from + right, to + left);
        if (!runs.empty() && runs.back().bottom == y)
            runs.back() = {std::min(runs.back().left, left), runs.back().top, std::max(runs.back().right, right), y + 1};
        else
            runs.push_back({left, y, right, y + 1});
    }
    return runs;
}

}  // namespace vyx::platform::ui
