#pragma once
// GIF output with giflib, and the palette of GIF input.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vyx::platform::draw::gif {

// Straight ARGB pixels, top row first. With a palette the pixels are mapped
// to it (entries of alpha 0 are transparent); otherwise they are quantised.
bool Encode(int width, int height, const std::vector<std::uint32_t>& argb, const std::vector<std::uint32_t>* palette,
            std::vector<std::uint8_t>& out);
// The colour table of the first image (entries 0xFFRRGGBB, the transparent
// one with alpha 0), nullopt when the bytes are no readable GIF.
std::optional<std::vector<std::uint32_t>> ReadPalette(std::span<const std::uint8_t> bytes);

}  // namespace vyx::platform::draw::gif
