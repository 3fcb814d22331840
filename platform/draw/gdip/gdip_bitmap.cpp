/*
 * Keeps a picture as premultiplied 32-bit pixels in a Cairo surface, whatever pixel format it
 * reports. The format is a label that decides how colours are converted on the way in and out: by
 * single pixel, by locked rectangle, by encoder or as a Dib. An indexed picture therefore stores
 * real colours, with its palette beside them. Code that touches the pixel memory directly flushes
 * the surface first and marks it dirty after writing, because Cairo may hold pending drawing or
 * cached copies.
 */
#include "platform/draw/gdip/gdip_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/image_codec.h"

namespace vyx::platform::draw::gdip {
namespace {

// The product is taken in 64 bits so that two large sides cannot overflow before the comparison.
bool SizeOk(int w, int h) {
    return w > 0 && h > 0 && w <= Dib::kMaxSide && h <= Dib::kMaxSide && static_cast<long long>(w) * h <= Dib::kMaxPixels;
}

bool HasAlphaFormat(int f) { return f == pixel_format::Argb32 || f == pixel_format::PArgb32; }

// Scales each colour channel by alpha, rounded to nearest: 0x80FF0000 becomes 0x80800000, since
// (255 * 128 + 127) / 255 is 128. Alpha 0 gives 0, so the colour of a fully transparent pixel is
// lost.
std::uint32_t Premultiply(std::uint32_t v) {
    const std::uint32_t a = v >> 24;
    if (a == 255) return v;
    if (a == 0) return 0;
    auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
}

// Reverses Premultiply as far as 8 bits allow: 0x80800000 gives back 0xFFs red at alpha 0x80. At
// low alpha little is left; with alpha 1 a channel can come back only as 0 or 255. The cap at 255
// covers pixels whose channel is larger than their alpha, which would otherwise spill into the
// next channel.
std::uint32_t Unpremultiply(std::uint32_t v) {
    const std::uint32_t a = v >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : v;
    auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (ch((v >> 16) & 0xFF) << 16) | (ch((v >> 8) & 0xFF) << 8) | ch(v & 0xFF);
}

// The stride counts bytes, so the offset is added before the cast to 32-bit pixels. Flushing and
// marking dirty are left to the caller.
std::uint32_t* SurfaceRow(cairo_surface_t* s, int y) {
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                            static_cast<std::size_t>(y) * cairo_image_surface_get_stride(s));
}

// Returns 0 for a format not handled here; Create and LockBits use that to refuse it.
int BytesPerPixel(int format) {
    switch (format) {
        case pixel_format::Indexed8: return 1;
        case pixel_format::Rgb24: return 3;
        case pixel_format::Rgb32:
        case pixel_format::Argb32:
        case pixel_format::PArgb32: return 4;
        default: return 0;
    }
}

}  // namespace

