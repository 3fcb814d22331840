// Pixel transfers of the device context: BitBlt, StretchBlt, AlphaBlend,
// TransparentBlt, PatBlt and the device-independent bitmap copies.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/draw/device_context.h"
#include "platform/draw/raster_ops.h"

namespace vyx::platform::draw {
namespace {

// Source pixels resampled to the destination size (nearest neighbour);
// ok[i] is 0 where the source lies outside its bitmap.
struct Sampled {
    int w = 0, h = 0;
    // Both arrays run row by row without padding: pixel (i, j) is at j * w + i.
    std::vector<std::uint32_t> px;
    std::vector<std::uint8_t> ok;
};

// The sizes must be positive and w * h within Dib::kMaxPixels, which the callers check first; a
// mirrored copy is asked for by the flags, not by a negative size. The result is a copy, so the
// caller may then write to the same bitmap.
Sampled Sample(const Dib& src, int sx, int sy, int sw, int sh, int w, int h, bool mirrorX, bool mirrorY) {
    Sampled s;
    s.w = w;
    s.h = h;
    s.px.assign(static_cast<std::size_t>(w) * h, 0);
    s.ok.assign(static_cast<std::size_t>(w) * h, 0);
    cairo_surface_flush(src.Surface());
    std::vector<int> mapX(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i) {
        // Takes the source pixel under the centre of destination pixel i. Shrinking 4 pixels to 2
        // picks 1 and 3; widening 2 to 4 picks 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored. The result
        // stays below sw, and the product is formed in 64 bits so that it cannot overflow.
        int v = static_cast<int>((static_cast<long long>(2 * i + 1) * sw) / (2LL * w));
        if (mirrorX) v = sw - 1 - v;
        mapX[static_cast<std::size_t>(i)] = sx + v;
    }
    if (sw == w && sh == h && !mirrorX && !mirrorY && sx >= 0 && sy >= 0 && sx + w <= src.Width() && sy + h <= src.Height()) {
        // One to one and inside the source: whole rows.
        for (int j = 0; j < h; ++j)
            std::memcpy(s.px.data() + static_cast<std::size_t>(j) * w, src.Row(sy + j) + sx, static_cast<std::size_t>(w) * 4);
        std::fill(s.ok.begin(), s.ok.end(), 1);
        return s;
    }
    for (int j = 0; j < h; ++j) {
        int v = static_cast<int>((static_cast<long long>(2 * j + 1) * sh) / (2LL * h));
        if (mirrorY) v = sh - 1 - v;
        const int yy = sy + v;
        // Rows and columns outside the source are skipped and keep ok at 0, which tells StretchBlt
        // and TransparentBlt to leave the destination pixel alone.
        if (yy < 0 || yy >= src.Height()) continue;
        const std::uint32_t* row = src.Row(yy);
        for (int i = 0; i < w; ++i) {
            const int xx = mapX[static_cast<std::size_t>(i)];
            if (xx < 0 || xx >= src.Width()) continue;
            const std::size_t k = static_cast<std::size_t>(j) * w + i;
            s.px[k] = row[xx];
            s.ok[k] = 1;
        }
    }
    return s;
}

// A destination rectangle from a signed width and height.
Rect DestRect(int x, int y, int w, int h) {
    // An x of 10 with a width of -4 gives left 6 and right 10, so the pixels 6 to 9. The sign is
    // lost here; StretchBlt works out mirroring from the original sizes.
    return Rect{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

std::uint32_t PatternPixel(const Brush& b, int x, int y) {
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again: with a pattern 8 wide, x = -1 gives -1, then 7. The tiling thus runs
    // on unbroken to the left of and above the origin.
    if (b.style == BrushStyle::Pattern && b.pattern)
        return b.pattern->PixelAt(((x % b.pattern->Width()) + b.pattern->Width()) % b.pattern->Width(),
                                  ((y % b.pattern->Height()) + b.pattern->Height()) % b.pattern->Height()) &
               0x00FFFFFFu;
    if (b.style == BrushStyle::Null) return 0;
    return ToPixel(TranslateColor(b.color));
}

// Calls fn(pixel, x, y) for every pixel of `vis`, row by row.
template <typename PixelFn>
void ForEachVisiblePixel(Dib& target, const Region& vis, PixelFn&& fn) {
    // Rows are addressed without a bounds check, so vis must lie inside the target; the callers
    // intersect their rectangle with EffectiveClip for this. The right end of a span and the
    // bottom of a band are excluded.
    for (const Region::Band& b : vis.Bands())
        for (int yy = b.top; yy < b.bottom; ++yy) {
            std::uint32_t* row = target.Row(yy);
            for (const Region::Span& sp : b.spans)
                for (int xx = sp.x0; xx < sp.x1; ++xx) fn(row[xx], xx, yy);
        }
}

}  // namespace

bool DeviceContext::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
    if (!target_) return false;
    // There is no source bitmap here, so an operation that reads one is refused instead of being
    // run on made-up pixels.
    if (raster::RopUsesSource(rop)) return false;
    const Rect d = DestRect(x + origin_.x, y + origin_.y, w, h);
    // Cairo may still hold back drawing for this surface. The flush has to come before the pixels
    // are touched directly, and MarkDirty after the last write, or cairo could work from outdated
    // contents.
    cairo_surface_flush(target_->Surface());
    const Region vis = Region::FromRect(d).Intersected(EffectiveClip());
    if (rop == rop::PatCopy && brush_.style == BrushStyle::Solid) {
        // A solid fill: one colour, the fourth byte kept.
        const std::uint32_t v = ToPixel(TranslateColor(brush_.color)) & 0x00FFFFFFu;
        ForEachVisiblePixel(*target_, vis, [v](std::uint32_t& px, int, int) { px = (px & 0xFF000000u) | v; });
        target_->MarkDirty();
        return true;
    }
    ForEachVisiblePixel(*target_, vis, [&](std::uint32_t& px, int xx, int yy) {
        const std::uint32_t v = raster::Rop3(rop, PatternPixel(brush_, xx, yy), 0, px);
        // The operation works on all 32 bits, but only the colour is stored: a pixel 0xFF112233
        // with the result 0x00445566 becomes 0xFF445566.
        px = (px & 0xFF000000u) | (v & 0x00FFFFFFu);
    });
    target_->MarkDirty();
    return true;
}

bool DeviceContext::StretchBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy, int sw, int sh,
                               std::uint32_t rop) {
    if (!target_) return false;
    // An empty destination counts as success before the source is looked at, so even a null src
    // gives true here.
    if (w == 0 || h == 0) return true;
    const bool usesSource = raster::RopUsesSource(rop);
    // Operations without a source go to PatBlt before src is checked, so src may be null for them.
    if (!usesSource) return PatBlt(x, y, w, h, rop);
    if (!src || !src->target_ || sw == 0 || sh == 0) return false;
    const Rect d = DestRect(x + origin_.x, y + origin_.y, w, h);
    const Rect s = DestRect(sx + src->origin_.x, sy + src->origin_.y, sw, sh);
    // Mirroring depends on whether the signs differ: -10 to -10 copies straight, -10 to 10 flips.
    // This has to use the signed sizes, as d and s are already normalised.
    const bool mirrorX = (w < 0) != (sw < 0), mirrorY = (h < 0) != (sh < 0);
    // Computed in 64 bits, since 50000 by 50000 would overflow an int and could slip under the
    // limit.
    const long long area = static_cast<long long>(d.Width()) * d.Height();
    if (area > Dib::kMaxPixels) return false;
    const Dib& from = *src->target_;
    // A bitmap copied onto itself is kept out of this path: the areas may overlap, which memcpy
    // does not allow, and an early row could overwrite a later one before it is read.
    if (rop == rop::SrcCopy && &from != target_.get() && sw == w && sh == h && w > 0 && h > 0 && s.left >= 0 &&
        s.top >= 0 && s.right <= from.Width() && s.bottom <= from.Height()) {
        // A one-to-one copy from another bitmap: the visible spans row by row.
        cairo_surface_flush(from.Surface());
        cairo_surface_flush(target_->Surface());
        const Region vis = Region::FromRect(d).Intersected(EffectiveClip());
        for (const Region::Band& b : vis.Bands())
            for (int yy = b.top; yy < b.bottom; ++yy) {
                // The pointer is shifted so that it can be indexed by the destination column: with
                // d.left 100 and s.left 20, column 105 reads source column 25.
                const std::uint32_t* in = from.Row(s.top + yy - d.top) + (s.left - d.left);
                std::uint32_t* out = target_->Row(yy);
                for (const Region::Span& sp : b.spans)
                    std::memcpy(out + sp.x0, in + sp.x0, static_cast<std::size_t>(sp.x1 - sp.x0) * 4);
            }
        target_->MarkDirty();
        return true;
    }
    // All source pixels are copied out before the first write, so a blit within one bitmap reads
    // no pixel it has already changed.
    const Sampled smp = Sample(*src->target_, s.left, s.top, s.Width(), s.Height(), d.Width(), d.Height(), mirrorX, mirrorY);
    cairo_surface_flush(target_->Surface());
    const Region vis = Region::FromRect(d).Intersected(EffectiveClip());
    const bool copy = rop == rop::SrcCopy;
    ForEachVisiblePixel(*target_, vis, [&](std::uint32_t& px, int xx, int yy) {
        // The samples cover the whole of d, not just its visible part, so the index is counted
        // from d's corner even when clipping removes the first rows or columns.
        const std::size_t k = static_cast<std::size_t>(yy - d.top) * smp.w + static_cast<std::size_t>(xx - d.left);
        if (!smp.ok[k]) return;
        if (copy) {
            // A source copy moves all four bytes, as a DIB copy does.
            px = smp.px[k];
            return;
        }
        const std::uint32_t p = raster::RopUsesPattern(rop) ? PatternPixel(brush_, xx, yy) : 0;
        const std::uint32_t v = raster::Rop3(rop, p, smp.px[k] & 0x00FFFFFFu, px);
        px = (px & 0xFF000000u) | (v & 0x00FFFFFFu);
    });
    target_->MarkDirty();
    return true;
}

// The same w and h serve both sides, so the signs always agree and nothing is scaled or mirrored.
bool DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext* src, int sx, int sy, std::uint32_t rop) {
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

bool DeviceContext::AlphaBlend(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw, int sh,
                               BlendFunction blend) {
    if (!target_ || !src.target_) return false;
    // Negative sizes are refused here, so unlike StretchBlt this needs no normalising or
    // mirroring. The only operation taken is 0, AC_SRC_OVER in Windows.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || blend.op != 0) return false;
    const Rect s{sx + src.origin_.x, sy + src.origin_.y, sx + src.origin_.x + sw, sy + src.origin_.y + sh};
    // The source must lie inside its bitmap, as msimg32 demands.
    if (s.left < 0 || s.top < 0 || s.right > src.target_->Width() || s.bottom > src.target_->Height()) return false;
    const Rect d{x + origin_.x, y + origin_.y, x + origin_.x + w, y + origin_.y + h};
    if (static_cast<long long>(w) * h > Dib::kMaxPixels) return false;
    const std::uint32_t sca = blend.sourceConstantAlpha;
    // At a constant opacity of 0 every byte stays the destination's
    // ((d * 255 + 127) / 255 = d, with per-pixel alpha too): nothing to blend.
    // The see-through blends of opaque controls ask this at every repaint.
    if (sca == 0) return true;
    const bool perPixel = blend.alphaFormat & kAcSrcAlpha;
    // One to one from another bitmap: its rows are read where they are; at a
    // constant opacity of 255 without per-pixel alpha every byte is the
    // source's ((s * 255 + 127) / 255 = s), so the spans are copied.
    const bool direct = sw == w && sh == h && src.target_.get() != target_.get();
    Sampled smp;
    // The source rectangle was checked to lie inside its bitmap, so every sample is filled and ok
    // need not be asked below.
    if (!direct) smp = Sample(*src.target_, s.left, s.top, sw, sh, w, h, false, false);
    else cairo_surface_flush(src.target_->Surface());
    cairo_surface_flush(target_->Surface());
    const Region vis = Region::FromRect(d).Intersected(EffectiveClip());
    if (direct && !perPixel && sca == 255) {
        for (const Region::Band& b : vis.Bands())
            for (int yy = b.top; yy < b.bottom; ++yy) {
                const std::uint32_t* in = src.target_->Row(s.top + yy - d.top) + (s.left - d.left);
                std::uint32_t* out = target_->Row(yy);
                for (const Region::Span& sp : b.spans)
                    std::memcpy(out + sp.x0, in + sp.x0, static_cast<std::size_t>(sp.x1 - sp.x0) * 4);
            }
        target_->MarkDirty();
        return true;
    }
    ForEachVisiblePixel(*target_, vis, [&](std::uint32_t& px, int xx, int yy) {
        const std::uint32_t sv =
            direct ? src.target_->Row(s.top + yy - d.top)[s.left + xx - d.left]
                   : smp.px[static_cast<std::size_t>(yy - d.top) * w + static_cast<std::size_t>(xx - d.left)];
        const std::uint32_t dv = px;
        std::uint32_t out = 0;
        if (perPixel) {
            // Premultiplied source: dst = src * SCA + dst * (1 - srcAlpha * SCA).
            const std::uint32_t a = raster::Div255((sv >> 24) * sca);
            for (int sh8 = 0; sh8 < 32; sh8 += 8) {
                const std::uint32_t sc = raster::Div255(((sv >> sh8) & 0xFF) * sca);
                const std::uint32_t dc = (dv >> sh8) & 0xFF;
                // A source whose colour exceeds its alpha is not truly premultiplied and can push
                // the sum past 255; without the limit it would spill into the next byte. With a =
                // 0, a source of 255 over 200 would make 455.
                const std::uint32_t v = std::min<std::uint32_t>(255, sc + raster::Div255(dc * (255 - a)));
                out |= v << sh8;
            }
        } else {
            for (int sh8 = 0; sh8 < 32; sh8 += 8) {
                const std::uint32_t sc = (sv >> sh8) & 0xFF, dc = (dv >> sh8) & 0xFF;
                // The two weights add up to 255, so the result cannot pass 255 and needs no limit.
                // With sca 128, a source of 200 over 100 gives (25600 + 12700) / 255, rounded to
                // 150.
                out |= raster::Div255(sc * sca + dc * (255 - sca)) << sh8;
            }
        }
        px = out;
    });
    target_->MarkDirty();
    return true;
}

bool DeviceContext::TransparentBlt(int x, int y, int w, int h, const DeviceContext& src, int sx, int sy, int sw, int sh,
                                   ColorRef transparent) {
    if (!target_ || !src.target_) return false;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    const Rect d{x + origin_.x, y + origin_.y, x + origin_.x + w, y + origin_.y + h};
    if (static_cast<long long>(w) * h > Dib::kMaxPixels) return false;
    const Sampled smp = Sample(*src.target_, sx + src.origin_.x, sy + src.origin_.y, sw, sh, w, h, false, false);
    // The key is brought into pixel order with a fourth byte of 0: red, 0x000000FF as a colour
    // reference, becomes 0x00FF0000. The samples are masked to 24 bits for the comparison.
    // Nearest-neighbour sampling mixes no colours, so the key still matches exactly after scaling.
    const std::uint32_t key = ToPixel(TranslateColor(transparent));
    cairo_surface_flush(target_->Surface());
    const Region vis = Region::FromRect(d).Intersected(EffectiveClip());
    ForEachVisiblePixel(*target_, vis, [&](std::uint32_t& px, int xx, int yy) {
        const std::size_t k = static_cast<std::size_t>(yy - d.top) * w + static_cast<std::size_t>(xx - d.left);
        if (!smp.ok[k] || (smp.px[k] & 0x00FFFFFFu) == key) return;
        px = (px & 0xFF000000u) | (smp.px[k] & 0x00FFFFFFu);
    });
    target_->MarkDirty();
    return true;
}

int DeviceContext::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                                 const BitmapInfo& info, std::uint32_t rop) {
    if (!target_ || !bits || info.width <= 0 || info.height == 0) return 0;
    const int height = info.height < 0 ? -info.height : info.height;
    auto tmp = Dib::Create(info.width, -height);
    if (!tmp) return 0;
    // The whole image is first converted into a temporary bitmap; StretchBlt then does the
    // clipping, scaling and raster operation as for any other source.
    if (SetDIBits(*tmp, 0, height, bits, info) == 0) return 0;
    DeviceContext srcDc(tmp);
    // Source rows of a bottom-up DIB count from its bottom edge.
    const int top = info.height > 0 ? height - sy - sh : sy;
    // In a bottom-up image 100 rows high, sy 10 and sh 20 give top = 70, so rows 70 to 89 of the
    // temporary bitmap are used. On success the return value is the number of source rows asked
    // for, whatever the clip let through.
    if (!StretchBlt(x, y, w, h, &srcDc, sx, top, sw, sh, rop)) return 0;
    return sh < 0 ? -sh : sh;
}

