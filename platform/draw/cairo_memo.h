// Drawings remembered by what they draw and the pixels they drew over: the
// same drawing over the same pixels gives the same pixels, so a control that
// paints one caption on the same face for each of its states and every step
// of a fade pays for the rasterising once. The thread's last results are
// kept; nothing but pixels is compared, so a remembered result is exact.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/draw/dib.h"
#include "platform/draw/geometry.h"

namespace vyx::platform::draw::cairo_memo {

// Boxes larger than this many pixels are not remembered.
inline constexpr int kLargestBox = 256 * 256;

// When a drawing described by `what` was made in `box` of a picture whose
// pixels there were as they are now, puts its result there and says true.
bool Paste(Dib& target, const Rect& box, std::string_view what);
// The pixels of `box`, to keep with the result.
std::vector<std::uint32_t> Take(const Dib& target, const Rect& box);
// Keeps the result now in `box`, made by `what` over `before`.
void Keep(const Dib& target, const Rect& box, std::string_view what, std::vector<std::uint32_t> before);

}  // namespace vyx::platform::draw::cairo_memo