const std::vector<ImageCodecInfo>& GetImageEncoders() {
    static const std::vector<ImageCodecInfo> kEncoders = {
        {"image/bmp", "BMP", "*.BMP;*.DIB;*.RLE"},
        {"image/jpeg", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF"},
        {"image/gif", "GIF", "*.GIF"},
        {"image/tiff", "TIFF", "*.TIF;*.TIFF"},
        {"image/png", "PNG", "*.PNG"},
    };
    return kEncoders;
}

// The comparison is exact, so "image/PNG" is not found.
bool HasEncoder(std::string_view mime) {
    for (const auto& e : GetImageEncoders())
        if (e.mimeType == mime) return true;
    return false;
}

// The other matrix entries keep their identity values, so colours pass unchanged and alpha is
// multiplied: 0.5 halves it.
ImageAttributes ImageAttributes::WithAlpha(float alpha) {
    ImageAttributes a;
    a.matrix = ColorMatrix{};
    a.matrix->m[3][3] = alpha;
    return a;
}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int pixelFormat) {
    if (GdiPlusUnavailable() || !SizeOk(width, height) || BytesPerPixel(pixelFormat) == 0) return nullptr;
    // Owned from the start, so the early return below still destroys the surface. The constructor
    // is private, which rules out make_unique.
    std::unique_ptr<Bitmap> b(new Bitmap());
    b->surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(b->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    b->format_ = pixelFormat;
    // Cairo hands out a zeroed surface, which reads as fully transparent. Argb32, PArgb32 and
    // Indexed8 keep that.
    if (!HasAlphaFormat(pixelFormat) && pixelFormat != pixel_format::Indexed8) {
        // Formats without alpha start opaque black.
        for (int y = 0; y < height; ++y) std::fill_n(SurfaceRow(b->surface_, y), width, 0xFF000000u);
        cairo_surface_mark_dirty(b->surface_);
    }
    return b;
}

Bitmap::~Bitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

int Bitmap::Width() const { return cairo_image_surface_get_width(surface_); }
int Bitmap::Height() const { return cairo_image_surface_get_height(surface_); }

// Decodes to straight ARGB, then premultiplies into a new surface. A picture that decodes but is
// too large for Create is reported as OutOfMemory, as is a failed allocation.
std::unique_ptr<Bitmap> Bitmap::FromBytes(std::span<const std::uint8_t> bytes, Status* status) {
    auto fail = [status](Status s) -> std::unique_ptr<Bitmap> {
        if (status) *status = s;
        return nullptr;
    };
    if (GdiPlusUnavailable()) return fail(Status::GdiplusNotInitialized);
    std::optional<codec::Decoded> d = codec::Decode(bytes);
    if (!d) return fail(Status::UnknownImageFormat);
    int format = d->hasAlpha ? pixel_format::Argb32 : pixel_format::Rgb24;
    // A palette takes precedence over the alpha flag when the format is chosen.
    if (d->palette) format = pixel_format::Indexed8;
    // Created as Argb32 to skip the opaque fill, as the loop below writes each pixel anyway; the
    // real format is set afterwards.
    auto b = Create(d->width, d->height, pixel_format::Argb32);
    if (!b) return fail(Status::OutOfMemory);
    b->format_ = format;
    cairo_surface_flush(b->surface_);
    for (int y = 0; y < d->height; ++y) {
        std::uint32_t* row = SurfaceRow(b->surface_, y);
        for (int x = 0; x < d->width; ++x) row[x] = Premultiply(d->argb[static_cast<std::size_t>(y) * d->width + x]);
    }
    cairo_surface_mark_dirty(b->surface_);
    // Both values must be positive to be taken; otherwise the default of 96 stays for both.
    if (d->dpi && d->dpi->first > 0 && d->dpi->second > 0) {
        b->dpiX_ = d->dpi->first;
        b->dpiY_ = d->dpi->second;
    }
    if (d->palette) {
        b->palette_.entries = *d->palette;
        b->palette_.flags = std::any_of(d->palette->begin(), d->palette->end(), [](Argb c) { return (c >> 24) != 255; }) ? 1u : 0u;
    }
    b->exif_ = std::move(d->exif);
    if (status) *status = Status::Ok;
    return b;
}

// Any failure to read the file is reported as FileNotFound, whatever its cause.
std::unique_ptr<Bitmap> Bitmap::FromFile(const std::string& path, Status* status) {
    std::vector<std::uint8_t> bytes;
    if (!codec::ReadFile(path, bytes)) {
        if (status) *status = Status::FileNotFound;
        return nullptr;
    }
    return FromBytes(bytes, status);
}

// With per-pixel alpha the rows are copied as they are and labelled PArgb32, without a conversion.
// Otherwise the top byte is set to 255, because a 0 there would make the pixel transparent in the
// surface.
std::unique_ptr<Bitmap> Bitmap::FromDib(const Dib& dib) {
    auto b = Create(dib.Width(), dib.Height(), dib.PerPixelAlpha() ? pixel_format::PArgb32 : pixel_format::Rgb32);
    if (!b) return nullptr;
    cairo_surface_flush(dib.Surface());
    const bool alpha = dib.PerPixelAlpha();
    const int width = dib.Width();
    for (int y = 0; y < dib.Height(); ++y) {
        const std::uint32_t* src = dib.Row(y);
        std::uint32_t* dst = SurfaceRow(b->surface_, y);
        if (alpha) std::memcpy(dst, src, static_cast<std::size_t>(width) * 4);
        else for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
    }
    cairo_surface_mark_dirty(b->surface_);
    return b;
}

// Copies the stored premultiplied pixels directly, so no rounding is added, then carries over
// format, resolution, palette and EXIF data. The copy shares nothing with its source.
std::unique_ptr<Bitmap> Bitmap::Clone() const {
    auto b = Create(Width(), Height(), pixel_format::Argb32);
    if (!b) return nullptr;
    cairo_surface_flush(surface_);
    for (int y = 0; y < Height(); ++y) std::memcpy(SurfaceRow(b->surface_, y), SurfaceRow(surface_, y), static_cast<std::size_t>(Width()) * 4);
    cairo_surface_mark_dirty(b->surface_);
    b->format_ = format_;
    b->dpiX_ = dpiX_;
    b->dpiY_ = dpiY_;
    b->palette_ = palette_;
    b->exif_ = exif_;
    return b;
}

Status Bitmap::SetResolution(float dpiX, float dpiY) {
    // Written as a negated test so that NaN is refused too. The resolution is only recorded;
    // pixels are not rescaled.
    if (!(dpiX > 0) || !(dpiY > 0)) return Status::InvalidParameter;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    return Status::Ok;
}

// Returns the straight colour. A point outside the picture gives 0, the same value as a fully
// transparent pixel. After SetPixel with partial alpha the result can differ slightly from what
// was set, through rounding.
Argb Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    cairo_surface_flush(surface_);
    return Unpremultiply(SurfaceRow(surface_, y)[x]);
}

