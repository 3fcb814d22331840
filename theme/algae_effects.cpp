/*
 * Recolours a painted canvas in place, one effect per call. ApplyBackgroundEffect checks the size,
 * wraps canvas and size in a View and hands it to a single helper. The helpers walk the pixels in
 * storage order without a copy of the picture, so those that read other pixels can meet values
 * already changed in the same pass. Rewritten pixels also go to Backup, so that restoring the area
 * under a transient dot brings back the effect too.
 */
#include "theme/algae_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"

namespace modAlgae {
namespace {

using vyx::vb::Rnd;

struct View {
    AlgaeCanvas& canvas;
    std::int64_t W;
    std::int64_t H;

    std::uint8_t* At(std::int64_t x, std::int64_t y) const {
        return canvas.Pixels[static_cast<std::size_t>(y * W + x)];
    }
    void Keep(std::int64_t i) const {
        if (static_cast<std::size_t>(i) < canvas.Backup.size())
            canvas.Backup[static_cast<std::size_t>(i)] = canvas.PixelValues[static_cast<std::size_t>(i)];
    }
};

// Gives each pixel the colour of a random one nearby: with jitter up to 20 columns and rows either
// way, swung by the sine of x and cosine of y, else 0 to 10 further on in both directions. Storage
// row 0 keeps its colours.
void Displace(const View& v, bool jitter) {
    const std::int64_t maxX = std::max<std::int64_t>(v.W - 2, 0);
    const std::int64_t maxY = std::max<std::int64_t>(v.H - 2, 0);
    for (std::int64_t y = 1; y < v.H; ++y)
        for (std::int64_t x = 0; x < v.W; ++x) {
            const double rx = Rnd();
            const double ry = Rnd();
            std::int64_t sx = jitter ? vyx::vb::CLngLng(std::sin(static_cast<double>(x)) * rx * 20 + x)
                                     : vyx::vb::CLngLng(rx * 10 + x);
            std::int64_t sy = jitter ? vyx::vb::CLngLng(std::cos(static_cast<double>(y)) * ry * 20 + y)
                                     : vyx::vb::CLngLng(ry * 10 + y);
            sx = std::clamp<std::int64_t>(sx, 0, maxX);
            sy = std::clamp<std::int64_t>(sy, 0, maxY);
            const std::uint8_t* from = v.At(sx, sy);
            std::uint8_t* to = v.At(x, y);
            std::copy(from, from + 3, to);
            if (static_cast<std::size_t>(y * v.W + x) < v.canvas.Backup.size())
                v.canvas.Backup[static_cast<std::size_t>(y * v.W + x)] =
                    v.canvas.PixelValues[static_cast<std::size_t>(sy * v.W + sx)];
        }
}

// One shift of -2 to 28 serves all three channels of a pixel. A negative sum is mirrored (1 - 2
// gives 1), and a channel that would pass 255 stays: 250 + 10 leaves 250.
void Noise(const View& v) {
    for (std::int64_t i = 0; i < v.W * v.H; ++i) {
        const std::int32_t n = vyx::vb::CLng(Rnd() * 30.0 - 2);
        std::uint8_t* p = v.canvas.Pixels[static_cast<std::size_t>(i)];
        for (int c = 0; c < 3; ++c) {
            const int value = std::abs(p[c] + n);
            if (value <= 255) p[c] = static_cast<std::uint8_t>(value);
        }
        v.Keep(i);
    }
}

// Blur (false) over the four neighbours, or sharpen (true) over the eight.
void Filter(const View& v, bool sharpen) {
    // The margins keep every neighbour inside the picture, so one under 4 columns or 5 rows is
    // left alone. The neighbours at x - 1 and y - 1 may already be filtered.
    for (std::int64_t y = 2; y <= v.H - 3; ++y)
        for (std::int64_t x = 2; x <= v.W - 2; ++x) {
            std::uint8_t* p = v.At(x, y);
            int out[3];
            for (int c = 0; c < 3; ++c) {
                const int cross = v.At(x - 1, y)[c] + v.At(x + 1, y)[c] + v.At(x, y - 1)[c] + v.At(x, y + 1)[c];
                if (sharpen) {
                    const int corners =
                        v.At(x - 1, y - 1)[c] + v.At(x + 1, y - 1)[c] + v.At(x - 1, y + 1)[c] + v.At(x + 1, y + 1)[c];
                    // The weights add up to 10, so an even area is unchanged, while a centre of
                    // 100 among eight 90s becomes (2600 - 1440) / 10 = 116.
                    out[c] = std::clamp((26 * p[c] - 2 * (cross + corners)) / 10, 0, 255);
                } else {
                    out[c] = (p[c] + cross) / 5;
                }
            }
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(out[c]);
            v.Keep(y * v.W + x);
        }
}

// Adds to a channel its lead over the pixel one row and one column back: 120 against 100 becomes
// 140. That pixel has already been lifted, so leads build up along the diagonal. For column 0 the
// index wraps to the last column two rows back.
void EdgeLift(const View& v) {
    for (std::int64_t i = v.W + 1; i < v.W * v.H; ++i) {
        std::uint8_t* p = v.canvas.Pixels[static_cast<std::size_t>(i)];
        const std::uint8_t* ref = v.canvas.Pixels[static_cast<std::size_t>(i - v.W - 1)];
        for (int c = 0; c < 3; ++c)
            if (p[c] >= ref[c]) p[c] = static_cast<std::uint8_t>(std::min(255, 2 * p[c] - ref[c]));
        v.Keep(i);
    }
}

enum class Pattern { Rows, Columns, RightDiagonals, LeftDiagonals, Dots };

void Lines(const View& v, Pattern pattern, std::int64_t n, double factor) {
    const std::int64_t count = v.W * v.H;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t row = i / v.W;
        const std::int64_t column = i % v.W;
        bool selected = false;
        std::int64_t j = i;
        switch (pattern) {
            case Pattern::Rows: selected = row % n == 0; break;
            case Pattern::Columns: selected = column % n == 0; break;
            // The shift by the row number slants the columns: with W = 10 and n = 3, index 23 (row
            // 2, column 3) marks 25. A shift past the row's end runs on into the next row.
            case Pattern::RightDiagonals: selected = column % n == 0, j = i + row; break;
            case Pattern::LeftDiagonals: selected = column % n == 0, j = i - row; break;
            case Pattern::Dots: selected = column % n == 0 && row % n == 0, j = i + row; break;
        }
        if (!selected || j < 0 || j >= count) continue;
        std::uint8_t* p = v.canvas.Pixels[static_cast<std::size_t>(j)];
        for (int c = 0; c < 3; ++c) {
            const double scaled = std::nearbyint(p[c] * factor);
            if (scaled >= 0 && scaled <= 255) p[c] = static_cast<std::uint8_t>(scaled);
        }
        v.Keep(j);
    }
}

// Only pixels with more red than blue change: red gains the mean and blue becomes its distance
// from it. Red 120, green 90, blue 60 have the mean 90 and give 210, 90, 30.
void WarmTint(const View& v) {
    for (std::int64_t i = 0; i < v.W * v.H; ++i) {
        std::uint8_t* p = v.canvas.Pixels[static_cast<std::size_t>(i)];
        const int B = p[0], G = p[1], R = p[2];
        const int a = vyx::vb::CLng((R + G + B) / 3.0);
        if (B < R) {
            p[2] = static_cast<std::uint8_t>(std::min(255, R + a));
            p[0] = static_cast<std::uint8_t>(std::min(255, std::abs(B - a)));
            v.Keep(i);
        }
    }
}

}  // namespace

