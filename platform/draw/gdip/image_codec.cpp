/*
 * Turns picture bytes into straight ARGB pixels with their metadata, and such pixels back into
 * file bytes. Decode first checks that the data has its end marker, then feeds a GdkPixbuf loader
 * whose size callback can veto the picture, and finally takes resolution, EXIF and GIF palette
 * from the original bytes. Encode picks a writer by MIME type: giflib for GIF, the libjpeg writer
 * for JPEG, GdkPixbuf for the rest. Metadata that a writer does not take is put into the finished
 * bytes afterwards.
 */
#include "platform/draw/gdip/image_codec.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/draw/dib.h"
#include "platform/draw/gdip/gif_codec.h"
#include "platform/draw/gdip/jpeg_writer.h"
#include "platform/draw/gdip/picture_metadata.h"

namespace vyx::platform::draw::codec {
namespace {

// Carries the verdict of the size callback back to Decode, on whose stack it lives while the
// loader runs.
struct SizeGuard {
    bool tooLarge = false;
};

// Called by the loader once the header has given the size, before it allocates the pixels. The
// product is taken in 64 bits, so large sides cannot overflow it.
void OnSizePrepared(GdkPixbufLoader* loader, int w, int h, gpointer data) {
    auto* guard = static_cast<SizeGuard*>(data);
    if (w <= 0 || h <= 0 || w > Dib::kMaxSide || h > Dib::kMaxSide ||
        static_cast<long long>(w) * h > Dib::kMaxPixels) {
        // Decode a single pixel instead of allocating the picture; refused below.
        guard->tooLarge = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

// GdkPixbuf hands out what it decoded of a cut-off PNG or JPEG without an
// error; a picture whose closing marker is missing counts as truncated.
bool LooksComplete(std::span<const std::uint8_t> b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        std::size_t i = 8;
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 + len. An
        // IHDR with 13 data bytes at offset 8 leads to the next chunk at 33.
        while (i + 12 <= b.size()) {
            const std::uint32_t len = (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) |
                                      (std::uint32_t(b[i + 2]) << 8) | b[i + 3];
            // Comparing with the rest avoids a sum that could overflow; the loop condition keeps
            // the subtraction from wrapping.
            if (len > b.size() - i - 12) return false;
            if (std::memcmp(&b[i + 4], "IEND", 4) == 0) return true;
            i += 12 + len;
        }
        return false;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // The search starts at 2, so 0 can stand for "no start-of-scan marker found".
        std::size_t sos = 0;
        for (std::size_t i = 2; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xDA) {
                sos = i;
                break;
            }
        if (sos == 0) return false;
        // Searches backwards, so bytes appended after the end marker are accepted. An end marker
        // located before the scan does not count.
        for (std::size_t i = b.size() - 1; i > sos + 1; --i)
            if (b[i - 1] == 0xFF && b[i] == 0xD9) return true;
        return false;
    }
    // Other formats get no check here and are left to the loader.
    return true;
}

}  // namespace

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Refuses files above 2 GiB before any memory is reserved. An empty file is a success with an
    // empty vector.
    if (size < 0 || size > (1LL << 31)) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what is still buffered, so a full disk may show only here. It runs even after
    // a short write, and either failure removes the partial file.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::optional<Decoded> Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || !LooksComplete(bytes)) return std::nullopt;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeGuard guard;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &guard);
    GError* err = nullptr;
    bool ok = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &err) != FALSE;
    if (err) {
        g_error_free(err);
        // GLib expects a null error pointer on entry, so it is reset before the close call uses it
        // again.
        err = nullptr;
    }
    // A truncated file reports its failure at close.
    const bool closed = gdk_pixbuf_loader_close(loader, &err) != FALSE;
    if (err) g_error_free(err);
    ok = ok && closed && !guard.tooLarge;
    // The pixbuf belongs to the loader: everything needed from it is copied before the loader is
    // released at the end.
    GdkPixbuf* pb = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::optional<Decoded> result;
    if (pb && gdk_pixbuf_get_colorspace(pb) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pb) == 8) {
        Decoded d;
        d.width = gdk_pixbuf_get_width(pb);
        d.height = gdk_pixbuf_get_height(pb);
        d.hasAlpha = gdk_pixbuf_get_has_alpha(pb);
        const int channels = gdk_pixbuf_get_n_channels(pb);
        // Rows can be padded, so they are stepped by the stride and not by width * channels.
        const int stride = gdk_pixbuf_get_rowstride(pb);
        const guint8* px = gdk_pixbuf_read_pixels(pb);
        d.argb.resize(static_cast<std::size_t>(d.width) * d.height);
        for (int y = 0; y < d.height; ++y) {
            const guint8* row = px + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < d.width; ++x) {
                const guint8* p = row + x * channels;
                // Without an alpha channel the pixel becomes opaque: bytes 10 20 30 (hex) give
                // 0xFF102030.
                const std::uint32_t a = d.hasAlpha ? p[3] : 255;
                d.argb[static_cast<std::size_t>(y) * d.width + x] = (a << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            }
        }
        if (GdkPixbufFormat* f = gdk_pixbuf_loader_get_format(loader)) {
            gchar* name = gdk_pixbuf_format_get_name(f);
            d.format = name ? name : "";
            g_free(name);
        }
        d.dpi = meta::ReadResolution(bytes);
        if (d.format == "jpeg") d.exif = meta::ExtractExifSegment(bytes);
        if (d.format == "gif") d.palette = gif::ReadPalette(bytes);
        result = std::move(d);
    }
    g_object_unref(loader);
    return result;
}

