/*
 * Encodes pictures in memory and hands the finished bytes to an atomic file write, so a failed
 * encoding never reaches the target. SaveDibPicture has two ways: opaque JPEG with a usable
 * quality goes straight from the rows to the JPEG writer, and everything else becomes a bitmap and
 * passes through SavePicture. Both ways must keep giving the same bytes, so a change to the
 * defaults of one has to be made in the other.
 */
#include "engine/pictures/picture_files.h"

#include <vector>

#include "platform/draw/gdip/jpeg_writer.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/vb.h"

namespace vyx::engine::pictures {

namespace gdip = platform::draw::gdip;

std::string FindEncoder(std::string_view mimeType) {
    for (const auto& e : gdip::GetImageEncoders())
        if (vb::TextEquals(e.mimeType, mimeType)) return e.mimeType;
    return {};
}

bool SavePicture(const gdip::Bitmap& bitmap, const std::string& path, std::string_view mimeType,
                 const gdip::EncoderParameters& params) {
    const std::string mime = FindEncoder(mimeType);
    // A path ending in a slash names a folder, so it is refused before the work of encoding.
    if (mime.empty() || path.empty() || path.back() == '/') return false;
    std::vector<std::uint8_t> bytes;
    if (bitmap.SaveToBytes(mime, params, bytes) != gdip::Status::Ok || bytes.empty()) return false;
    return platform::files::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
}

bool SaveDibPicture(const platform::draw::Dib& picture, const std::string& path, const EncoderChoice& encoder) {
    const std::string mime = FindEncoder(encoder.mime);
    const std::optional<int> quality = encoder.params.quality;
    // What the bitmap's encoder writes: a new bitmap's 96 dpi, no Exif (a
    // bitmap of a DIB has none), the fourth byte unread; a quality out of
    // range fails there.
    const bool direct = mime == "image/jpeg" && !picture.PerPixelAlpha() &&
                        (!quality || (*quality >= 0 && *quality <= 100));
    if (!direct) {
        auto bitmap = gdip::Bitmap::FromDib(picture);
        return bitmap && SavePicture(*bitmap, path, encoder.mime, encoder.params);
    }
    if (path.empty() || path.back() == '/') return false;
    // Row reads the pixels past cairo, so drawing still pending on the surface has to be finished
    // first.
    cairo_surface_flush(picture.Surface());
    std::vector<std::uint8_t> bytes;
    const platform::draw::codec::JpegRowSource rows = [&picture](int y) { return picture.Row(y); };
    if (!platform::draw::codec::WriteJpeg(picture.Width(), picture.Height(), rows, quality.value_or(75),
                                          std::make_pair(96, 96), bytes))
        return false;
    return platform::files::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644);
}

// Only JPEG takes the quality; for the other formats the argument is ignored.
EncoderChoice ScreenshotEncoder(const std::string& format, std::int32_t quality) {
    namespace gdip = platform::draw::gdip;
    EncoderChoice c;
    if (format == "jpg" || format == "jpeg") {
        c.mime = "image/jpeg";
        c.params.quality = quality;
    } else if (format == "png") {
        c.mime = "image/png";
    } else if (format == "tif" || format == "tiff") {
        c.mime = "image/tiff";
        c.params.compression = gdip::tiff_compression::None;
        c.params.colorDepth = 24;
    } else {
        c.mime = "image/bmp";
    }
    return c;
}

// A copy whose palette makes opaque white transparent; pixels keep their
// palette entries, so white pixels come out transparent.
std::unique_ptr<gdip::Bitmap> WhiteTransparentCopy(const gdip::Bitmap& picture) {
    const gdip::Palette& palette = picture.GetPalette();
    // A GDI+ palette is 8 bytes of flags and count plus 4 per entry: 8 + 256 * 4 = 1032.
    if (palette.ByteSize() > 1032) return nullptr;
    auto copy = picture.Clone();
    if (!copy) return nullptr;
    if (palette.entries.empty()) return copy;  // no palette: written as plain GIF
    gdip::Palette transparent = palette;
    // Flag 1 marks a GDI+ palette whose entries carry alpha.
    transparent.flags |= 1u;
    // Only exact white turns transparent: 0xFFFEFEFE stays as it is. The other entries are made
    // fully opaque.
    for (gdip::Argb& e : transparent.entries) e = e == 0xFFFFFFFFu ? 0x00FFFFFFu : (e | 0xFF000000u);
    if (copy->SetPalette(transparent) != gdip::Status::Ok) return nullptr;
    // Catches pixels that still read as opaque white once the new palette is set.
    for (int y = 0; y < copy->Height(); ++y)
        for (int x = 0; x < copy->Width(); ++x)
            if (copy->GetPixel(x, y) == 0xFFFFFFFFu) copy->SetPixel(x, y, 0x00FFFFFFu);
    return copy;
}

}  // namespace vyx::engine::pictures
