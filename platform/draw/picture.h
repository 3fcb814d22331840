#pragma once
// Picture objects (StdPicture): a bitmap or an icon with a
// handle and a size in HIMETRIC units and in pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/dib.h"

namespace vyx::platform::draw {

enum class PictureType { None = 0, Bitmap = 1, Icon = 3 };

// 2540 HIMETRIC units per inch at 96 pixels per inch, rounded.
long PixelsToHimetric(int pixels);
int HimetricToPixels(long himetric);

class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture {
public:
    // A bitmap picture that owns the Dib (nullptr for a null Dib).
    static PicturePtr FromDib(DibPtr dib);
    // An icon: colour pixels with per-pixel alpha and a 1-bit mask
    // (mask bit set = transparent), both of the same size.
    static PicturePtr FromIcon(DibPtr color, std::vector<std::uint8_t> mask);
    // Any picture file GdkPixbuf reads; icons (.ico, .cur) become icons.
    // nullptr when the file is missing, truncated, corrupt or too large.
    static PicturePtr LoadFromFile(const std::string& path);
    static PicturePtr LoadFromBytes(std::span<const std::uint8_t> bytes);

    PictureType Type() const { return type_; }
    std::uintptr_t Handle() const { return bitmap_ ? bitmap_->Handle() : 0; }
    int WidthPixels() const { return bitmap_ ? bitmap_->Width() : 0; }
    int HeightPixels() const { return bitmap_ ? bitmap_->Height() : 0; }
    long WidthHimetric() const { return PixelsToHimetric(WidthPixels()); }
    long HeightHimetric() const { return PixelsToHimetric(HeightPixels()); }
    const DibPtr& Bitmap() const { return bitmap_; }
    // Icon mask, one byte per pixel (1 transparent), row-major top-down.
    const std::vector<std::uint8_t>& Mask() const { return mask_; }
    bool MaskBit(int x, int y) const;

    // Draws the picture scaled into (x, y, w, h): bitmaps are copied,
    // icons and per-pixel-alpha bitmaps are blended.
    bool Render(DeviceContext& dc, int x, int y, int w, int h) const;
    // SavePicture: a 32-bit BMP for bitmaps, the icon's pixels as an .ico.
    bool Save(const std::string& path) const;
    // The bytes Save writes (empty for a picture without pixels); LoadFromBytes reads them back.
    std::vector<std::uint8_t> SaveToBytes() const;

private:
    PictureType type_ = PictureType::None;
    DibPtr bitmap_;
    std::vector<std::uint8_t> mask_;
};

}  // namespace vyx::platform::draw
