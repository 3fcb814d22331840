#pragma once
// Baseline JPEG straight from 32-bit pixels with libjpeg-turbo: the bytes
// GdkPixbuf's JPEG saver writes for the same pixels, without its copies.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vyx::platform::draw::codec {

// argb: width x height pixels 0xAARRGGBB, top row first; the fourth byte
// is not written. dpi (whole numbers) goes into the JFIF header. False on
// any encoder error, `out` then empty.
bool WriteJpeg(int width, int height, const std::uint32_t* argb, int quality,
               std::optional<std::pair<int, int>> dpi, std::vector<std::uint8_t>& out);
// The same bytes from pixels kept row by row: rowAt(y) gives the `width`
// pixels of row y (top row 0), read while that row is encoded.
using JpegRowSource = std::function<const std::uint32_t*(int y)>;
bool WriteJpeg(int width, int height, const JpegRowSource& rowAt, int quality,
               std::optional<std::pair<int, int>> dpi, std::vector<std::uint8_t>& out);

}  // namespace vyx::platform::draw::codec
