#pragma once
// Picture files through GdkPixbuf (reading; JPEG, PNG, TIFF, BMP output)
// and giflib (GIF output).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::draw::codec {

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // straight alpha, top row first
    bool hasAlpha = false;
    std::string format;               // "jpeg", "png", "gif", "bmp", "tiff", "ico", ...
    std::optional<std::pair<float, float>> dpi;
    std::vector<std::uint8_t> exif;   // JPEG APP1 segment
    std::optional<std::vector<std::uint32_t>> palette;  // GIF colour table
};

// nullopt for bytes that are no picture, truncated or corrupt pictures and
// pictures beyond the size limit of Dib.
std::optional<Decoded> Decode(std::span<const std::uint8_t> bytes);
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

struct EncodeOptions {
    int quality = 75;          // JPEG
    int tiffCompression = 1;   // libtiff code: 1 none, 5 LZW, 32773 PackBits
    bool keepAlpha = false;    // PNG and TIFF with an alpha channel
    std::optional<std::pair<float, float>> dpi;
    std::vector<std::uint8_t> exif;                     // JPEG
    const std::vector<std::uint32_t>* palette = nullptr;  // GIF
};

// mime: "image/jpeg", "image/png", "image/tiff", "image/bmp", "image/gif".
bool Encode(std::string_view mime, int width, int height, const std::vector<std::uint32_t>& argb,
            const EncodeOptions& options, std::vector<std::uint8_t>& out);

}  // namespace vyx::platform::draw::codec
