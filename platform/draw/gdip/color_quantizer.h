#pragma once
// Reduces straight-alpha ARGB pixels to at most 256 palette entries
// (median cut), for GIF output.
#include <cstdint>
#include <vector>

namespace vyx::platform::draw::quant {

struct Indexed {
    std::vector<std::uint32_t> palette;  // 0xAARRGGBB, alpha 0 only for the transparent entry
    std::vector<std::uint8_t> indices;   // one per pixel
    int transparentIndex = -1;
};

// Pixels with alpha below 128 become the transparent entry.
Indexed Quantize(const std::vector<std::uint32_t>& argb, int maxColors = 256);
// Maps pixels to a given palette (nearest colour); entries with alpha 0
// and pixels with alpha below 128 map to the first transparent entry.
Indexed MapToPalette(const std::vector<std::uint32_t>& argb, const std::vector<std::uint32_t>& palette);

}  // namespace vyx::platform::draw::quant
