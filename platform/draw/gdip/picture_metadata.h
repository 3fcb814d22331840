#pragma once
// Resolution and EXIF in picture-file bytes: read from JFIF, pHYs, TIFF and
// BMP headers, written by patching the encoded bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vyx::platform::draw::meta {

// Dots per inch stored in the file, when it stores any.
std::optional<std::pair<float, float>> ReadResolution(std::span<const std::uint8_t> bytes);
// The whole APP1 "Exif" segment of a JPEG (marker included), empty if none.
std::vector<std::uint8_t> ExtractExifSegment(std::span<const std::uint8_t> jpeg);
// Puts an APP1 segment after the JFIF header of a JPEG (replacing an old one).
bool InsertExifSegment(std::vector<std::uint8_t>& jpeg, std::span<const std::uint8_t> segment);
// BMP: biXPelsPerMeter and biYPelsPerMeter.
bool PatchBmpResolution(std::vector<std::uint8_t>& bmp, float dpiX, float dpiY);
// BMP without compression: the bytes that pad every pixel row to four bytes
// become 0 (an encoder may leave them as its buffer held them).
bool ZeroBmpRowPadding(std::vector<std::uint8_t>& bmp);

}  // namespace vyx::platform::draw::meta
