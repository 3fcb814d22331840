/*
 * Finds the samples of a PCM WAVE image by walking its chunks from byte 12, after the RIFF header.
 * Numbers are put together byte by byte as little-endian, so neither alignment nor the machine's
 * byte order matters. The helpers check no bounds; ParseWaveImage does so before it calls them.
 */
#include "platform/audio/wave_image.h"

#include <cstring>

namespace vyx::platform::audio {
namespace {

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<WaveLayout> ParseWaveImage(std::span<const std::uint8_t> image) {
    if (image.size() < 12 || !Tag(image, 0, "RIFF") || !Tag(image, 8, "WAVE")) return std::nullopt;
    WaveLayout w;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= image.size()) {
        const std::uint32_t size = U32(image, at + 4);
        const std::size_t body = at + 8;
        if (Tag(image, at, "fmt ")) {
            if (size < 16 || body + 16 > image.size()) return std::nullopt;
            w.formatTag = U16(image, body);
            w.channels = U16(image, body + 2);
            w.sampleRate = U32(image, body + 4);
            w.bitsPerSample = U16(image, body + 14);
            haveFormat = true;
        } else if (Tag(image, at, "data")) {
            // The walk ends at the first "data" chunk, so the format must have come before it.
            if (!haveFormat) return std::nullopt;
            w.dataOffset = body;
            // With the samples starting at byte 44 of a 1044-byte image, a stated size of 4000
            // becomes 1000.
            w.dataSize = std::min<std::size_t>(size, image.size() - body);
            if (w.formatTag != 1 || w.channels == 0 || w.sampleRate == 0) return std::nullopt;
            if (w.bitsPerSample != 8 && w.bitsPerSample != 16 && w.bitsPerSample != 24 &&
                w.bitsPerSample != 32)
                return std::nullopt;
            return w;
        }
        // Chunks are padded to an even length.
        const std::size_t next = body + std::size_t(size) + (size & 1u);
        // Where size_t has 32 bits a huge chunk size can wrap the sum; without this test the walk
        // could go back and loop forever.
        if (next <= at) return std::nullopt;
        at = next;
    }
    return std::nullopt;
}

}  // namespace vyx::platform::audio
