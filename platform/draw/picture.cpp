/*
 * Turns picture files into pixels that can be drawn, and turns those pixels back into BMP or ICO
 * bytes. Loading decodes to straight ARGB, chooses between icon, translucent and opaque, fills a
 * Dib to match and passes it to FromIcon or FromDib. Pixels with alpha are premultiplied in
 * memory, which the blend in Render expects, and saving an icon divides the alpha out again. The
 * mask is kept apart from the colours, one byte per pixel, and is packed to bits only on saving.
 */
#include "platform/draw/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/gdip/image_codec.h"

namespace vyx::platform::draw {
namespace {

// Writes the low byte first whatever the machine's byte order, and drops bits above the sixteenth.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// BITMAPINFOHEADER of a 32-bit bottom-up DIB; height doubled for icons.
void PutInfoHeader(std::vector<std::uint8_t>& b, int w, int h, std::uint32_t imageSize) {
    // For icons the caller passes twice the height, because the ICO format counts the colour rows
    // and the mask rows together.
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0);
    Put32(b, imageSize);
    Put32(b, 3780);  // 96 dpi in pixels per metre
    Put32(b, 3780);
    Put32(b, 0);
    Put32(b, 0);
}

}  // namespace

// One pixel is 26.46 units and is stored as 26, which converts back to 0.98 and rounds to 1, so a
// pixel count survives the round trip.
long PixelsToHimetric(int pixels) { return std::lround(pixels * 2540.0 / 96.0); }
int HimetricToPixels(long himetric) { return static_cast<int>(std::lround(himetric * 96.0 / 2540.0)); }

PicturePtr Picture::FromDib(DibPtr dib) {
    if (!dib) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::Bitmap;
    p->bitmap_ = std::move(dib);
    return p;
}

PicturePtr Picture::FromIcon(DibPtr color, std::vector<std::uint8_t> mask) {
    // MaskBit indexes the mask by the bitmap's width and height, so a mask of another size must be
    // refused here.
    if (!color || mask.size() != static_cast<std::size_t>(color->Width()) * color->Height()) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::Icon;
    p->bitmap_ = std::move(color);
    p->mask_ = std::move(mask);
    return p;
}

PicturePtr Picture::LoadFromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!codec::ReadFile(path, bytes)) return nullptr;
    return LoadFromBytes(bytes);
}

PicturePtr Picture::LoadFromBytes(std::span<const std::uint8_t> bytes) {
    std::optional<codec::Decoded> d = codec::Decode(bytes);
    if (!d) return nullptr;
    const bool icon = d->format == "ico" || d->format == "ani" || d->format == "icns";
    bool translucent = false;
    // A file may have an alpha channel and still be fully opaque. Only a pixel with alpha below
    // 255 makes a bitmap translucent.
    if (d->hasAlpha)
        for (std::uint32_t v : d->argb)
            if ((v >> 24) != 255) {
                translucent = true;
                break;
            }
    // By the GDI convention a negative height means top-down rows, the order in which the decoded
    // pixels are read below.
    auto dib = Dib::Create(d->width, -d->height, icon || translucent);
    if (!dib) return nullptr;
    std::vector<std::uint8_t> mask;
    if (icon) mask.resize(static_cast<std::size_t>(d->width) * d->height);
    for (int y = 0; y < d->height; ++y) {
        std::uint32_t* row = dib->Row(y);
        for (int x = 0; x < d->width; ++x) {
            const std::size_t k = static_cast<std::size_t>(y) * d->width + x;
            const std::uint32_t v = d->argb[k], a = v >> 24;
            if (icon || translucent) {
                // Premultiplies with rounding: a channel of 200 at alpha 128 becomes 100.
                auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                row[x] = (a << 24) | (pm((v >> 16) & 0xFF) << 16) | (pm((v >> 8) & 0xFF) << 8) | pm(v & 0xFF);
            } else {
                row[x] = v & 0x00FFFFFFu;  // an opaque bitmap: GDI leaves the fourth byte 0
            }
            // Only fully transparent pixels set the mask; partly transparent ones are left to the
            // alpha channel.
            if (icon) mask[k] = a == 0 ? 1 : 0;
        }
    }
    dib->MarkDirty();
    return icon ? FromIcon(std::move(dib), std::move(mask)) : FromDib(std::move(dib));
}

