#include "mainwindow/startup/program_icon.h"

#include <vector>

#include "platform/draw/dib.h"

namespace vyx::mainwindow {

platform::draw::PicturePtr ProgramIcon() {
    constexpr int kSize = 16;
    auto dib = platform::draw::Dib::Create(kSize, kSize, true);
    if (!dib) return nullptr;
    std::vector<std::uint8_t> mask(kSize * kSize, 0);
    constexpr std::uint32_t kBlue = 0xFF2D7DD2u, kWhite = 0xFFFFFFFFu;  // opaque, premultiplied
    for (int y = 0; y < kSize; ++y) {
        std::uint32_t* row = dib->Row(y);
        for (int x = 0; x < kSize; ++x) {
            // Corners cut as a radius of about two pixels.
            const int dx = x < 2 ? 2 - x : (x > 13 ? x - 13 : 0), dy = y < 2 ? 2 - y : (y > 13 ? y - 13 : 0);
            if (dx * dx + dy * dy > 4) {
                row[x] = 0;
                mask[static_cast<std::size_t>(y) * kSize + x] = 1;
                continue;
            }
            // The triangle: from x 5 to 11, narrowing to the right around row 7.5.
            const double half = (11 - x) * 0.6;
            const bool play = x >= 5 && x <= 11 && y >= 7.5 - half && y <= 7.5 + half;
            row[x] = play ? kWhite : kBlue;
        }
    }
    return platform::draw::Picture::FromIcon(std::move(dib), std::move(mask));
}

}  // namespace vyx::mainwindow
