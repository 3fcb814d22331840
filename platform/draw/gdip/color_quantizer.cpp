/*
 * Reduces pixels to a palette and one byte index per pixel. Quantize chooses the colours: the
 * exact ones if they fit, otherwise averages of boxes made by repeatedly splitting the widest box
 * at its median. It then hands the palette to MapToPalette, which also serves callers that bring
 * their own palette and which finds an index for each pixel. Alpha is reduced to two states: below
 * 128 counts as transparent, and the rest is matched by its RGB value alone.
 */
#include "platform/draw/gdip/color_quantizer.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vyx::platform::draw::quant {
namespace {

struct Box {
    std::vector<std::uint32_t> colors;  // opaque 0x00RRGGBB, with repeats
};

// Channel 0 is red, 1 green and 2 blue: for 0x123456, channel 1 shifts by 8 and gives 0x34.
int Channel(std::uint32_t c, int ch) { return static_cast<int>((c >> (16 - 8 * ch)) & 0xFF); }

// Returns the channel with the widest spread and puts that spread in range. Ties go to the lower
// channel, and an empty box leaves range at -1.
int LongestChannel(const Box& b, int& range) {
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (std::uint32_t c : b.colors) {
            lo = std::min(lo, Channel(c, ch));
            hi = std::max(hi, Channel(c, ch));
        }
        if (hi - lo > range) {
            range = hi - lo;
            best = ch;
        }
    }
    return best;
}

// Divides by the number of colours, so the box must not be empty. Repeats count, which pulls the
// average towards frequent colours. The result is opaque.
std::uint32_t Average(const Box& b) {
    unsigned long long s[3] = {0, 0, 0};
    for (std::uint32_t c : b.colors)
        for (int ch = 0; ch < 3; ++ch) s[ch] += static_cast<unsigned long long>(Channel(c, ch));
    const auto n = static_cast<unsigned long long>(b.colors.size());
    return 0xFF000000u | static_cast<std::uint32_t>((s[0] / n) << 16) | static_cast<std::uint32_t>((s[1] / n) << 8) |
           static_cast<std::uint32_t>(s[2] / n);
}

// Compares squared RGB distances, where the lowest index wins a tie. Entries with alpha 0 are
// passed over so that an opaque pixel does not turn transparent through a near colour; if no entry
// is left, the result is 0.
int Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t c, int skip) {
    int best = 0;
    long bestD = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == skip || (palette[i] >> 24) == 0) continue;
        long d = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const long e = Channel(palette[i], ch) - Channel(c, ch);
            d += e * e;
        }
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

Indexed MapToPalette(const std::vector<std::uint32_t>& argb, const std::vector<std::uint32_t>& palette) {
    Indexed out;
    out.palette = palette;
    if (out.palette.empty()) out.palette.push_back(0xFF000000u);
    for (std::size_t i = 0; i < out.palette.size(); ++i)
        if ((out.palette[i] >> 24) == 0) {
            out.transparentIndex = static_cast<int>(i);
            break;
        }
    const bool anyTransparentPixel = std::any_of(argb.begin(), argb.end(), [](std::uint32_t p) { return (p >> 24) < 128; });
    // A transparent entry is added only while its index still fits in a byte. With 256 opaque
    // entries the index stays -1, and transparent pixels are matched by colour further down.
    if (out.transparentIndex < 0 && anyTransparentPixel && out.palette.size() < 256) {
        out.transparentIndex = static_cast<int>(out.palette.size());
        out.palette.push_back(0);
    }
    // Pictures repeat colours a lot, so the palette search runs once per distinct RGB value.
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    out.indices.resize(argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = argb[i];
        if ((p >> 24) < 128 && out.transparentIndex >= 0) {
            out.indices[i] = static_cast<std::uint8_t>(out.transparentIndex);
            continue;
        }
        const std::uint32_t key = p & 0x00FFFFFFu;
        auto it = cache.find(key);
        if (it == cache.end()) {
            // An exact match wins, also a transparent entry of that colour.
            int idx = -1;
            // The search goes on past a transparent match in case an opaque entry has the same
            // colour; the opaque one is then taken.
            for (std::size_t k = 0; k < out.palette.size(); ++k)
                if ((out.palette[k] & 0x00FFFFFFu) == key) {
                    idx = static_cast<int>(k);
                    if ((out.palette[k] >> 24) != 0) break;
                }
            if (idx < 0) idx = Nearest(out.palette, key, -1);
            it = cache.emplace(key, static_cast<std::uint8_t>(idx)).first;
        }
        out.indices[i] = it->second;
    }
    return out;
}