int DeviceContext::SetDIBitsToDevice(int x, int y, int w, int h, int sx, int sy, const void* bits, const BitmapInfo& info) {
    return StretchDIBits(x, y, w, h, sx, sy, w, h, bits, info, rop::SrcCopy);
}

// ---- GradientFill ----

namespace {
// Channels have 16 bits and the upper 8 are returned. From 0 to 0xFF00, step 50 of 100 gives 32640
// >> 8 = 127. The callers' steps end at den - 1, so the last pixel stays just short of the end
// colour: step 99 gives 252.
int Lerp16(int c0, int c1, long long num, long long den) {
    if (den <= 0) return c0 >> 8;
    return static_cast<int>((c0 + (static_cast<long long>(c1 - c0) * num) / den) >> 8) & 0xFF;
}
}  // namespace

bool DeviceContext::GradientFill(std::span<const TriVertex> vertices, std::span<const GradientRect> rects, int mode) {
    if (!target_ || (mode != gradient_fill::RectH && mode != gradient_fill::RectV)) return false;
    cairo_surface_flush(target_->Surface());
    const Region clip = EffectiveClip();
    for (const GradientRect& gr : rects) {
        if (gr.upperLeft >= vertices.size() || gr.lowerRight >= vertices.size()) return false;
        TriVertex a = vertices[gr.upperLeft], b = vertices[gr.lowerRight];
        // Colours follow their vertices when the corners come reversed.
        if (mode == gradient_fill::RectH ? a.x > b.x : a.y > b.y) std::swap(a, b);
        // The swap put only the gradient's own axis in order; DestRect settles the other, where
        // the corners may still be reversed.
        const Rect d = DestRect(a.x + origin_.x, a.y + origin_.y, b.x - a.x, b.y - a.y);
        if (d.IsEmpty()) continue;
        const Region vis = Region::FromRect(d).Intersected(clip);
        const long long span = mode == gradient_fill::RectH ? d.Width() : d.Height();
        for (const Region::Band& bd : vis.Bands())
            for (int yy = bd.top; yy < bd.bottom; ++yy) {
                std::uint32_t* row = target_->Row(yy);
                for (const Region::Span& sp : bd.spans)
                    for (int xx = sp.x0; xx < sp.x1; ++xx) {
                        // Counted from the edge of the full rectangle, not of the visible part, so
                        // a partial repaint gives each pixel the same colour as a full one.
                        const long long k = mode == gradient_fill::RectH ? xx - d.left : yy - d.top;
                        const int r = Lerp16(a.red, b.red, k, span), g = Lerp16(a.green, b.green, k, span),
                                  bl = Lerp16(a.blue, b.blue, k, span);
                        row[xx] = (row[xx] & 0xFF000000u) | ToPixel(Rgb(r, g, bl));
                    }
            }
    }
    target_->MarkDirty();
    return true;
}

