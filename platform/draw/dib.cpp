/*
 * Pairs a block of 32-bit pixels with a Cairo surface over the same memory, and copies rows
 * between it and 24- or 32-bit transfer buffers. Create and Wrap build the pair; Copy goes through
 * Create. Storage may run bottom-up, so pixel access goes through Row, which counts picture rows
 * from the top. Clear and the row transfers flush the surface before touching pixels and mark it
 * dirty after writing.
 */
#include "platform/draw/dib.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vyx::platform::draw {
namespace {
// Starts above zero and moves in steps of 4, so the first bitmap gets 4096 and the next 4100.
// Being atomic, it gives distinct numbers to bitmaps made on different threads.
std::atomic<std::uintptr_t> g_nextHandle{0x1000};
}

std::shared_ptr<Dib> Dib::Create(int width, int height, bool perPixelAlpha) {
    if (width <= 0 || height == 0) return nullptr;
    // Widened before the sign change, because the lowest int has no positive counterpart in int.
    const long long h = height < 0 ? -static_cast<long long>(height) : height;
    if (width > kMaxSide || h > kMaxSide || static_cast<long long>(width) * h > kMaxPixels) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(h) * 4;
    auto* raw = static_cast<std::uint8_t*>(std::malloc(bytes));
    if (!raw) return nullptr;
    // Written, not left to calloc (which a plain memset after malloc would
    // become): drawing reads a pixel before writing it, and a first read of
    // fresh memory maps the shared zero page, whose first write then flushes
    // the TLB of every CPU running one of our threads, page by page.
    explicit_bzero(raw, bytes);
    std::shared_ptr<Dib> dib(new (std::nothrow) Dib());
    if (!dib) {
        std::free(raw);
        return nullptr;
    }
    dib->width_ = width;
    dib->height_ = static_cast<int>(h);
    dib->bottomUp_ = height > 0;
    dib->perPixelAlpha_ = perPixelAlpha;
    dib->data_ = raw;
    // Four bytes a pixel need no row padding. For a 3 x 4 bottom-up bitmap the stride is 12, top
    // is raw + 36 and each further picture row lies 12 bytes lower.
    const int stride = width * 4;
    // Bottom-up storage: Cairo sees the top row at the end, walking backwards.
    std::uint8_t* top = dib->bottomUp_ ? raw + static_cast<std::size_t>(h - 1) * stride : raw;
    dib->surface_ = cairo_image_surface_create_for_data(top, perPixelAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                        width, static_cast<int>(h), dib->bottomUp_ ? -stride : stride);
    if (cairo_surface_status(dib->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;  // destructor frees
    dib->handle_ = g_nextHandle.fetch_add(4);
    return dib;
}

std::shared_ptr<Dib> Dib::Copy(const Dib& other) {
    // The negative height asks for top-down storage; Row on both sides then puts the rows in order
    // whichever way the source is stored.
    auto dib = Create(other.width_, -other.height_, other.perPixelAlpha_);
    if (!dib) return nullptr;
    for (int y = 0; y < other.height_; ++y) std::memcpy(dib->Row(y), other.Row(y), static_cast<std::size_t>(other.Stride()));
    return dib;
}

std::shared_ptr<Dib> Dib::Wrap(std::uint8_t* bits, int width, int height) {
    if (!bits || width <= 0 || height <= 0) return nullptr;
    if (width > kMaxSide || height > kMaxSide || static_cast<long long>(width) * height > kMaxPixels) return nullptr;
    std::shared_ptr<Dib> dib(new (std::nothrow) Dib());
    if (!dib) return nullptr;
    dib->width_ = width;
    dib->height_ = height;
    // Must precede the status check below: its early return runs the destructor, which would
    // otherwise free the caller's memory.
    dib->ownsData_ = false;
    dib->data_ = bits;
    dib->surface_ = cairo_image_surface_create_for_data(bits, CAIRO_FORMAT_RGB24, width, height, width * 4);
    if (cairo_surface_status(dib->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    dib->handle_ = g_nextHandle.fetch_add(4);
    return dib;
}

Dib::~Dib() {
    if (surface_) cairo_surface_destroy(surface_);
    if (ownsData_) std::free(data_);
}

// Cairo fixes a surface's format when it is made, so a change builds a second surface over the
// same pixels. The old one goes only once the new one is good; on failure surface and flag stay as
// they were. A pointer taken from Surface() earlier may dangle afterwards.
void Dib::SetPerPixelAlpha(bool on) {
    if (on == perPixelAlpha_) return;
    cairo_surface_flush(surface_);
    const int stride = width_ * 4;
    std::uint8_t* top = bottomUp_ ? data_ + static_cast<std::size_t>(height_ - 1) * stride : data_;
    cairo_surface_t* s = cairo_image_surface_create_for_data(top, on ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_,
                                                             height_, bottomUp_ ? -stride : stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    cairo_surface_destroy(surface_);
    surface_ = s;
    perPixelAlpha_ = on;
}

// y is not checked and must lie in 0 .. height - 1. With 4 bottom-up rows, picture row 0 is
// storage row 3.
std::uint32_t* Dib::Row(int y) {
    const int storage = bottomUp_ ? height_ - 1 - y : y;
    return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::size_t>(storage) * Stride());
}

const std::uint32_t* Dib::Row(int y) const {
    const int storage = bottomUp_ ? height_ - 1 - y : y;
    return reinterpret_cast<const std::uint32_t*>(data_ + static_cast<std::size_t>(storage) * Stride());
}

void Dib::MarkDirty() const { cairo_surface_mark_dirty(surface_); }

void Dib::Clear(std::span<const Rect> rects) {
    cairo_surface_flush(surface_);
    const Rect bounds{0, 0, width_, height_};
    for (const Rect& rect : rects) {
        const Rect r = rect.Intersect(bounds);
        for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, 0u);
    }
    MarkDirty();
}

// Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3 words or
// 12 bytes, the last 3 being padding.
int DibRowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

namespace {
// Width and height must match the Dib exactly, but a band of rows may be moved: with 10 rows,
// start 8 and count 2 pass, while count 3 fails and nothing is copied.
bool TransferOk(const Dib& dib, int startRow, int rows, const BitmapInfo& info) {
    if (info.bitCount != 32 && info.bitCount != 24) return false;
    if (info.width != dib.Width() || info.height == 0) return false;
    const int h = info.height < 0 ? -info.height : info.height;
    if (h != dib.Height() || startRow < 0 || rows <= 0 || startRow + rows > h) return false;
    return true;
}
// Picture row of transfer row i (transfer rows count from the first in memory).
int PictureRow(int i, const BitmapInfo& info, int h) { return info.height > 0 ? h - 1 - i : i; }
}  // namespace

int GetDIBits(const Dib& dib, int startRow, int rows, void* out, const BitmapInfo& info) {
    if (!out || !TransferOk(dib, startRow, rows, info)) return 0;
    cairo_surface_flush(dib.Surface());
    const int h = dib.Height();
    const int rowBytes = DibRowBytes(info.width, info.bitCount);
    auto* dst = static_cast<std::uint8_t*>(out);
    for (int i = 0; i < rows; ++i) {
        // For bottom-up transfers the scan line numbers count from the bottom.
        const int scan = startRow + i;
        const std::uint32_t* src = dib.Row(PictureRow(scan, info, h));
        std::uint8_t* d = dst + static_cast<std::size_t>(i) * rowBytes;
        if (info.bitCount == 32) {
            std::memcpy(d, src, static_cast<std::size_t>(info.width) * 4);
        } else {
            // Pixel 0x00112233 goes out as bytes 33, 22, 11 (hex). The fourth byte is dropped and
            // row padding is left unwritten.
            for (int x = 0; x < info.width; ++x) {
                d[x * 3] = static_cast<std::uint8_t>(src[x]);
                d[x * 3 + 1] = static_cast<std::uint8_t>(src[x] >> 8);
                d[x * 3 + 2] = static_cast<std::uint8_t>(src[x] >> 16);
            }
        }
    }
    return rows;
}

int SetDIBits(Dib& dib, int startRow, int rows, const void* in, const BitmapInfo& info) {
    if (!in || !TransferOk(dib, startRow, rows, info)) return 0;
    cairo_surface_flush(dib.Surface());
    const int h = dib.Height();
    const int rowBytes = DibRowBytes(info.width, info.bitCount);
    const auto* srcBytes = static_cast<const std::uint8_t*>(in);
    for (int i = 0; i < rows; ++i) {
        const int scan = startRow + i;
        std::uint32_t* d = dib.Row(PictureRow(scan, info, h));
        const std::uint8_t* s = srcBytes + static_cast<std::size_t>(i) * rowBytes;
        if (info.bitCount == 32) {
            std::memcpy(d, s, static_cast<std::size_t>(info.width) * 4);
        } else {
            // A 24-bit source has no fourth byte, so the one in the Dib is kept; the 32-bit copy
            // above replaces it.
            for (int x = 0; x < info.width; ++x)
                d[x] = (d[x] & 0xFF000000u) | s[x * 3] | (static_cast<std::uint32_t>(s[x * 3 + 1]) << 8) |
                       (static_cast<std::uint32_t>(s[x * 3 + 2]) << 16);
        }
    }
    dib.MarkDirty();
    return rows;
}

}  // namespace vyx::platform::draw