Indexed Quantize(const std::vector<std::uint32_t>& argb, int maxColors) {
    maxColors = std::clamp(maxColors, 2, 256);
    const bool transparent = std::any_of(argb.begin(), argb.end(), [](std::uint32_t p) { return (p >> 24) < 128; });
    // One slot is held back for the transparent entry, so the palette stays within maxColors: 256
    // leaves 255 for colours.
    const int slots = transparent ? maxColors - 1 : maxColors;
    std::unordered_map<std::uint32_t, int> unique;
    for (std::uint32_t p : argb)
        if ((p >> 24) >= 128) {
            unique.emplace(p & 0x00FFFFFFu, 0);
            // One colour too many already settles the choice below, so counting stops there.
            if (static_cast<int>(unique.size()) > slots) break;
        }
    std::vector<std::uint32_t> palette;
    if (static_cast<int>(unique.size()) <= slots) {
        for (const auto& [c, _] : unique) palette.push_back(0xFF000000u | c);
        // The hash map has no defined order; sorting makes the palette the same for the same
        // colours.
        std::sort(palette.begin(), palette.end());
    } else {
        // Median cut over a sample of the pixels (every pixel up to 1M).
        Box all;
        // Integer division sets the step: 4,194,304 pixels give 4, so every fourth pixel is
        // sampled, while anything under 2,097,152 gives 1.
        const std::size_t step = std::max<std::size_t>(1, argb.size() / (1u << 20));
        for (std::size_t i = 0; i < argb.size(); i += step)
            if ((argb[i] >> 24) >= 128) all.colors.push_back(argb[i] & 0x00FFFFFFu);
        std::vector<Box> boxes{std::move(all)};
        while (static_cast<int>(boxes.size()) < slots) {
            // Starting from a range of 0 means a box of one repeated colour is not picked. When no
            // box can be split, the loop ends with fewer boxes than slots.
            int pick = -1, pickRange = 0, pickCh = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].colors.size() < 2) continue;
                int range = 0;
                const int ch = LongestChannel(boxes[i], range);
                if (range > pickRange) {
                    pickRange = range;
                    pick = static_cast<int>(i);
                    pickCh = ch;
                }
            }
            if (pick < 0) break;
            Box& b = boxes[static_cast<std::size_t>(pick)];
            // Boxes picked here hold at least two colours, so both halves get some: five colours
            // split into two and three. A full sort is not needed, because nth_element already
            // puts the lower values before the middle.
            const auto mid = b.colors.begin() + static_cast<long>(b.colors.size() / 2);
            std::nth_element(b.colors.begin(), mid, b.colors.end(),
                             [pickCh](std::uint32_t x, std::uint32_t y) { return Channel(x, pickCh) < Channel(y, pickCh); });
            Box other;
            other.colors.assign(mid, b.colors.end());
            b.colors.erase(mid, b.colors.end());
            // This may move the boxes and leave b dangling, so b has to be cut down before it.
            boxes.push_back(std::move(other));
        }
        for (const Box& b : boxes)
            if (!b.colors.empty()) palette.push_back(Average(b));
    }
    if (transparent) palette.push_back(0);
    return MapToPalette(argb, palette);
}

}  // namespace vyx::platform::draw::quant
