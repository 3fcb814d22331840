// Colour mixing and the two-colour gradient fill of the button painter.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/colour_routines.h"
#include "controls/button/ctl_button.h"
#include "platform/draw/device_context.h"
#include "platform/draw/gdip/gdip_brush.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/runtime/vb.h"

namespace vyx::controls {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;

std::int32_t ctlButton::ColorARGB(std::uint8_t Alpha, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(Alpha) << 24) |
                                     (static_cast<std::uint32_t>(Red) << 16) |
                                     (static_cast<std::uint32_t>(Green) << 8) | Blue);
}

std::uint32_t ctlButton::BlendColor(std::uint32_t Color1, std::uint32_t Color2, float Ratio) const {
    const modMain::RgbChannels u = modMain::SplitRGB(static_cast<std::int32_t>(Color1));
    const modMain::RgbChannels w = modMain::SplitRGB(static_cast<std::int32_t>(Color2));
    auto mix = [Ratio](std::int32_t a, std::int32_t b) {
        return vb::CLng(static_cast<double>(Ratio) * static_cast<double>(b - a) + a);
    };
    const std::int32_t r = mix(u.red, w.red), g = mix(u.green, w.green), b = mix(u.blue, w.blue);
    // Channels stay within 0..255 for ratios in 0..1; others spill as the sum does.
    const std::optional<std::int32_t> c = modMain::MakeRGB(r, g, b);
    return static_cast<std::uint32_t>(c.value_or(0));
}

namespace {

gdip::Argb Opaque(std::uint32_t colour) {
    const modMain::RgbChannels c = modMain::SplitRGB(static_cast<std::int32_t>(colour));
    return static_cast<gdip::Argb>(ctlButton::ColorARGB(255, static_cast<std::uint8_t>(c.red),
                                                        static_cast<std::uint8_t>(c.green),
                                                        static_cast<std::uint8_t>(c.blue)));
}

// The walk of the pixel branch for one band: N table entries, the quadrant
// q (a turn of 90 degrees each) and the two running sums' steps per column
// (sx) and per row (sy), in thousandths of an entry.
struct GradientWalk {
    std::int64_t N = 1;
    int q = 0;
    std::int64_t sx = 0, sy = 0;
};

std::optional<GradientWalk> WalkOf(std::int32_t Width, std::int32_t Height, float Angle) {
    if (Width < 1 || Height < 1) return std::nullopt;
    if (static_cast<long long>(Width) * Height > draw::Dib::kMaxPixels) return std::nullopt;
    const float turned = 90.0f - Angle;
    if (!std::isfinite(turned)) return std::nullopt;
    std::int64_t A = vb::CLngLng(std::fmod(static_cast<double>(turned), 360.0)) % 360;
    if (A < 0) A += 360;
    GradientWalk w;
    w.q = static_cast<int>(A / 90);
    const int a = static_cast<int>(A % 90);
    const double f = w.q % 2 == 0 ? static_cast<double>(Width) / Height : static_cast<double>(Height) / Width;
    const float g = static_cast<float>(std::atan(f) * 57.2957763671875);
    const float t = static_cast<float>((90 - std::fabs(a - g)) * 0.01745329238474369);
    const float ar = static_cast<float>(a * 0.01745329238474369);
    // The squares in 64 bits: a large control must not wrap to a negative root.
    const std::int64_t d2 = static_cast<std::int64_t>(Width) * Width + static_cast<std::int64_t>(Height) * Height;
    w.N = std::max<std::int64_t>(1, vb::CLngLng(std::sqrt(static_cast<double>(d2)) * std::sin(static_cast<double>(t))));
    const double turn = w.q % 2 == 0 ? static_cast<double>(ar) : 1.5707963705062866 - static_cast<double>(ar);
    w.sx = vb::CLngLng(std::sin(turn) * 1000);
    w.sy = vb::CLngLng(std::cos(turn) * 1000);
    return w;
}

// The pixel branch: a table of N colours walked by two running sums in
// thousandths of an entry, one transfer of a bottom-up 32-bit buffer.
void PixelGradient(draw::DeviceContext& dc, std::int32_t X, std::int32_t Y, std::int32_t Width, std::int32_t Height,
                   float Angle, std::uint32_t Color1, std::uint32_t Color2) {
    const std::optional<GradientWalk> walk = WalkOf(Width, Height, Angle);
    if (!walk) return;
    // Only the columns inside the clip reach the picture.
    std::int32_t from = 0, to = Width;
    if (dc.ClipRegion()) {
        const draw::Rect box = dc.ClipBox();
        if (box.bottom <= Y || box.top >= Y + Height) return;
        from = std::clamp(box.left - X, 0, Width);
        to = std::clamp(box.right - X, 0, Width);
        if (from >= to) return;
    }
    const std::int64_t N = walk->N, sx = walk->sx, sy = walk->sy;
    const int q = walk->q;
    const bool swap = q >= 2;
    const modMain::RgbChannels c1 = modMain::SplitRGB(static_cast<std::int32_t>(swap ? Color2 : Color1));
    const modMain::RgbChannels c2 = modMain::SplitRGB(static_cast<std::int32_t>(swap ? Color1 : Color2));
    std::vector<std::uint32_t> table(static_cast<std::size_t>(N));
    for (std::int64_t i = 0; i < N; ++i) {
        auto ch = [&](std::int32_t s, std::int32_t e) -> std::int64_t {
            if (N == 1) return s / 2 + e / 2;
            return s + (static_cast<std::int64_t>(e - s) * i) / (N - 1);
        };
        const std::int64_t r = ch(c1.red, c2.red), gr = ch(c1.green, c2.green), b = ch(c1.blue, c2.blue);
        table[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(r * 65536 + gr * 256 + b);
    }
    // Rounded steps can ask for one entry past either end: take the end.
    auto entry = [&](std::int64_t sum) {
        return table[static_cast<std::size_t>(std::clamp<std::int64_t>(sum / 1000, 0, N - 1))];
    };
    // The buffer holds just those columns: the transfer is a copy of the
    // same size, so a part of it lands as the whole would.
    const std::int32_t columns = to - from;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(columns) * static_cast<std::size_t>(Height));
    std::int64_t rowSum = 0;
    for (std::int32_t j = 0; j < Height; ++j, rowSum += sy) {
        // Even quadrants take rows from the bottom (storage row j), odd ones from the top.
        const std::int32_t storage = q % 2 == 0 ? j : Height - 1 - j;
        std::uint32_t* row = &bits[static_cast<std::size_t>(storage) * columns];
        if (sx == 0) {
            // A gradient down the rows: one colour a row.
            std::fill(row, row + columns, entry(rowSum));
            continue;
        }
        std::int64_t sum = rowSum + sx * from;
        for (std::int32_t i = 0; i < columns; ++i, sum += sx) row[i] = entry(sum);
    }
    const draw::BitmapInfo info{columns, Height, 32};
    dc.StretchDIBits(X + from, Y, columns, Height, 0, 0, columns, Height, bits.data(), info, draw::rop::SrcCopy);
}

}  // namespace