void ApplyBackgroundEffect(AlgaeCanvas& Canvas, std::int32_t Width, std::int32_t Height, std::int32_t Effect,
                           double EffectFactor) {
    if (Width <= 0 || Height <= 0) return;
    const View v{Canvas, Width, Height};
    // The helpers index PixelValues and Pixels without checks of their own, so this test must come
    // first. W and H are 64-bit, which keeps the product from overflowing.
    if (static_cast<std::size_t>(v.W * v.H) > Canvas.PixelValues.size()) return;
    if (Effect == 1 || Effect == 2) Displace(v, Effect == 1);
    else if (Effect == 3) Noise(v);
    else if (Effect == 4) Filter(v, false);
    else if (Effect == 6) Filter(v, true);
    else if (Effect == 7) EdgeLift(v);
    else if (Effect >= 11 && Effect <= 14) Lines(v, Pattern::Rows, Effect - 9, EffectFactor);
    else if (Effect >= 15 && Effect <= 18) Lines(v, Pattern::Columns, Effect - 13, EffectFactor);
    else if (Effect >= 19 && Effect <= 22) Lines(v, Pattern::RightDiagonals, Effect - 16, EffectFactor);
    else if (Effect >= 23 && Effect <= 26) Lines(v, Pattern::LeftDiagonals, Effect - 20, EffectFactor);
    else if (Effect >= 27 && Effect <= 30) Lines(v, Pattern::Dots, Effect - 25, EffectFactor);
    else if (Effect == 91) WarmTint(v);
}

}  // namespace modAlgae