Status Bitmap::SetPixel(int x, int y, Argb color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Status::InvalidParameter;
    // A format without alpha has to stay opaque, so the given alpha is overridden.
    if (!HasAlphaFormat(format_) && format_ != pixel_format::Indexed8) color |= 0xFF000000u;
    cairo_surface_flush(surface_);
    SurfaceRow(surface_, y)[x] = Premultiply(color);
    cairo_surface_mark_dirty(surface_);
    return Status::Ok;
}

// Stored pixels are not recoloured. The new entries take effect in later indexed locks and when an
// Indexed8 picture is saved. The limit of 256 keeps an index within a byte.
Status Bitmap::SetPalette(const Palette& p) {
    if (p.entries.size() > 256) return Status::InvalidParameter;
    palette_ = p;
    return Status::Ok;
}

// Works on a copy: the caller gets or supplies a buffer in the asked format, and the surface
// changes only when UnlockBits writes that buffer back. The rectangle has to lie wholly inside the
// picture.
Status Bitmap::LockBits(int x, int y, int w, int h, unsigned mode, int pixelFormat, BitmapData& data) {
    const int bpp = BytesPerPixel(pixelFormat);
    if (bpp == 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > Width() || y + h > Height()) return Status::InvalidParameter;
    if (pixelFormat == pixel_format::Indexed8 && palette_.entries.empty()) return Status::InvalidParameter;
    // Rows are padded to a multiple of four bytes: five Rgb24 pixels need 15 bytes and take 16.
    const int stride = ((w * bpp) + 3) & ~3;
    const bool user = mode & lock_mode::UserInputBuffer;
    if (user && data.pixels.size() < static_cast<std::size_t>(stride) * h) return Status::InvalidParameter;
    data.width = w;
    data.height = h;
    data.stride = stride;
    data.pixelFormat = pixelFormat;
    data.mode = mode;
    data.x = x;
    data.y = y;
    // A buffer supplied by the caller is left as it is and waits for UnlockBits.
    if (user) return Status::Ok;
    // Without the read flag the buffer stays zeroed, and pixels the caller does not fill are
    // written back as zeros.
    data.pixels.assign(static_cast<std::size_t>(stride) * h, 0);
    if (!(mode & lock_mode::Read)) return Status::Ok;
    cairo_surface_flush(surface_);
    for (int j = 0; j < h; ++j) {
        const std::uint32_t* row = SurfaceRow(surface_, y + j);
        std::uint8_t* out = data.pixels.data() + static_cast<std::size_t>(j) * stride;
        for (int i = 0; i < w; ++i) {
            const std::uint32_t pm = row[x + i];
            const std::uint32_t st = Unpremultiply(pm);
            switch (pixelFormat) {
                case pixel_format::Indexed8: {
                    // The surface holds colours, so the index is searched for. An entry matches
                    // when it is equal, or when its RGB is equal and the pixel is not fully
                    // transparent; the first match wins, and a colour outside the palette gets
                    // index 0.
                    int best = 0;
                    for (std::size_t k = 0; k < palette_.entries.size(); ++k)
                        if (palette_.entries[k] == st || ((palette_.entries[k] & 0xFFFFFF) == (st & 0xFFFFFF) && (st >> 24) != 0)) {
                            best = static_cast<int>(k);
                            break;
                        }
                    out[i] = static_cast<std::uint8_t>(best);
                    break;
                }
                case pixel_format::Rgb24:
                    // The bytes lie in the order blue, green, red.
                    out[i * 3] = static_cast<std::uint8_t>(st);
                    out[i * 3 + 1] = static_cast<std::uint8_t>(st >> 8);
                    out[i * 3 + 2] = static_cast<std::uint8_t>(st >> 16);
                    break;
                case pixel_format::Rgb32: {
                    const std::uint32_t v = st | 0xFF000000u;
                    std::memcpy(out + i * 4, &v, 4);
                    break;
                }
                case pixel_format::Argb32: std::memcpy(out + i * 4, &st, 4); break;
                // PArgb32 is the surface's own layout, so the pixel goes out unconverted.
                default: std::memcpy(out + i * 4, &pm, 4); break;
            }
        }
    }
    return Status::Ok;
}