bool ctlButton::GradientColumnsAgree(std::int32_t Width1, std::int32_t Width2, std::int32_t Height, float Angle) {
    const std::optional<GradientWalk> a = WalkOf(Width1, Height, Angle), b = WalkOf(Width2, Height, Angle);
    // With no step along a row every column is the table walked down the
    // rows; the same table and walk at both widths give the same column.
    return a && b && a->sx == 0 && b->sx == 0 && a->N == b->N && a->q == b->q && a->sy == b->sy;
}

void ctlButton::DrawGradientRect(draw::DeviceContext& hDC, std::int32_t X, std::int32_t Y, std::int32_t Width,
                                 std::int32_t Height, float Angle, std::uint32_t Color1, std::uint32_t Color2) {
    if (paintRecord_) paintRecord_->gradients.push_back({X, Y, Width, Height, Angle, Color1, Color2, UseGDIPlus_});
    if (!UseGDIPlus_) {
        PixelGradient(hDC, X, Y, Width, Height, Angle, Color1, Color2);
        return;
    }
    if (Width < 1 || Height < 1) return;
    auto g = gdip::Graphics::FromDC(hDC);
    if (!g) return;
    const gdip::RectF r{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Width),
                        static_cast<float>(Height)};
    // GDI+ measures angles clockwise on the screen.
    const gdip::Brush brush = gdip::Brush::LinearFromRectAngle(r, Opaque(Color1), Opaque(Color2), -Angle);
    g->FillRectangle(brush, r);
}

}  // namespace vyx::controls