bool Encode(std::string_view mime, int width, int height, const std::vector<std::uint32_t>& argb,
            const EncodeOptions& o, std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * height) return false;
    if (mime == "image/gif") return gif::Encode(width, height, argb, o.palette, out);
    if (mime == "image/jpeg") {
        std::optional<std::pair<int, int>> dpi;
        // A resolution that is not finite is dropped and the picture still written; others are
        // rounded, so 95.99 becomes 96.
        if (o.dpi && std::isfinite(o.dpi->first) && std::isfinite(o.dpi->second)) {
            dpi = std::make_pair(static_cast<int>(std::lround(o.dpi->first)),
                                 static_cast<int>(std::lround(o.dpi->second)));
        }
        if (!WriteJpeg(width, height, argb.data(), o.quality, dpi, out)) return false;
        if (!o.exif.empty()) meta::InsertExifSegment(out, o.exif);
        return true;
    }
    const char* type = mime == "image/png"    ? "png"
                       : mime == "image/tiff" ? "tiff"
                       : mime == "image/bmp"  ? "bmp"
                                              : nullptr;
    if (!type) return false;
    // Without the alpha channel the pixels keep their colour values as they are; nothing is
    // blended against a background.
    const bool alpha = o.keepAlpha && (mime == "image/png" || mime == "image/tiff");
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
    if (!pb) return false;
    const int stride = gdk_pixbuf_get_rowstride(pb);
    const int channels = alpha ? 4 : 3;
    guint8* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < height; ++y) {
        guint8* row = px + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = argb[static_cast<std::size_t>(y) * width + x];
            guint8* p = row + x * channels;
            p[0] = static_cast<guint8>(v >> 16);
            p[1] = static_cast<guint8>(v >> 8);
            p[2] = static_cast<guint8>(v);
            if (alpha) p[3] = static_cast<guint8>(v >> 24);
        }
    }
    std::vector<std::string> keys, values;
    if (mime == "image/tiff") {
        keys.push_back("compression");
        values.push_back(std::to_string(o.tiffCompression));
    }
    // The BMP resolution is not passed as a saver option but handed to PatchBmpResolution once the
    // bytes exist.
    if (o.dpi && mime != "image/bmp") {
        keys.push_back("x-dpi");
        values.push_back(std::to_string(static_cast<int>(std::lround(o.dpi->first))));
        keys.push_back("y-dpi");
        values.push_back(std::to_string(static_cast<int>(std::lround(o.dpi->second))));
    }
    // GdkPixbuf wants two parallel arrays ending in null. The pointers refer into keys and values,
    // so they are collected only when both are complete: a growing vector could move its strings.
    std::vector<char*> k, v;
    for (auto& s : keys) k.push_back(s.data());
    for (auto& s : values) v.push_back(s.data());
    k.push_back(nullptr);
    v.push_back(nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* err = nullptr;
    const bool ok = gdk_pixbuf_save_to_bufferv(pb, &buffer, &size, type, k.data(), v.data(), &err) != FALSE;
    if (err) g_error_free(err);
    g_object_unref(pb);
    if (!ok) {
        g_free(buffer);
        return false;
    }
    // The saver's buffer comes from GLib's allocator, so it is copied out and released with
    // g_free.
    out.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    if (mime == "image/bmp") {
        meta::ZeroBmpRowPadding(out);
        if (o.dpi) meta::PatchBmpResolution(out, o.dpi->first, o.dpi->second);
    }
    return true;
}

}  // namespace vyx::platform::draw::codec