bool Picture::MaskBit(int x, int y) const {
    if (type_ != PictureType::Icon || x < 0 || y < 0 || x >= WidthPixels() || y >= HeightPixels()) return false;
    return mask_[static_cast<std::size_t>(y) * WidthPixels() + x] != 0;
}

bool Picture::Render(DeviceContext& dc, int x, int y, int w, int h) const {
    if (!bitmap_) return false;
    DeviceContext src(bitmap_);
    if (bitmap_->PerPixelAlpha()) {
        // Source alpha must be asked for explicitly, so that the premultiplied pixels are blended
        // by their own alpha.
        BlendFunction bf;
        bf.alphaFormat = kAcSrcAlpha;
        return dc.AlphaBlend(x, y, w, h, src, 0, 0, bitmap_->Width(), bitmap_->Height(), bf);
    }
    return dc.StretchBlt(x, y, w, h, &src, 0, 0, bitmap_->Width(), bitmap_->Height(), rop::SrcCopy);
}

bool Picture::Save(const std::string& path) const {
    if (!bitmap_) return false;
    return codec::WriteFile(path, SaveToBytes());
}

std::vector<std::uint8_t> Picture::SaveToBytes() const {
    if (!bitmap_) return {};
    const int w = bitmap_->Width(), h = bitmap_->Height();
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(w) * h * 4;
    std::vector<std::uint8_t> out;
    if (type_ == PictureType::Icon) {
        const int maskRow = DibRowBytes(w, 1);
        const std::uint32_t maskBytes = static_cast<std::uint32_t>(maskRow) * h;
        Put16(out, 0);
        Put16(out, 1);  // icon
        Put16(out, 1);  // one image
        // The directory has one byte for each dimension, and 0 stands for 256. The info header
        // carries the full size.
        out.push_back(static_cast<std::uint8_t>(w >= 256 ? 0 : w));
        out.push_back(static_cast<std::uint8_t>(h >= 256 ? 0 : h));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, 40 + pixelBytes + maskBytes);
        // The image starts behind the 6-byte file header and the single 16-byte directory entry.
        Put32(out, 22);
        PutInfoHeader(out, w, h * 2, pixelBytes + maskBytes);
        for (int y = h - 1; y >= 0; --y) {
            const std::uint32_t* row = bitmap_->Row(y);
            for (int x = 0; x < w; ++x) {
                // Icon files hold straight alpha.
                const std::uint32_t v = row[x], a = v >> 24;
                // Undoes the premultiplication: 100 at alpha 128 gives 199, so a channel can come
                // back slightly off its first value. The cap at 255 keeps a channel from spilling
                // into its neighbour, and alpha 0 skips the division.
                auto un = [a](std::uint32_t c) { return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
                Put32(out, (a << 24) | (un((v >> 16) & 0xFF) << 16) | (un((v >> 8) & 0xFF) << 8) | un(v & 0xFF));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            // Mask bits run from the high bit down: x = 10 sets 0x20 in byte 1. The row starts as
            // zeros, so its padding is zero too.
            std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
            for (int x = 0; x < w; ++x)
                if (MaskBit(x, y)) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            out.insert(out.end(), row.begin(), row.end());
        }
    } else {
        out.push_back('B');
        out.push_back('M');
        Put32(out, 14 + 40 + pixelBytes);
        Put32(out, 0);
        Put32(out, 14 + 40);
        PutInfoHeader(out, w, h, pixelBytes);
        // The header's positive height means bottom-up, so the last row is written first. At four
        // bytes per pixel rows need no padding.
        for (int y = h - 1; y >= 0; --y) {
            const std::uint32_t* row = bitmap_->Row(y);
            for (int x = 0; x < w; ++x) Put32(out, row[x]);
        }
    }
    return out;
}

}  // namespace vyx::platform::draw
