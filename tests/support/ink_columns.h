// How wide the text drawn in a box is: the span of the columns holding a
// pixel that stands out from the box's background, read at its right edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/types.h"

namespace vyx::testing {

struct InkSpan {
    int first = -1, last = -1;  // columns; -1 for no ink
    int Width() const { return first < 0 ? 0 : last - first + 1; }
};

// rgb(x, y) gives 0xRRGGBB (or 0xBBGGRR: both sides share the order).
template <typename Rgb>
InkSpan InkColumns(Rgb rgb, const platform::ui::Rect& box, int threshold = 120) {
    const std::uint32_t bg = rgb(box.right - 1, (box.top + box.bottom) / 2) & 0xFFFFFFu;
    auto far = [&](std::uint32_t c) {
        int d = 0;
        for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((c >> s) & 0xFF) - static_cast<int>((bg >> s) & 0xFF));
        return d > threshold;
    };
    int first = -1, last = -1;
    for (int x = box.left; x < box.right; ++x)
        for (int y = box.top; y < box.bottom; ++y)
            if (far(rgb(x, y) & 0xFFFFFFu)) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

template <typename Rgb>
int InkWidth(Rgb rgb, const platform::ui::Rect& box, int threshold = 120) {
    return InkColumns(rgb, box, threshold).Width();
}

}  // namespace vyx::testing