// Writes the buffer back for locks with the write flag; for a read lock it does nothing and
// returns Ok. Conversion follows the format stored in data, which may differ from the picture's
// own.
Status Bitmap::UnlockBits(BitmapData& data) {
    if (!(data.mode & lock_mode::Write)) return Status::Ok;
    // Checked again, since the fields of data are open to the caller between the two calls.
    if (data.width <= 0 || data.x + data.width > Width() || data.y + data.height > Height()) return Status::InvalidParameter;
    cairo_surface_flush(surface_);
    for (int j = 0; j < data.height; ++j) {
        std::uint32_t* row = SurfaceRow(surface_, data.y + j);
        const std::uint8_t* in = data.pixels.data() + static_cast<std::size_t>(j) * data.stride;
        for (int i = 0; i < data.width; ++i) {
            std::uint32_t v = 0;
            switch (data.pixelFormat) {
                case pixel_format::Indexed8:
                    // An index beyond the palette becomes opaque black.
                    v = in[i] < palette_.entries.size() ? Premultiply(palette_.entries[in[i]]) : 0xFF000000u;
                    break;
                case pixel_format::Rgb24:
                    v = 0xFF000000u | in[i * 3] | (std::uint32_t(in[i * 3 + 1]) << 8) | (std::uint32_t(in[i * 3 + 2]) << 16);
                    break;
                case pixel_format::Rgb32:
                    std::memcpy(&v, in + i * 4, 4);
                    v |= 0xFF000000u;
                    break;
                case pixel_format::Argb32:
                    std::memcpy(&v, in + i * 4, 4);
                    v = Premultiply(v);
                    break;
                // Taken as already premultiplied, so the caller's channels should not exceed their
                // alpha.
                default: std::memcpy(&v, in + i * 4, 4); break;
            }
            row[data.x + i] = v;
        }
    }
    cairo_surface_mark_dirty(surface_);
    // Clears the write flag, so a second call with the same data changes nothing.
    data.mode = 0;
    return Status::Ok;
}

std::unique_ptr<Bitmap> Bitmap::GetThumbnail(int width, int height) const {
    // Scaling blends neighbouring pixels into colours the palette may lack, so an indexed picture
    // gives an Argb32 thumbnail. Palette and EXIF data are not carried over; the resolution is.
    auto b = Create(width, height, format_ == pixel_format::Indexed8 ? pixel_format::Argb32 : format_);
    if (!b) return nullptr;
    cairo_t* cr = cairo_create(b->surface_);
    // Replaces the target, alpha included, instead of blending over the opaque black that some
    // formats start with.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Set before the source, so the source is scaled with it: 200 x 100 drawn to 50 x 50 uses 0.25
    // and 0.5. The two factors are independent, so proportions may change.
    cairo_scale(cr, static_cast<double>(width) / Width(), static_cast<double>(height) / Height());
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Samples just past the border repeat the edge pixels; otherwise the rim would fade towards
    // transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    b->dpiX_ = dpiX_;
    b->dpiY_ = dpiY_;
    return b;
}

