/*
 * Writes a single-image GIF into a byte vector and reads the first image's colour table back from
 * GIF bytes. giflib reaches memory through two callbacks, which find their vector or Reader in the
 * handle's UserData. Encode turns the pixels into palette indices first, then emits the parts in
 * the order the format demands: screen with global table, transparency extension, image
 * descriptor, rows. Once opened, a handle is also closed after a failure.
 */
#include "platform/draw/gdip/gif_codec.h"

#include <gif_lib.h>

#include <cstring>

#include "platform/draw/gdip/color_quantizer.h"

namespace vyx::platform::draw::gif {
namespace {

int WriteBytes(GifFileType* gif, const GifByteType* data, int len) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + len);
    return len;
}

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

// Near the end it gives fewer than len bytes, then 0, which giflib takes as a read error. The
// clamp keeps pos within the span, so the subtraction cannot wrap.
int ReadBytes(GifFileType* gif, GifByteType* buf, int len) {
    auto* r = static_cast<Reader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(len), r->bytes.size() - r->pos);
    std::memcpy(buf, r->bytes.data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

}  // namespace

bool Encode(int width, int height, const std::vector<std::uint32_t>& argb, const std::vector<std::uint32_t>* palette,
            std::vector<std::uint8_t>& out) {
    if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * height) return false;
    if (palette && palette->size() > 256) return false;
    const quant::Indexed idx = palette && !palette->empty() ? quant::MapToPalette(argb, *palette) : quant::Quantize(argb);
    // giflib accepts only table sizes that are powers of two: 5 colours get a table of 8, whose
    // three spare entries stay black.
    int mapSize = 2;
    while (mapSize < static_cast<int>(idx.palette.size())) mapSize *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(mapSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < idx.palette.size(); ++i) {
        colors[i].Red = static_cast<GifByteType>(idx.palette[i] >> 16);
        colors[i].Green = static_cast<GifByteType>(idx.palette[i] >> 8);
        colors[i].Blue = static_cast<GifByteType>(idx.palette[i]);
    }
    out.clear();
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &err);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(mapSize, colors.data());
    bool ok = map != nullptr;
    if (ok) {
        // The version goes out with the screen descriptor, so it is chosen before; the
        // transparency extension needs GIF89a.
        EGifSetGifVersion(gif, true);
        ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    }
    if (ok && idx.transparentIndex >= 0) {
        // Bit 0 of the first byte declares the last byte a transparent index; the zeros are the
        // delay. The block applies to the image that follows it.
        const GifByteType gce[4] = {0x01, 0, 0, static_cast<GifByteType>(idx.transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
    }
    if (ok) ok = EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        // EGifPutLine wants a writable row, and idx is const.
        std::memcpy(line.data(), idx.indices.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width));
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    if (map) GifFreeMapObject(map);
    // Closing writes the trailer, so a failure here also spoils the file.
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    return ok;
}

std::optional<std::vector<std::uint32_t>> ReadPalette(std::span<const std::uint8_t> bytes) {
    Reader r{bytes, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&r, ReadBytes, &err);
    if (!gif) return std::nullopt;
    std::optional<std::vector<std::uint32_t>> result;
    // A screen of gigapixels is refused before giflib allocates it.
    const bool sane = static_cast<long long>(gif->SWidth) * gif->SHeight <= 64LL * 1024 * 1024;
    if (sane && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const ColorMapObject* map = gif->SavedImages[0].ImageDesc.ColorMap ? gif->SavedImages[0].ImageDesc.ColorMap : gif->SColorMap;
        if (map) {
            std::vector<std::uint32_t> pal;
            for (int i = 0; i < map->ColorCount; ++i)
                pal.push_back(0xFF000000u | (std::uint32_t(map->Colors[i].Red) << 16) |
                              (std::uint32_t(map->Colors[i].Green) << 8) | map->Colors[i].Blue);
            GraphicsControlBlock gcb;
            // TransparentColor is -1 when there is none. Otherwise that entry loses its alpha but
            // keeps its colour: 0xFF102030 becomes 0x00102030.
            if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK && gcb.TransparentColor >= 0 &&
                gcb.TransparentColor < static_cast<int>(pal.size()))
                pal[static_cast<std::size_t>(gcb.TransparentColor)] &= 0x00FFFFFFu;
            result = std::move(pal);
        }
    }
    DGifCloseFile(gif, &err);
    return result;
}

}  // namespace vyx::platform::draw::gif
