/*
 * Paints the base picture that strands and effects are later drawn on. PaintGround picks a mode,
 * and the mode supplies a function giving each pixel's unshaded colour. GroundWriter::Paint calls
 * it pixel by pixel, multiplies by the shading factor, rounds, looks the result up in the tone
 * table and stores it in canvas and Backup. The gradient and the waves keep running sums between
 * those calls, so they depend on Paint's order: rows upward from 0, columns from left to right.
 */
#include "theme/algae_ground.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"

namespace modAlgae {
namespace {

using vyx::vb::Rnd;

struct Rgb {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// Red sits in the lowest byte, the reverse of the pixel order: 0x0080FF gives red 255, green 128,
// blue 0.
Rgb Channels(std::int32_t colour) {
    return Rgb{static_cast<float>(colour & 255), static_cast<float>((colour / 256) & 255),
               static_cast<float>((colour / 65536) & 255)};
}

// BackColor's channels, or three random ones for -1.
Rgb FlatColour(std::int32_t backColor) {
    if (backColor != -1) return Channels(backColor);
    // Separate statements fix the order of the draws, so a given Rnd sequence gives the same
    // colour.
    Rgb c;
    c.red = static_cast<float>(Rnd() * 255.0);
    c.green = static_cast<float>(Rnd() * 255.0);
    c.blue = static_cast<float>(Rnd() * 255.0);
    return c;
}

// Writes the pixels of storage rows 0 up through `colour(x, y, pixel)`,
// which gives the three channel values (before shading) of a pixel.
class GroundWriter {
public:
    GroundWriter(AlgaeCanvas& canvas, const AlgaeBackgroundParams& p, const ToneTable& tones)
        : canvas_(canvas), p_(p), tones_(tones), shade_(p.CenterX != -1 && p.CenterY != -1) {}

    // Calls colourOf exactly once per pixel, and a stateful colourOf must be able to count on
    // that: a skipped or repeated call would shift the rest of its pattern.
    template <class ColourOf>
    void Paint(ColourOf colourOf) {
        const std::int64_t W = p_.Width;
        // A row's shading is the same on both sides of the centre column (the
        // same distance, bit for bit): each distance is worked out once a row.
        std::vector<double> byDistance;
        std::vector<std::int64_t> rowOf;
        if (shade_) {
            byDistance.resize(static_cast<std::size_t>(W));
            // No row is -1, so every slot starts out stale. Tagging slots with their row saves
            // clearing the table for each new row.
            rowOf.assign(static_cast<std::size_t>(W), -1);
        }
        for (std::int64_t y = 0; y < p_.Height; ++y) {
            for (std::int64_t x = 0; x < W; ++x) {
                const auto i = static_cast<std::size_t>(y * W + x);
                if (shade_) {
                    // With CenterX 50, columns 40 and 60 share slot 10. A centre far outside the
                    // picture can give a distance of W or more, which has no slot and is worked
                    // out directly.
                    const std::int64_t dx = x >= p_.CenterX ? x - p_.CenterX : p_.CenterX - x;
                    if (dx < W) {
                        const auto k = static_cast<std::size_t>(dx);
                        if (rowOf[k] != y) {
                            byDistance[k] = ShadeFactorAt(x, y, p_);
                            rowOf[k] = y;
                        }
                        factor_ = byDistance[k];
                    } else {
                        factor_ = ShadeFactorAt(x, y, p_);
                    }
                }
                std::uint8_t* px = canvas_.Pixels[i];
                // The colour is taken before any byte is written, because mode 3 reads the source
                // picture from this same pixel.
                const Rgb c = colourOf(x, y, px);
                Write(px[0], c.blue);
                Write(px[1], c.green);
                Write(px[2], c.red);
                px[3] = 255;
                if (i < canvas_.Backup.size()) canvas_.Backup[i] = canvas_.PixelValues[i];
            }
        }
    }

private:
    // A channel whose shaded value leaves 0..255 (or is no number) keeps its byte.
    void Write(std::uint8_t& byte, float c) const {
        // Shading comes first, then rounding, then the tone: 200 × 0.5 = 100, which a table of
        // scale 150 turns into 117. The range test also guards the table index.
        const double v = static_cast<double>(c) * factor_;
        if (!std::isfinite(v)) return;
        const double k = NearestInteger(v);
        if (k >= 0 && k <= 255) byte = static_cast<std::uint8_t>(tones_[static_cast<std::size_t>(k)]);
    }
    // std::nearbyint of the default rounding (to nearest, ties to even)
    // without a library call for every channel: a value from 0 to 2^52 added
    // to 2^52 lands where the doubles are whole numbers and rounds that way.
    static double NearestInteger(double v) {
        constexpr double kWhole = 4503599627370496.0;  // 2^52
        // Negative values take the library call: their sum would fall below 2^52, where doubles
        // are half a unit or less apart and the addition would not round to whole numbers.
        if (!(v >= 0 && v < kWhole)) return std::nearbyint(v);
        return (v + kWhole) - kWhole;  // strict IEEE arithmetic keeps both steps
    }

