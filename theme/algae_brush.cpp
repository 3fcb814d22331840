/*
 * Creates the random strands, stamps their soft round dots into the pixels and takes the dots off
 * again. InitStrand fixes a strand's shape, its two end keys and the steps between them, using the
 * speed factor that MeasureSpeedFactor must have set earlier. For each dot the caller sets the
 * colour and then the size of the one shared brush, and StampStrandDot blends it in. Transient
 * dots also leave their boxes on the canvas, and RestoreStampedAreas later copies those areas back
 * from the backup.
 */
#include "theme/algae_brush.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/runtime/vb.h"
#include "platform/runtime/vb_random.h"

namespace modAlgae {
namespace {

using vyx::vb::Rnd;

// round(x) into a byte; nothing when it falls outside 0..255 or is no number.
bool ToByte(double x, std::uint8_t& out) {
    // On failure `out` is left alone, and the blending relies on this to keep the old channel
    // value.
    if (!std::isfinite(x)) return false;
    const double k = std::nearbyint(x);
    if (k < 0 || k > 255) return false;
    out = static_cast<std::uint8_t>(k);
    return true;
}

// Out of range means 0, not the nearest limit: 300 gives 0, not 255.
std::uint8_t ByteOrZero(double x) {
    std::uint8_t b = 0;
    return ToByte(x, b) ? b : 0;
}

std::int64_t Clamp64(double x) {
    // NaN is the one value unequal to itself. The limits below lie well inside 64 bits, so the
    // conversion is defined even for infinities.
    if (!(x == x)) return 0;
    return static_cast<std::int64_t>(std::clamp(x, -9.0e15, 9.0e15));
}

}  // namespace

// One brush for the whole module; its settings stay until the next SetBrush call, so a skipped
// colour repeats the last one.
BrushState& Brush() {
    static BrushState state;
    return state;
}

// Starts at 0, which gives strands no drift until a measurement has run.
float& SpeedFactor() {
    static float factor = 0;
    return factor;
}

// Exact halves go down, unlike with nearbyint: 2.5 gives 2, 3.5 gives 3 and -2.5 gives -3.
std::int32_t RoundToNearest(float X) {
    if (std::isnan(X)) return 0;
    const double f = std::floor(static_cast<double>(X));
    if (f <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    // Values at the limits saturate here, so the increment below cannot overflow.
    if (f >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    auto result = static_cast<std::int32_t>(f);
    const float rest = static_cast<float>(static_cast<double>(X) - result);
    if (rest > 0.5f) ++result;
    return result;
}

void SetKeyColor(BrushKey& Key, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    Key.Red = Red;
    Key.Green = Green;
    Key.Blue = Blue;
}

void SetKeyBrush(BrushKey& Key, float Intensity, std::uint8_t Alpha, float Size) {
    Key.Intensity = Intensity;
    Key.Alpha = Alpha;
    Key.Size = Size;
}

// Derives what each dot needs from alpha and intensity. Alpha 100 with intensity 2 gives a peak of
// 200, a double alpha of 200 and a scale of 100/255/255, about 0.00154 per unit of dot value.
void SetBrushColor(std::uint8_t Alpha, float Intensity) {
    BrushState& b = Brush();
    b.BrushIntensity = Intensity;
    b.BrushAlpha = Alpha;
    b.PeakValue = b.BrushIntensity * static_cast<float>(b.BrushAlpha);
    const float a = static_cast<float>(b.BrushAlpha) / 255.0f;
    b.AlphaScale = a / 255.0f;
    b.DoubleAlpha = 2 * b.BrushAlpha;
}

// Height affects only the box that is scanned; the fall-off of the dot comes from the width alone.
void SetBrushSize(float Width, float Height) {
    BrushState& b = Brush();
    b.BrushWidth = Width;
    b.HalfWidth = Width / 2;
    b.HalfHeight = Height / 2;
}

// Treats the dot as a cone: the value is the peak at the centre and falls evenly to 0 at half the
// brush width. That value, limited or folded at alpha, becomes the blend weight. The brush's
// colour and size must be set beforehand.
void StampStrandDot(AlgaeCanvas& Canvas, float X, float Y, bool Transient, bool SolidDot) {
    const BrushState& b = Brush();
    // Written as a negation so that a NaN width is refused too; the width is a divisor on the next
    // line.
    if (!(b.BrushWidth > 0) || !std::isfinite(X) || !std::isfinite(Y)) return;
    // The drop in value per pixel: a peak of 200 and a width of 20 give 20.
    const float s = b.PeakValue / (b.BrushWidth / 2);
    const std::int64_t x0 = RoundToNearest(X - b.HalfWidth);
    const std::int64_t x1 = RoundToNearest(X + b.HalfWidth);
    const std::int64_t y0 = RoundToNearest(Y - b.HalfHeight);
    const std::int64_t y1 = RoundToNearest(Y + b.HalfHeight);
    const std::int64_t W = Canvas.Width;
    const std::int64_t xs = std::max<std::int64_t>(x0, 0);
    const std::int64_t xe = x1 <= Canvas.LastColumn ? x1 : Canvas.LastColumn;
    const std::int64_t ys = std::max<std::int64_t>(y0, 0);
    const std::int64_t ye = y1 < Canvas.Height ? y1 : Canvas.LastRow;
    // `first` and `last` are the pixel indices where the top and bottom rows begin. A box wholly
    // outside the canvas gets a negative span or `last` before `first`.
    const std::int64_t first = ys * W + xs;
    const std::int64_t last = first + (ye - ys) * W;
    const std::int64_t span = xe - xs;
    // Distances are scaled by the slope in advance, so the root below is the drop itself. With
    // slope 20, a pixel 3 right and 4 down has 60 and 80, a drop of 100, and the value is 200 -
    // 100 = 100.
    const auto dx0 = static_cast<float>((static_cast<double>(xs) - X) * s);
    auto dy = static_cast<float>((static_cast<double>(ys) - Y) * s);

    if (Transient) {
        try {
            const auto k = static_cast<std::size_t>(Canvas.BoxCount);
            // The lists grow on demand and keep their length between frames, since a restore
            // resets only the count.
            if (Canvas.BoxFirst.size() <= k) {
                Canvas.BoxFirst.resize(k + 1);
                Canvas.BoxLast.resize(k + 1);
                Canvas.BoxSpan.resize(k + 1);
            }
            Canvas.BoxFirst[k] = first;
            Canvas.BoxLast[k] = last;
            Canvas.BoxSpan[k] = span;
            // Raised last, so a failed resize leaves no half-recorded box in the count.
            ++Canvas.BoxCount;
        } catch (...) {
            return;  // a box that cannot be recorded is not painted either
        }
    }
    // A row length of 0 would also keep the loop below from ever advancing.
    if (span < 0 || last < first || W <= 0) return;
    const auto count = static_cast<std::int64_t>(Canvas.PixelValues.size());
    const bool writeBackup = !Transient && Canvas.Backup.size() >= static_cast<std::size_t>(count);
    for (std::int64_t i0 = first; i0 <= last; i0 += W) {
        const float dy2 = dy * dy;
        float dx = dx0;
        for (std::int64_t i = i0; i <= i0 + span; ++i) {
            std::int32_t v = vyx::vb::CLng(static_cast<double>(b.PeakValue) -
                                           std::sqrt(static_cast<double>(dx) * dx + dy2));
            bool blend = false;
            if (v > 0) {
                if (SolidDot) {
                    // A solid dot is flat inside: with alpha 100, a value of 150 counts as 100.
                    if (v > b.BrushAlpha) v = b.BrushAlpha;
                    blend = true;
                } else {
                    // The other kind folds back above alpha and becomes a ring: with alpha 100,
                    // 150 turns into 50 and the centre's 200 into 0, which is not painted. At
                    // intensity 1 or less the value does not exceed alpha, so both kinds look
                    // alike.
                    if (v > b.BrushAlpha) v = b.DoubleAlpha - v;
                    blend = v > 0;
                }
            }
            if (blend && i >= 0 && i < count) {
                const auto at = static_cast<std::size_t>(i);
                const float w = b.AlphaScale * static_cast<float>(v);
                std::uint8_t* p = Canvas.Pixels[at];
                // In memory order, blue first; the fourth byte of the pixel is not touched.
                const std::uint8_t target[3] = {b.BrushBlue, b.BrushGreen, b.BrushRed};
                for (int c = 0; c < 3; ++c) {
                    // Moves the channel part of the way to the brush colour: from 50 towards 250
                    // with weight 0.154 gives about 81.
                    const double value = p[c] + (static_cast<double>(target[c]) - p[c]) * w;
                    ToByte(value, p[c]);
                }
                // A dot that is not transient becomes part of the ground, so its blended pixel
                // goes into the backup and survives later restores.
                if (writeBackup) Canvas.Backup[at] = Canvas.PixelValues[at];
            }
            dx += s;
        }
        dy += s;
    }
}

// Copies from one full backup rather than saved patches, so overlapping boxes may be restored in
// any order.
void RestoreStampedAreas(AlgaeCanvas& Canvas) {
    // The smaller size bounds the copy; with an empty backup nothing is written.
    const auto count = static_cast<std::int64_t>(std::min(Canvas.PixelValues.size(), Canvas.Backup.size()));
    const std::int64_t W = Canvas.Width;
    for (std::int32_t k = 0; k < Canvas.BoxCount && static_cast<std::size_t>(k) < Canvas.BoxFirst.size(); ++k) {
        // Off-canvas dots were recorded as well, with a negative span, and are skipped here.
        if (W <= 0 || Canvas.BoxSpan[k] < 0) continue;
        for (std::int64_t i0 = Canvas.BoxFirst[k]; i0 <= Canvas.BoxLast[k]; i0 += W) {
            const std::int64_t from = std::max<std::int64_t>(i0, 0);
            const std::int64_t to = std::min<std::int64_t>(i0 + Canvas.BoxSpan[k], count - 1);
            for (std::int64_t i = from; i <= to; ++i)
                Canvas.PixelValues[static_cast<std::size_t>(i)] = Canvas.Backup[static_cast<std::size_t>(i)];
        }
    }
    Canvas.BoxCount = 0;
}

void InitStrand(const AlgaeCanvas& Canvas, AlgaeStrand& Strand, std::uint8_t MaxSteps, std::int32_t MinSegments,
                std::int32_t SegmentRange, float MinSize, float SizeRange, float MinIntensity, float IntensityRange,
                bool Transient, std::int32_t Color, std::int32_t MaxAlpha, std::int32_t MinAlpha, bool SampleColors,
                std::int32_t StrandMode) {
    std::int32_t m = StrandMode;
    // Mode 4 picks one of 1 to 3 and mode 5 one of 0 to 3; for mode 4 a draw of 0.5 gives
    // floor(1.5) + 1 = 2.
    if (m == 4) m = static_cast<std::int32_t>(std::floor(Rnd() * 3.0)) + 1;
    else if (m == 5) m = static_cast<std::int32_t>(std::floor(Rnd() * 4.0));
    Strand.Transient = Transient;
    switch (m) {
        case 0:
            // Only mode 0 makes real strands. With 3 segments minimum and a range of 6, a draw of
            // 0.5 gives 6 segments.
            Strand.SegmentCount = vyx::vb::CLng(Rnd() * static_cast<double>(SegmentRange) + MinSegments);
            Strand.StepCount = vyx::vb::CLng(Rnd() * (static_cast<double>(MaxSteps) - 1) + 1);
            Strand.SolidDot = std::floor(Rnd() * 2.0) == 1;
            break;
        case 1:
        // Both make a single solid dot; they differ in the intensity, which mode 3 fixes further
        // down.
        case 3:
            Strand.SegmentCount = 1;
            Strand.StepCount = 1;
            Strand.SolidDot = true;
            break;
        case 2:
            Strand.SegmentCount = 1;
            Strand.StepCount = 1;
            Strand.SolidDot = false;
            break;
        // Any other mode yields a strand without segments, which draws nothing.
        default:
            Strand.SegmentCount = 0;
            Strand.StepCount = 0;
            Strand.SolidDot = false;
            break;
    }
    Strand.InnerRadius = 50;
    // Lies 100 to 250 beyond the inner radius, so between 150 and 300.
    Strand.OuterRadius = static_cast<float>(Rnd() * 150.0 + Strand.InnerRadius + 100);
    Strand.AnchorX = static_cast<float>(Rnd() * static_cast<double>(Canvas.Width));
    Strand.AnchorY = static_cast<float>(Rnd() * static_cast<double>(Canvas.Height));

    // -1 asks for a random limit. The maximum is settled first because it is the range for the
    // minimum, which keeps a random minimum from exceeding it.
    if (MaxAlpha == -1) MaxAlpha = vyx::vb::CLng(Rnd() * 255.0);
    if (MinAlpha == -1) MinAlpha = vyx::vb::CLng(Rnd() * static_cast<double>(MaxAlpha));
    const std::uint8_t alpha =
        ByteOrZero(Rnd() * (static_cast<double>(MaxAlpha) - static_cast<double>(MinAlpha)) + MinAlpha);
    float intensity = static_cast<float>(Rnd() * static_cast<double>(IntensityRange) + MinIntensity);
    if (m == 3) intensity = static_cast<float>(Strand.InnerRadius * 0.01);

    // A lone dot shows only the start key, so it gets the full alpha. Longer strands begin at half
    // and grow: alpha 200 over 4 steps gives 100, 125, 150 and 175.
    const bool single = Strand.SegmentCount == 1 || Strand.StepCount == 1;
    SetKeyBrush(Strand.StartKey, intensity, single ? alpha : ByteOrZero(alpha / 2.0),
                static_cast<float>(Rnd() * static_cast<double>(SizeRange) + MinSize));
    SetKeyBrush(Strand.EndKey, intensity, alpha, static_cast<float>(Rnd() * static_cast<double>(SizeRange) + MinSize));

    if (SampleColors) {
        std::uint8_t rgb[3] = {0, 0, 0};
        const double at = static_cast<double>(Strand.AnchorY) * Canvas.Width + Strand.AnchorX;
        const std::int64_t p = Clamp64(std::nearbyint(at));
        if (p >= 0 && static_cast<std::size_t>(p) < Canvas.Pixels.size()) {
            const std::uint8_t* px = Canvas.Pixels[static_cast<std::size_t>(p)];
            for (int c = 0; c < 3; ++c)  // red, green, blue from bytes 2, 1, 0
                rgb[c] = static_cast<std::uint8_t>(std::min(255.0, std::nearbyint(1.5 * px[2 - c])));
        }
        SetKeyColor(Strand.StartKey, rgb[0], rgb[1], rgb[2]);
        SetKeyColor(Strand.EndKey, rgb[0], rgb[1], rgb[2]);
    } else if (Color == -1) {
        // Each end draws its own colour, so the strand shades from one to the other.
        for (BrushKey* key : {&Strand.StartKey, &Strand.EndKey}) {
            const std::uint8_t r = ByteOrZero(Rnd() * 255.0);
            const std::uint8_t g = ByteOrZero(Rnd() * 255.0);
            const std::uint8_t b = ByteOrZero(Rnd() * 255.0);
            SetKeyColor(*key, r, g, b);
        }
    } else {
        // Red sits in the lowest byte: 0x030201 gives red 1, green 2 and blue 3.
        const auto r = static_cast<std::uint8_t>(Color & 255);
        const auto g = static_cast<std::uint8_t>((Color / 256) & 255);
        const auto b = static_cast<std::uint8_t>((Color / 65536) & 255);
        SetKeyColor(Strand.StartKey, r, g, b);
        SetKeyColor(Strand.EndKey, r, g, b);
    }

    // Guards the divisions for strands without steps. The segments share a full turn, so 4 of them
    // lie a quarter turn apart.
    if (Strand.StepCount > 0) {
        const auto n = static_cast<float>(Strand.StepCount);
        Strand.RedStep = (Strand.EndKey.Red - Strand.StartKey.Red) / n;
        Strand.GreenStep = (Strand.EndKey.Green - Strand.StartKey.Green) / n;
        Strand.BlueStep = (Strand.EndKey.Blue - Strand.StartKey.Blue) / n;
        Strand.AlphaStep = (Strand.EndKey.Alpha - Strand.StartKey.Alpha) / n;
        Strand.IntensityStep = (Strand.EndKey.Intensity - Strand.StartKey.Intensity) / n;
        Strand.SizeStep = (Strand.EndKey.Size - Strand.StartKey.Size) / n;
        Strand.InnerAngleStep = kTwoPi / static_cast<float>(Strand.SegmentCount);
        Strand.OuterAngleStep = kTwoPi / static_cast<float>(Strand.SegmentCount);
    }
    // Added once per frame. The factor is at most 15 when measured, so the inner end turns by up
    // to 0.045 and the outer by up to 0.15 radians, and the segments slant more and more.
    Strand.InnerAngleDrift = static_cast<float>(SpeedFactor() * static_cast<double>(Rnd()) * 0.003);
    Strand.OuterAngleDrift = static_cast<float>(SpeedFactor() * static_cast<double>(Rnd()) * 0.01);
    Strand.InnerAngleStart = Rnd() * kTwoPi;
    Strand.OuterAngleStart = Rnd() * kTwoPi;
}

void RunTimingLoad() {
    // Volatile, so the compiler has to keep the additions that use the results.
    static volatile std::int32_t sink = 0;
    std::int32_t a[1000] = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < 1000; ++k) {
            const std::int32_t from = std::clamp(vyx::vb::CLng(Rnd() * 999.0), 0, 999);
            const double root = std::sqrt(static_cast<double>(a[from]));
            a[k] = vyx::vb::CLng(root * root);
        }
        sink = sink + a[pass * 999];
    }
}

// Runs the load for at least 150 ms, blocking the caller, and takes the average milliseconds per
// run times Scale. 150 runs in 150 ms with Scale 2 give 2; a slower machine gets a larger factor
// and so larger turns per frame.
void MeasureSpeedFactor(float Scale) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::int64_t elapsed = 0;
    std::int64_t runs = 0;
    // The first pass always happens because `elapsed` starts at 0, so `runs` is never 0 in the
    // division.
    while (elapsed < 150) {
        RunTimingLoad();
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        ++runs;
    }
    float factor = static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(runs) * Scale);
    // Limits the turn per frame on slow machines: 10 runs in 150 ms with Scale 2 would give 30 and
    // are cut to 15.
    if (factor > 15) factor = 15;
    SpeedFactor() = factor;
}

}  // namespace modAlgae
