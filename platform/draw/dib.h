#pragma once
// A 32-bit device-independent bitmap section over a Cairo image surface.
// Pixels are B, G, R and a fourth byte; a positive height is bottom-up
// (storage row 0 is the picture's bottom row), a negative height top-down.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/draw/geometry.h"

namespace vyx::platform::draw {

class Dib {
public:
    // Refuses sizes that are zero, negative in width, or beyond kMaxPixels.
    static constexpr long long kMaxSide = 65535;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;  // 256 MB of pixels

    // perPixelAlpha: the fourth byte is premultiplied alpha (Cairo ARGB32);
    // otherwise the surface is opaque (Cairo RGB24) and drawing ignores it.
    static std::shared_ptr<Dib> Create(int width, int height, bool perPixelAlpha = false);
    // A top-down copy of the pixels of another Dib.
    static std::shared_ptr<Dib> Copy(const Dib& other);
    // A top-down opaque Dib over memory it does not own (rows packed,
    // stride 4 × width); the memory must outlive it.
    static std::shared_ptr<Dib> Wrap(std::uint8_t* bits, int width, int height);

    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }           // always positive
    int SignedHeight() const { return bottomUp_ ? height_ : -height_; }
    bool BottomUp() const { return bottomUp_; }
    bool PerPixelAlpha() const { return perPixelAlpha_; }
    // Marks the fourth byte as premultiplied alpha (or not) without touching pixels.
    void SetPerPixelAlpha(bool on);

    // Storage as the owner of a DIB section sees it (row 0 first in memory).
    std::uint8_t* Bits() { return data_; }
    const std::uint8_t* Bits() const { return data_; }
    int Stride() const { return width_ * 4; }
    std::size_t ByteSize() const { return static_cast<std::size_t>(width_) * height_ * 4; }

    // Row y of the picture, counted from the top.
    std::uint32_t* Row(int y);
    const std::uint32_t* Row(int y) const;
    std::uint32_t PixelAt(int x, int y) const { return Row(y)[x]; }
    void SetPixelAt(int x, int y, std::uint32_t v) { Row(y)[x] = v; }

    // The Cairo surface over the same memory (top-down view).
    cairo_surface_t* Surface() const { return surface_; }
    // Call after writing pixels directly, before drawing with Cairo again.
    void MarkDirty() const;
    // Every byte of the rectangles (picture coordinates, cut to the bitmap)
    // zero, as in a new bitmap; a picture drawn again in parts starts there.
    void Clear(std::span<const Rect> rects);

    // A non-zero number naming this bitmap (what Windows calls its bitmap handle).
    std::uintptr_t Handle() const { return handle_; }

private:
    Dib() = default;
    int width_ = 0;
    int height_ = 0;
    bool bottomUp_ = false;
    bool perPixelAlpha_ = false;
    bool ownsData_ = true;
    std::uint8_t* data_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    std::uintptr_t handle_ = 0;
};

using DibPtr = std::shared_ptr<Dib>;

// Header of the bitmap transfers (BITMAPINFOHEADER fields the code uses).
struct BitmapInfo {
    int width = 0;
    int height = 0;      // positive: rows bottom-up; negative: top-down
    int bitCount = 32;   // 32 or 24
};

// GetDIBits / SetDIBits for 32- and 24-bit rows; rows are 4-byte aligned.
// Returns the number of rows copied (0 on failure).
int GetDIBits(const Dib& dib, int startRow, int rows, void* out, const BitmapInfo& info);
int SetDIBits(Dib& dib, int startRow, int rows, const void* in, const BitmapInfo& info);
// Bytes of one row in the transfer format.
int DibRowBytes(int width, int bitCount);

}  // namespace vyx::platform::draw
