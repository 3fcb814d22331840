#include "theme/algae_background.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/draw/dib.h"

namespace modAlgae {
namespace {

int Channel(std::int32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// `ground` moved a little toward `pattern` by `t` (0..1).
std::uint32_t Mix(std::int32_t ground, std::int32_t pattern, double t) {
    auto one = [&](int shift) {
        double v = Channel(ground, shift) + (Channel(pattern, shift) - Channel(ground, shift)) * t;
        return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    // Colour references are blue-green-red; pixels are 0xAARRGGBB.
    return 0xFF000000u | (one(0) << 16) | (one(8) << 8) | one(16);
}

}  // namespace

void DrawAlgaeBackground(vyx::platform::draw::PicturePtr& Picture, std::int32_t Width, std::int32_t Height,
                         std::int32_t StrandColor, std::int32_t BackColor, std::int32_t, std::int32_t, float,
                         std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t BackgroundMode,
                         std::uint8_t, std::uint8_t, bool, std::int32_t CenterX, std::int32_t CenterY, std::uint8_t,
                         std::int32_t, double, float, float, float, float) {
    try {
        if (Width <= 0 || Height <= 0) return;
        if (BackColor == -1) BackColor = std::rand() & 0xFFFFFF;
        auto dib = vyx::platform::draw::Dib::Create(Width, Height);
        if (!dib) return;
        const double cx = CenterX >= 0 ? CenterX : Width / 2.0;
        const double cy = CenterY >= 0 ? CenterY : Height / 2.0;
        const double reach = std::hypot(std::max(cx, Width - cx), std::max(cy, Height - cy));
        for (int y = 0; y < Height; ++y) {
            std::uint32_t* row = dib->Row(y);
            for (int x = 0; x < Width; ++x) {
                // Mode 2 shades outward from the centre, mode 1 from the top-left corner.
                double t = BackgroundMode == 2 ? std::hypot(x - cx, y - cy) / reach
                                               : (static_cast<double>(x) / Width + static_cast<double>(y) / Height) / 2;
                row[x] = Mix(BackColor, StrandColor, 0.25 * t);
            }
        }
        dib->MarkDirty();
        Picture = vyx::platform::draw::Picture::FromDib(std::move(dib));
    } catch (...) {
    }
}

}  // namespace modAlgae