DibPtr Bitmap::ToDib(ColorRef background) const {
    auto dib = Dib::Create(Width(), -Height());
    if (!dib) return nullptr;
    cairo_surface_flush(surface_);
    const std::uint32_t bg = ToPixel(background & 0xFFFFFFu);
    for (int y = 0; y < Height(); ++y) {
        const std::uint32_t* src = SurfaceRow(surface_, y);
        std::uint32_t* dst = dib->Row(y);
        for (int x = 0; x < Width(); ++x) {
            const std::uint32_t s = src[x], a = s >> 24;
            std::uint32_t out = 0;
            for (int sh = 0; sh < 24; sh += 8) {
                // The source is already multiplied by alpha, so only the background needs
                // weighting. For 0x80800000 over white, red is 128 + 127 = 255, while green and
                // blue are 0 + 127, giving 0xFFFF7F7F.
                const std::uint32_t v = ((s >> sh) & 0xFF) + (((bg >> sh) & 0xFF) * (255 - a) + 127) / 255;
                out |= std::min<std::uint32_t>(v, 255) << sh;
            }
            dst[x] = out | 0xFF000000u;
        }
    }
    dib->MarkDirty();
    return dib;
}

// Encoders receive straight alpha, so the surface is converted into a separate array first. On
// InvalidParameter, out is left untouched.
Status Bitmap::SaveToBytes(std::string_view mime, const EncoderParameters& params, std::vector<std::uint8_t>& out) const {
    if (!HasEncoder(mime)) return Status::InvalidParameter;
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(Width()) * Height());
    cairo_surface_flush(surface_);
    const int width = Width();
    for (int y = 0; y < Height(); ++y) {
        const std::uint32_t* row = SurfaceRow(surface_, y);
        std::uint32_t* to = argb.data() + static_cast<std::size_t>(y) * width;
        // Opaque rows (a whole sheet, mostly) are the same premultiplied or not.
        if (std::all_of(row, row + width, [](std::uint32_t v) { return (v >> 24) == 255; }))
            std::memcpy(to, row, static_cast<std::size_t>(width) * 4);
        else
            for (int x = 0; x < width; ++x) to[x] = Unpremultiply(row[x]);
    }
    codec::EncodeOptions o;
    o.quality = params.quality.value_or(75);
    if (params.quality && (*params.quality < 0 || *params.quality > 100)) return Status::InvalidParameter;
    // The TIFF file's own compression codes differ from the GDI+ values. CCITT and unknown values
    // fall to the default, LZW.
    switch (params.compression.value_or(tiff_compression::Lzw)) {
        case tiff_compression::None: o.tiffCompression = 1; break;
        case tiff_compression::Rle: o.tiffCompression = 32773; break;
        default: o.tiffCompression = 5; break;
    }
    // An explicit depth decides alone: 32 keeps alpha, another value drops it. Without one the
    // picture's format decides.
    o.keepAlpha = params.colorDepth ? *params.colorDepth == 32 : HasAlphaFormat(format_);
    o.dpi = std::make_pair(dpiX_, dpiY_);
    if (params.keepExif) o.exif = exif_;
    // Only a pointer is passed; it refers to this object's palette and is used during the call
    // below.
    if (format_ == pixel_format::Indexed8 && !palette_.entries.empty()) o.palette = &palette_.entries;
    if (!codec::Encode(mime, Width(), Height(), argb, o, out)) return Status::GenericError;
    return Status::Ok;
}

// Encoding is finished in memory before the file is written, so a failed encoding does not touch
// an existing file.
Status Bitmap::Save(const std::string& path, std::string_view mime, const EncoderParameters& params) const {
    std::vector<std::uint8_t> bytes;
    const Status s = SaveToBytes(mime, params, bytes);
    if (s != Status::Ok) return s;
    return codec::WriteFile(path, bytes) ? Status::Ok : Status::Win32Error;
}

}  // namespace vyx::platform::draw::gdip
