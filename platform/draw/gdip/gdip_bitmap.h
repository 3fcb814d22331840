#pragma once
// GDI+ bitmaps: pixels held premultiplied in a Cairo ARGB32 surface, read
// from files or memory and saved through encoders chosen by MIME type.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/color.h"
#include "platform/draw/dib.h"
#include "platform/draw/gdip/gdip_types.h"

namespace vyx::platform::draw::gdip {

struct ImageCodecInfo {
    std::string mimeType;
    std::string formatDescription;
    std::string filenameExtension;
};
// The encoders: "image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png".
const std::vector<ImageCodecInfo>& GetImageEncoders();
bool HasEncoder(std::string_view mimeType);

// GDI+ TIFF compression values.
namespace tiff_compression {
constexpr int Lzw = 2, Ccitt3 = 3, Ccitt4 = 4, Rle = 5, None = 6;
}

struct EncoderParameters {
    std::optional<int> quality;      // JPEG 0..100
    std::optional<int> compression;  // TIFF
    std::optional<int> colorDepth;   // TIFF 24 or 32
    bool keepExif = true;            // JPEG: write the source's EXIF segment back
};

struct Palette {
    unsigned flags = 0;  // bit 0: has alpha
    std::vector<Argb> entries;
    // Bytes of the flat API's palette record (flags, count, entries).
    int ByteSize() const { return 8 + 4 * static_cast<int>(entries.size()); }
};

struct BitmapData {
    int width = 0, height = 0, stride = 0;
    int pixelFormat = 0;
    unsigned mode = 0;
    int x = 0, y = 0;
    std::vector<std::uint8_t> pixels;  // top row first
};

class Bitmap {
public:
    // Fails (nullptr) for zero, negative or huge sizes and with GDI+ unavailable.
    static std::unique_ptr<Bitmap> Create(int width, int height, int pixelFormat = pixel_format::Argb32);
    static std::unique_ptr<Bitmap> FromFile(const std::string& path, Status* status = nullptr);
    static std::unique_ptr<Bitmap> FromBytes(std::span<const std::uint8_t> bytes, Status* status = nullptr);
    // GdipCreateBitmapFromHBITMAP: a 32bppRGB copy, the fourth byte ignored
    // unless the Dib carries per-pixel alpha.
    static std::unique_ptr<Bitmap> FromDib(const Dib& dib);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    std::unique_ptr<Bitmap> Clone() const;

    int Width() const;
    int Height() const;
    int PixelFormat() const { return format_; }
    float HorizontalResolution() const { return dpiX_; }
    float VerticalResolution() const { return dpiY_; }
    Status SetResolution(float dpiX, float dpiY);

    Argb GetPixel(int x, int y) const;
    Status SetPixel(int x, int y, Argb color);

    // Palette of an indexed picture (read from GIF files); empty otherwise.
    const Palette& GetPalette() const { return palette_; }
    Status SetPalette(const Palette& p);

    Status LockBits(int x, int y, int w, int h, unsigned mode, int pixelFormat, BitmapData& data);
    Status UnlockBits(BitmapData& data);

    // Scaled copy (GetThumbnailImage), bilinear.
    std::unique_ptr<Bitmap> GetThumbnail(int width, int height) const;
    // GdipCreateHBITMAPFromBitmap: composited over the background colour.
    DibPtr ToDib(ColorRef background) const;

    Status Save(const std::string& path, std::string_view mimeType, const EncoderParameters& params = {}) const;
    Status SaveToBytes(std::string_view mimeType, const EncoderParameters& params,
                       std::vector<std::uint8_t>& out) const;

    // The JPEG APP1 (EXIF) segment read with the picture, empty if none.
    const std::vector<std::uint8_t>& ExifSegment() const { return exif_; }
    void SetExifSegment(std::vector<std::uint8_t> seg) { exif_ = std::move(seg); }

    cairo_surface_t* Surface() const { return surface_; }

private:
    Bitmap() = default;
    friend class BitmapAccess;
    cairo_surface_t* surface_ = nullptr;
    int format_ = pixel_format::Argb32;
    float dpiX_ = 96.0f, dpiY_ = 96.0f;
    Palette palette_;
    std::vector<std::uint8_t> exif_;
};

// Image attributes for DrawImage: a colour matrix and a colour key.
struct ColorMatrix {
    float m[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
};
struct ImageAttributes {
    std::optional<ColorMatrix> matrix;
    // Pixels whose channels all lie within [low, high] become transparent.
    std::optional<std::pair<Argb, Argb>> colorKey;
    // A convenience: only the alpha scale (matrix[3][3]).
    static ImageAttributes WithAlpha(float alpha);
};

}  // namespace vyx::platform::draw::gdip
