// Reading the parts of a RIFF/WAVE image that a sound player needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vyx::platform::audio {

struct WaveLayout {
    std::uint16_t formatTag = 0;     // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::size_t dataOffset = 0;      // byte offset of the samples in the image
    std::size_t dataSize = 0;        // clipped to the bytes the image holds
};

// The layout of a PCM WAVE image; no value when the image is not one (no
// "RIFF"/"WAVE", no "fmt " or "data" chunk, a chunk running past the end).
std::optional<WaveLayout> ParseWaveImage(std::span<const std::uint8_t> image);

}  // namespace vyx::platform::audio