bool DeviceContext::GradientFill(std::span<const TriVertex> vertices, std::span<const GradientTriangle> triangles) {
    if (!target_) return false;
    cairo_surface_flush(target_->Surface());
    const Region clip = EffectiveClip();
    for (const GradientTriangle& t : triangles) {
        if (t.v1 >= vertices.size() || t.v2 >= vertices.size() || t.v3 >= vertices.size()) return false;
        const TriVertex& a = vertices[t.v1];
        const TriVertex& b = vertices[t.v2];
        const TriVertex& c = vertices[t.v3];
        const double ax = a.x + origin_.x, ay = a.y + origin_.y, bx = b.x + origin_.x, by = b.y + origin_.y,
                     cx = c.x + origin_.x, cy = c.y + origin_.y;
        // Twice the signed area: the corners (0,0), (10,0), (0,10) give 100, and the other winding
        // -100. The weights below divide by it, so the sign cancels and both windings fill alike.
        // Corners on one line give 0 and are skipped before that division.
        const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        if (area == 0) continue;
        // Right and bottom are exclusive, hence the 1 added; the weight test rejects the pixels of
        // the box outside the triangle.
        const Rect box{static_cast<int>(std::min({ax, bx, cx})), static_cast<int>(std::min({ay, by, cy})),
                       static_cast<int>(std::max({ax, bx, cx})) + 1, static_cast<int>(std::max({ay, by, cy})) + 1};
        const Region vis = Region::FromRect(box).Intersected(clip);
        for (const Region::Band& bd : vis.Bands())
            for (int yy = bd.top; yy < bd.bottom; ++yy) {
                std::uint32_t* row = target_->Row(yy);
                for (const Region::Span& sp : bd.spans)
                    for (int xx = sp.x0; xx < sp.x1; ++xx) {
                        const double px = xx + 0.5, py = yy + 0.5;
                        // The weights say how near the pixel's centre is to each corner, and add
                        // up to 1. In the triangle above, pixel (2, 3) has its centre at (2.5,
                        // 3.5) and gets wa 0.40, wb 0.25 and wc 0.35.
                        const double wa = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / area;
                        const double wb = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / area;
                        const double wc = 1.0 - wa - wb;
                        // A negative weight means outside. The small tolerance keeps centres that
                        // lie on an edge but come out slightly below 0 by rounding, so triangles
                        // sharing an edge leave no gap; the later one wins there.
                        if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9) continue;
                        auto ch = [&](int ca, int cb, int cc) {
                            // The tolerance lets a weight be slightly negative, so the channel is
                            // held within 0 to 255 before Rgb masks it; a -1 would otherwise turn
                            // into 255.
                            return std::clamp(static_cast<int>(ca * wa + cb * wb + cc * wc) >> 8, 0, 255);
                        };
                        row[xx] = (row[xx] & 0xFF000000u) |
                                  ToPixel(Rgb(ch(a.red, b.red, c.red), ch(a.green, b.green, c.green), ch(a.blue, b.blue, c.blue)));
                    }
            }
    }
    target_->MarkDirty();
    return true;
}

}  // namespace vyx::platform::draw