    AlgaeCanvas& canvas_;
    const AlgaeBackgroundParams& p_;
    const ToneTable& tones_;
    const bool shade_;
    double factor_ = 1;
};

void CornerGradient(GroundWriter& writer, const AlgaeBackgroundParams& p) {
    // Bottom-left, bottom-right, top-left, top-right.
    Rgb corner[4];
    if (p.BackColor == -1) {
        for (Rgb& c : corner) {
            c.red = static_cast<float>(vyx::vb::CLng(Rnd() * 255.0));
            c.green = static_cast<float>(vyx::vb::CLng(Rnd() * 255.0));
            c.blue = static_cast<float>(vyx::vb::CLng(Rnd() * 255.0));
        }
    } else {
        // Storage row 0 is the bottom, which gets 60% of the colour: 200 on top gives 120 below.
        // Left and right are equal, so this gradient only runs vertically.
        const Rgb top = Channels(p.BackColor);
        const Rgb bottom{static_cast<float>(vyx::vb::CLng(top.red * 0.6)),
                         static_cast<float>(vyx::vb::CLng(top.green * 0.6)),
                         static_cast<float>(vyx::vb::CLng(top.blue * 0.6))};
        corner[0] = corner[1] = bottom;
        corner[2] = corner[3] = top;
    }
    const double w1 = p.Width - 1.0;
    const double h1 = p.Height - 1.0;
    // Per channel: the row start L, its step, the column step S and its step.
    float L[3], dL[3], S[3], dS[3];
    auto get = [](const Rgb& c, int k) { return k == 0 ? c.red : k == 1 ? c.green : c.blue; };
    // Sets up a bilinear blend done by additions alone. With 120 at the bottom, 200 at the top and
    // 5 rows, dL is 80 / 4 = 20 and the rows start at 120, 140, 160, 180, 200. A side of one pixel
    // gets step 0 instead of a division by zero.
    for (int k = 0; k < 3; ++k) {
        const double bl = get(corner[0], k), br = get(corner[1], k), tl = get(corner[2], k), tr = get(corner[3], k);
        L[k] = static_cast<float>(bl);
        dL[k] = h1 > 0 ? static_cast<float>((tl - bl) / h1) : 0.0f;
        S[k] = w1 > 0 ? static_cast<float>((br - bl) / w1) : 0.0f;
        dS[k] = w1 > 0 && h1 > 0 ? static_cast<float>(((tr - tl) - (br - bl)) / (w1 * h1)) : 0.0f;
    }
    float c[3] = {L[0], L[1], L[2]};
    writer.Paint([&](std::int64_t x, std::int64_t, const std::uint8_t*) {
        if (x == 0) {
            for (int k = 0; k < 3; ++k) c[k] = L[k];
        }
        const Rgb out{c[0], c[1], c[2]};
        for (int k = 0; k < 3; ++k) c[k] += S[k];
        // The last column moves the row start and the column step on to the next row; c is
        // reloaded from L at its column 0.
        if (x == p.Width - 1) {
            for (int k = 0; k < 3; ++k) {
                L[k] += dL[k];
                S[k] += dS[k];
            }
        }
        return out;
    });
}

void Waves(GroundWriter& writer, const AlgaeBackgroundParams& p) {
    const float uStart = p.WaveStartX == -1.0f ? static_cast<float>((Rnd() - 0.5) * 16) : p.WaveStartX;
    const float vStart = p.WaveStartY == -1.0f ? static_cast<float>((Rnd() - 0.5) * 16) : p.WaveStartY;
    // The span grows with the width, so the phase step per pixel, 0.7 to 1.7 over 377, does not
    // depend on the picture's size.
    const float uEnd =
        p.WaveEndX == -1.0f ? static_cast<float>(uStart + (Rnd() - 0.5 + 1.2) * p.Width / 377.0) : p.WaveEndX;
    const float vEnd =
        p.WaveEndY == -1.0f ? static_cast<float>(vStart + (Rnd() - 0.5 + 0.9) * p.Height / 472.0) : p.WaveEndY;
    const auto du = static_cast<float>((static_cast<double>(uEnd) - uStart) / p.Width);
    const auto dv = static_cast<float>((static_cast<double>(vEnd) - vStart) / p.Height);
    const Rgb colour = FlatColour(p.BackColor);
    const std::int32_t k = WaveBrightnessBase(p.BackTone);
    float u = uStart;
    float v = vStart;
    writer.Paint([&](std::int64_t x, std::int64_t, const std::uint8_t*) {
        // The sine term spans -25 to 25. BackTone 150 gives k = 130, so w runs from 130 / 255 to
        // 180 / 255, about 0.51 to 0.71.
        const auto w = static_cast<float>(
            (std::sin(static_cast<double>(u) * v - std::cos(static_cast<double>(u) + v)) * 25 + k + 25) / 255);
        const Rgb out{colour.red * w, colour.green * w, colour.blue * w};
        u += du;
        if (x == p.Width - 1) {
            u = uStart;
            v += dv;
        }
        return out;
    });
}

}  // namespace

std::int32_t WaveBrightnessBase(std::uint8_t backTone) {
    return std::clamp(vyx::vb::CLng(backTone / 255.0 * 170 + 30), 30, 200);
}

ToneTable BuildToneTable(std::uint8_t scale) {
    ToneTable t{};
    // Scale 200 maps 100 to 156 and everything from 164 up to 255. Entries stay within 0 to 255,
    // so they fit a byte.
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = std::min(255, vyx::vb::CLng(scale * i / 128.0));
    return t;
}

double ShapeShadeFactor(double f, std::uint8_t b) {
    // Even powers make a negative f positive: beyond the larger side's length from the centre,
    // -0.5 becomes 0.0625 here.
    if (b >= 179) return f * f * f * f;
    if (b >= 129) return f * f;
    // The root of a negative f would be no number, so it passes through unchanged.
    if (b >= 1 && b <= 127) return f >= 0 ? std::sqrt(f) : f;
    return f;
}

double ShadeFactorAt(std::int64_t x, std::int64_t y, const AlgaeBackgroundParams& p) {
    if (p.CenterX == -1 || p.CenterY == -1) return 1;
    const double dx = static_cast<double>(x - p.CenterX);
    // CenterY counts from the top but y from the bottom: with Height 100 and CenterY 30 the centre
    // is storage row 70.
    const double dy = static_cast<double>(y - (static_cast<std::int64_t>(p.Height) - p.CenterY));
    const double d = std::sqrt(dx * dx + dy * dy);
    const double larger = p.Width > p.Height ? p.Width : p.Height;
    return ShapeShadeFactor(1 - d / larger, p.Shading);
}

void PaintGround(AlgaeCanvas& canvas, const AlgaeBackgroundParams& p, bool hasSource, const ToneTable& tones) {
    if (p.Width <= 0 || p.Height <= 0) return;
    if (static_cast<std::size_t>(static_cast<std::int64_t>(p.Width) * p.Height) > canvas.PixelValues.size()) return;
    GroundWriter writer(canvas, p, tones);
    switch (p.BackgroundMode) {
        case 0: Waves(writer, p); break;
        case 1: CornerGradient(writer, p); break;
        case 2: {
            const Rgb colour = FlatColour(p.BackColor);
            writer.Paint([&](std::int64_t, std::int64_t, const std::uint8_t*) { return colour; });
            break;
        }
        case 3:
            if (!hasSource) {
                const Rgb colour = FlatColour(p.BackColor);
                writer.Paint([&](std::int64_t, std::int64_t, const std::uint8_t*) { return colour; });
            } else if (p.BackTone != 128 || (p.CenterX != -1 && p.CenterY != -1)) {
                writer.Paint([](std::int64_t, std::int64_t, const std::uint8_t* px) {
                    return Rgb{static_cast<float>(px[2]), static_cast<float>(px[1]), static_cast<float>(px[0])};
                });
            } else {
                // The source's colours stay; only the fourth byte and Backup are set.
                const std::int64_t n = static_cast<std::int64_t>(p.Width) * p.Height;
                for (std::int64_t i = 0; i < n; ++i) {
                    canvas.Pixels[static_cast<std::size_t>(i)][3] = 255;
                    if (static_cast<std::size_t>(i) < canvas.Backup.size())
                        canvas.Backup[static_cast<std::size_t>(i)] = canvas.PixelValues[static_cast<std::size_t>(i)];
                }
            }
            break;
        default: break;
    }
}

}  // namespace modAlgae
