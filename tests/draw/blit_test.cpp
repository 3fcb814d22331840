/*
 * Checks the pixels left by the device context's copy, blend, pattern and gradient calls against
 * values worked out by hand or by formula. A typical test paints a source and a destination Canvas
 * in known colours, runs a call through the destination's context, then reads pixels back with At
 * or Count, inside the target rectangle and just beyond it. Where the fourth byte of a pixel
 * matters, the bitmap's rows are read directly, since a colour read through the context leaves
 * that byte out. Other tests carry pixels between bitmaps and plain arrays in either row order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/draw/device_context.h"
#include "platform/draw/raster_ops.h"
#include "draw_test_util.h"

namespace vyx::platform::draw {
namespace {

using namespace test;  // the canvas and its colours

// The expected values follow from the operands channel by channel. For SrcErase, s & ~d gives red
// F0 & 33 = 30, green 0F & CC = 0C and blue 55 & 55 = 55. The 0xFFFFFF masks drop the top byte,
// which ~ would otherwise set and which a colour read back does not have.
TEST(BlitTest, RasterOperationsOnKnownPixels) {
    const ColorRef s = Rgb(0xF0, 0x0F, 0x55), d = Rgb(0xCC, 0x33, 0xAA), p = Rgb(0x81, 0x42, 0x18);
    struct Case {
        std::uint32_t rop;
        ColorRef expect;
    } cases[] = {
        {rop::SrcCopy, s},
        {rop::SrcAnd, s & d},
        {rop::SrcPaint, s | d},
        {rop::SrcInvert, s ^ d},
        {rop::SrcErase, s & (~d & 0xFFFFFF)},
        {rop::NotSrcCopy, ~s & 0xFFFFFF},
        {rop::NotSrcErase, ~(s | d) & 0xFFFFFF},
        {rop::MergeCopy, s & p},
        {rop::MergePaint, (~s & 0xFFFFFF) | d},
        {rop::PatCopy, p},
        {rop::PatInvert, p ^ d},
        {rop::PatPaint, p | (~s & 0xFFFFFF) | d},
        {rop::DstInvert, ~d & 0xFFFFFF},
        {rop::Blackness, 0},
        {rop::Whiteness, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Canvas src(4, 4, s), dst(4, 4, d);
        // The brush supplies p to the operations that use a pattern; the others must give the same
        // result whatever brush is selected.
        dst.dc.SelectBrush(Brush::Solid(p));
        EXPECT_TRUE(dst.dc.BitBlt(0, 0, 2, 2, &src.dc, 0, 0, c.rop)) << std::hex << c.rop;
        // The blit covers columns and rows 0 and 1, so (1, 1) is its last pixel and (2, 2) the
        // first one it must leave alone.
        EXPECT_EQ(dst.At(1, 1), c.expect) << std::hex << c.rop;
        EXPECT_EQ(dst.At(2, 2), d) << std::hex << c.rop;
    }
}

// SrcPaint has to run first, because SrcCopy replaces the destination's 0x11. Were the fourth byte
// combined like a colour, SrcPaint would leave 0xAB | 0x11 = 0xBB.
TEST(BlitTest, SourceCopyMovesTheFourthByteOthersKeepIt) {
    Canvas src(2, 2, kRed), dst(2, 2, kBlue);
    src.dib->Row(0)[0] |= 0xAB000000u;
    dst.dib->Row(0)[0] |= 0x11000000u;
    dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, rop::SrcPaint);
    EXPECT_EQ(dst.dib->Row(0)[0] >> 24, 0x11u);
    dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, rop::SrcCopy);
    EXPECT_EQ(dst.dib->Row(0)[0] >> 24, 0xABu);
}

TEST(BlitTest, StretchBltNearestNeighbour) {
    Canvas src(2, 2, kWhite);
    src.dc.SetPixel(0, 0, kRed);
    src.dc.SetPixel(1, 1, kBlue);
    Canvas dst(8, 8, 0);
    // Each source pixel becomes a 2 x 2 block, hence four red and four blue pixels. The
    // destination starts black, so the white at (3, 0) can only come from source pixel (1, 0).
    dst.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, rop::SrcCopy);
    EXPECT_EQ(dst.Count(kRed), 4);
    EXPECT_EQ(dst.Count(kBlue), 4);
    EXPECT_EQ(dst.At(1, 1), kRed);
    EXPECT_EQ(dst.At(2, 2), kBlue);
    EXPECT_EQ(dst.At(3, 0), kWhite);
    // A negative width mirrors.
    Canvas m(4, 4, 0);
    // Starting at x 2 with width -2 covers columns 1 and 0. Source column 0 lands on column 1,
    // which puts the red pixel there.
    m.dc.StretchBlt(2, 0, -2, 2, &src.dc, 0, 0, 2, 2, rop::SrcCopy);
    EXPECT_EQ(m.At(0, 0), kWhite);
    EXPECT_EQ(m.At(1, 0), kRed);
}

TEST(BlitTest, BlitWithoutSourceFailsOrUsesPattern) {
    Canvas dst(4, 4);
    // A null source is an error only when the operation reads the source: SrcCopy fails, while
    // PatCopy needs nothing but the brush.
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, rop::SrcCopy));
    dst.dc.SelectBrush(Brush::Solid(kRed));
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, rop::PatCopy));
    EXPECT_EQ(dst.Count(kRed), 4);
    // Row 0 now holds two red and two white pixels, so inverting it gives cyan at x 0 and black at
    // x 3.
    EXPECT_TRUE(dst.dc.PatBlt(0, 0, 4, 1, rop::DstInvert));
    EXPECT_EQ(dst.At(0, 0), Rgb(0, 255, 255));
    EXPECT_EQ(dst.At(3, 0), 0u);
}

// Per-pixel source with premultiplied values.
DibPtr AlphaSource(std::uint32_t argb) {
    // The value is stored as given, so a caller that wants per-pixel alpha must multiply the
    // colours beforehand. 0x80643200 is (200, 100, 0) at alpha 128: 200 * 128 / 255 is about 100
    // (0x64) and 100 * 128 / 255 about 50 (0x32).
    auto dib = Dib::Create(2, -2, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) dib->Row(y)[x] = argb;
    dib->MarkDirty();
    return dib;
}

// In the constant half case, red is 200 * 128 / 255 = 100.4 and blue 200 * 127 / 255 = 99.6, so
// both come to 100 only if the division rounds to nearest. In the per-pixel opaque case at 128 the
// constant scales the source's alpha too: green becomes 0 + 100 * 127 / 255, about 50.
TEST(BlitTest, AlphaBlendArithmetic) {
    struct Case {
        const char* name;
        std::uint32_t src;  // as stored: 0xAARRGGBB
        bool perPixel;
        std::uint8_t sca;
        ColorRef dst, expect;
    } cases[] = {
        {"constant half", 0xFFC86400u, false, 128, Rgb(0, 100, 200), Rgb(100, 100, 100)},
        {"constant opaque", 0xFFC86400u, false, 255, Rgb(0, 100, 200), Rgb(200, 100, 0)},
        {"constant zero", 0xFFC86400u, false, 0, Rgb(0, 100, 200), Rgb(0, 100, 200)},
        {"per-pixel half", 0x80643200u, true, 255, Rgb(0, 100, 200), Rgb(100, 100, 100)},
        {"per-pixel opaque at half", 0xFFC80000u, true, 128, Rgb(0, 100, 200), Rgb(100, 50, 100)},
        {"per-pixel transparent", 0x00000000u, true, 255, Rgb(7, 8, 9), Rgb(7, 8, 9)},
    };
    for (const Case& c : cases) {
        DeviceContext src(AlphaSource(c.src));
        Canvas dst(4, 4, c.dst);
        BlendFunction bf;
        bf.sourceConstantAlpha = c.sca;
        // With alphaFormat 0 the source's own alpha has no say and sourceConstantAlpha alone
        // weighs the two colours.
        bf.alphaFormat = c.perPixel ? kAcSrcAlpha : 0;
        ASSERT_TRUE(dst.dc.AlphaBlend(0, 0, 2, 2, src, 0, 0, 2, 2, bf)) << c.name;
        EXPECT_EQ(dst.At(1, 1), c.expect) << c.name;
        EXPECT_EQ(dst.At(3, 3), c.dst) << c.name;
    }
}

TEST(BlitTest, OneToOneAlphaBlendsFromAWindowOfTheSourceUnderAClip) {
    // Every pixel against the formulas, the fourth byte included: constant
    // opacity (opaque and partial) and per-pixel alpha.
    auto pixel = [](int x, int y, int salt) {
        // The colour bytes are not limited by the alpha byte, so these are not proper
        // premultiplied values. That is wanted here: source plus destination can then pass 255 and
        // reach the upper limit in the formula below.
        return (std::uint32_t((x * 37 + y * 11 + salt) & 0xFF) << 24) | (std::uint32_t((x * 5 + salt) & 0xFF) << 16) |
               (std::uint32_t((y * 13) & 0xFF) << 8) | std::uint32_t((x ^ y) & 0xFF);
    };
    auto fill = [&](int w, int h, int salt) {
        auto dib = Dib::Create(w, -h, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) dib->Row(y)[x] = pixel(x, y, salt);
        dib->MarkDirty();
        return dib;
    };
    // The two pairs with constant 0 must leave the destination exactly as it was: both formulas
    // then reduce to Div255(dc * 255), which is dc.
    for (auto [perPixel, sca] : {std::pair{false, 255}, std::pair{false, 77}, std::pair{true, 255}, std::pair{true, 140},
                                 std::pair{false, 0}, std::pair{true, 0}}) {
        SCOPED_TRACE(std::to_string(perPixel) + " " + std::to_string(sca));
        auto from = fill(20, 16, 3);
        DeviceContext src(from);
        auto to = fill(24, 18, 101);
        // The fill depends only on position and salt, so the second call gives an exact copy of
        // the destination as it was before the blend.
        auto before = fill(24, 18, 101);
        DeviceContext dst(to);
        dst.IntersectClipRect({4, 3, 19, 14});
        BlendFunction bf;
        bf.sourceConstantAlpha = static_cast<std::uint8_t>(sca);
        bf.alphaFormat = perPixel ? kAcSrcAlpha : 0;
        ASSERT_TRUE(dst.AlphaBlend(2, 1, 15, 12, src, 5, 3, 15, 12, bf));
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x) {
                const std::uint32_t dv = before->Row(y)[x];
                std::uint32_t want = dv;
                // The blend covers x 2 to 16 and y 1 to 12, the clip x 4 to 18 and y 3 to 13.
                // Their overlap is x 4 to 16 and y 3 to 12; outside it the old pixel must stay.
                if (x >= 4 && x < 17 && y >= 3 && y < 13) {
                    // The source window starts at (5, 3) and the target at (2, 1), so destination
                    // (4, 3) reads source (7, 5). The clip cuts pixels off without shifting this
                    // mapping.
                    const std::uint32_t sv = from->Row(y - 1 + 3)[x - 2 + 5];
                    want = 0;
                    const std::uint32_t a = raster::Div255((sv >> 24) * sca);
                    for (int b = 0; b < 32; b += 8) {
                        const std::uint32_t sc = (sv >> b) & 0xFF, dc = (dv >> b) & 0xFF;
                        // Per-pixel alpha rounds the two products separately and then limits the
                        // sum to 255, while constant opacity rounds the sum once. Merging the two
                        // forms could change results by one, and the comparison below is exact.
                        const std::uint32_t v = perPixel ? std::min<std::uint32_t>(255, raster::Div255(sc * sca) +
                                                                                            raster::Div255(dc * (255 - a)))
                                                         : raster::Div255(sc * sca + dc * (255 - sca));
                        want |= v << b;
                    }
                }
                ASSERT_EQ(to->Row(y)[x], want) << x << "," << y;
            }
    }
}

TEST(BlitTest, AlphaBlendRefusesBadRectangles) {
    DeviceContext src(AlphaSource(0xFF000000u));
    Canvas dst(4, 4);
    BlendFunction bf;
    // A 2 x 2 window starting at (1, 1) would end at 3 in a source of size 2. Negative and zero
    // sizes are refused too, unlike StretchBlt, where a negative width mirrors. The final count
    // shows that none of the calls drew anything.
    EXPECT_FALSE(dst.dc.AlphaBlend(0, 0, 2, 2, src, 1, 1, 2, 2, bf));  // beyond the source
    EXPECT_FALSE(dst.dc.AlphaBlend(0, 0, -2, 2, src, 0, 0, 2, 2, bf));
    EXPECT_FALSE(dst.dc.AlphaBlend(0, 0, 2, 2, src, 0, 0, 0, 2, bf));
    bf.sourceConstantAlpha = 0;  // a blend that changes nothing is still refused
    EXPECT_FALSE(dst.dc.AlphaBlend(0, 0, 2, 2, src, 1, 1, 2, 2, bf));
    EXPECT_EQ(dst.Count(kWhite), 16);
}

TEST(BlitTest, AlphaBlendStretches) {
    Canvas src(2, 1, kRed);
    src.dc.SetPixel(1, 0, kBlue);
    Canvas dst(8, 2);
    BlendFunction bf;
    // Two source columns spread over eight, so columns 0 to 3 are red and 4 to 7 blue. The exact
    // counts also need a default BlendFunction that is fully opaque, as the canvas beneath is
    // white.
    dst.dc.AlphaBlend(0, 0, 8, 2, src.dc, 0, 0, 2, 1, bf);
    EXPECT_EQ(dst.Count(kRed), 8);
    EXPECT_EQ(dst.Count(kBlue), 8);
    EXPECT_EQ(dst.At(3, 1), kRed);
    EXPECT_EQ(dst.At(4, 1), kBlue);
}

TEST(BlitTest, TransparentBltSkipsTheKey) {
    Canvas src(4, 4, Rgb(255, 0, 255));
    src.dc.SetPixel(1, 1, kBlue);
    Canvas dst(4, 4, kRed);
    // Of the 16 source pixels only (1, 1) differs from the key, so the other 15 keep the
    // destination's red.
    dst.dc.TransparentBlt(0, 0, 4, 4, src.dc, 0, 0, 4, 4, Rgb(255, 0, 255));
    EXPECT_EQ(dst.Count(kRed), 15);
    EXPECT_EQ(dst.At(1, 1), kBlue);
}

TEST(BlitTest, GradientFillRectanglesBothWays) {
    // Vertex colours are 16 bits per channel, and the high byte is what reaches the pixel: 0xFF00
    // is 255.
    const TriVertex v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {100, 20, 0, 0, 0xFF00, 0}};
    const GradientRect r{0, 1};
    Canvas h(100, 20);
    h.dc.GradientFill(v, std::span<const GradientRect>(&r, 1), gradient_fill::RectH);
    EXPECT_EQ(h.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(h.At(0, 19), Rgb(255, 0, 0));
    // The far edge is not drawn, so the end colour is not quite reached. Column 99 is 99/100 of
    // the way: red 2.55 and blue 252.45, cut to 2 and 252. In the vertical fill row 19 is 19/20 of
    // the way, which gives 12.75 and 242.25, cut to 12 and 242.
    EXPECT_EQ(h.At(99, 0), Rgb(2, 0, 252));
    EXPECT_EQ(h.At(50, 3), h.At(50, 17));
    Canvas vv(100, 20);
    vv.dc.GradientFill(v, std::span<const GradientRect>(&r, 1), gradient_fill::RectV);
    EXPECT_EQ(vv.At(0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(vv.At(99, 0), Rgb(255, 0, 0));
    EXPECT_EQ(vv.At(0, 19), Rgb(12, 0, 242));
    // Corners given the other way round keep their colours.
    const TriVertex rev[2] = {{100, 0, 0, 0, 0xFF00, 0}, {0, 20, 0xFF00, 0, 0, 0}};
    Canvas hr(100, 20);
    hr.dc.GradientFill(rev, std::span<const GradientRect>(&r, 1), gradient_fill::RectH);
    EXPECT_EQ(hr.At(0, 5), Rgb(255, 0, 0));
    // A mode that is neither of the rectangle modes is refused, even with valid vertices.
    EXPECT_FALSE(hr.dc.GradientFill(v, std::span<const GradientRect>(&r, 1), 7));
}

TEST(BlitTest, GradientFillTriangle) {
    const TriVertex v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {40, 0, 0, 0xFF00, 0, 0}, {0, 40, 0, 0, 0xFF00, 0}};
    const GradientTriangle t{0, 1, 2};
    Canvas c(40, 40, 0);
    c.dc.GradientFill(v, std::span<const GradientTriangle>(&t, 1));
    const ColorRef corner = c.At(0, 0);
    // The corner checks are lower limits because a pixel near a vertex already holds a little of
    // the other two colours: x 38 is 38/40 of the way to green, about 242.
    EXPECT_GE(RedOf(corner), 245);
    EXPECT_GE(GreenOf(c.At(38, 0)), 230);
    EXPECT_GE(BlueOf(c.At(0, 38)), 230);
    EXPECT_EQ(c.At(39, 39), 0u);  // outside the triangle
}

TEST(BlitTest, StretchDIBitsHonoursOrientation) {
    // Two rows of two pixels: storage row 0 red, row 1 blue.
    const std::uint32_t px[4] = {ToPixel(kRed), ToPixel(kRed), ToPixel(kBlue), ToPixel(kBlue)};
    for (int height : {2, -2}) {
        Canvas c(2, 2);
        BitmapInfo info{2, height, 32};
        // The result is the number of rows handled, and 0 stands for failure.
        EXPECT_EQ(c.dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, px, info, rop::SrcCopy), 2);
        // Bottom-up: the first stored row is the picture's bottom row.
        EXPECT_EQ(c.At(0, 1), height > 0 ? kRed : kBlue) << height;
        EXPECT_EQ(c.At(0, 0), height > 0 ? kBlue : kRed) << height;
    }
}

TEST(BlitTest, StretchDIBitsSourceOriginOfBottomUpRowsIsTheBottom) {
    const ColorRef rows[4] = {Rgb(1, 0, 0), Rgb(2, 0, 0), Rgb(3, 0, 0), Rgb(4, 0, 0)};  // storage order
    std::uint32_t px[4];
    for (int i = 0; i < 4; ++i) px[i] = ToPixel(rows[i]);
    Canvas up(1, 1), down(1, 1);
    up.dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, px, BitmapInfo{1, 4, 32}, rop::SrcCopy);
    down.dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, px, BitmapInfo{1, -4, 32}, rop::SrcCopy);
    EXPECT_EQ(up.At(0, 0), rows[0]);    // the bottom row, first in storage
    EXPECT_EQ(down.At(0, 0), rows[0]);  // the top row, first in storage
    Canvas two(1, 2);
    // Source y 1 counts from the picture's bottom, so the window takes storage rows 1 and 2. Row 2
    // lies higher in the picture and therefore lands on top.
    two.dc.StretchDIBits(0, 0, 1, 2, 0, 1, 1, 2, px, BitmapInfo{1, 4, 32}, rop::SrcCopy);
    EXPECT_EQ(two.At(0, 0), rows[2]);
    EXPECT_EQ(two.At(0, 1), rows[1]);
    // Missing pixels and a depth of 8 bits are both turned down with 0 rows.
    EXPECT_EQ(two.dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, nullptr, BitmapInfo{1, 4, 32}, rop::SrcCopy), 0);
    EXPECT_EQ(two.dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, px, BitmapInfo{1, 4, 8}, rop::SrcCopy), 0);
}

TEST(BlitTest, GetAndSetDIBitsRoundTrip) {
    Canvas c(3, 2);
    c.dc.SetPixel(0, 0, kRed);
    std::vector<std::uint32_t> rows(6);
    ASSERT_EQ(GetDIBits(*c.dib, 0, 2, rows.data(), BitmapInfo{3, -2, 32}), 2);
    // The mask leaves out the fourth byte, as only the colour is compared.
    EXPECT_EQ(rows[0] & 0xFFFFFF, ToPixel(kRed));
    ASSERT_EQ(GetDIBits(*c.dib, 0, 2, rows.data(), BitmapInfo{3, 2, 32}), 2);
    EXPECT_EQ(rows[3] & 0xFFFFFF, ToPixel(kRed));  // top row comes last
    // The array still holds the bottom-up layout of the last read, so element 0 is the left pixel
    // of the bottom row and the write shows at (0, 1).
    rows[0] = ToPixel(kBlue);
    ASSERT_EQ(SetDIBits(*c.dib, 0, 2, rows.data(), BitmapInfo{3, 2, 32}), 2);
    EXPECT_EQ(c.At(0, 1), kBlue);
    // Rows are padded to a multiple of four bytes: three pixels of 24 bits take 9 bytes and occupy
    // 12.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(DibRowBytes(3, 24)) * 2);
    EXPECT_EQ(DibRowBytes(3, 24), 12);
    EXPECT_EQ(GetDIBits(*c.dib, 0, 2, rgb.data(), BitmapInfo{3, -2, 24}), 2);
    EXPECT_EQ(rgb[2], 255);  // red of the first pixel, B G R order
    EXPECT_EQ(GetDIBits(*c.dib, 0, 2, rows.data(), BitmapInfo{4, -2, 32}), 0);  // wrong width
    EXPECT_EQ(GetDIBits(*c.dib, 0, 3, rows.data(), BitmapInfo{3, -2, 32}), 0);  // too many rows
}

TEST(BlitTest, Rop3TruthTableMatchesNamedOperations) {
    // Bit i of the three operands spells i in binary, with p as the high bit, s the middle and d
    // the low. Bit 3, for example, is 0 in F0 and 1 in CC and AA. Bit i of the result is thus the
    // table's answer for that combination, which the operation code holds in bits 16 to 23.
    const std::uint32_t p = 0xF0F0F0, s = 0xCCCCCC, d = 0xAAAAAA;
    // With these operands the result's low byte is the truth table itself.
    for (std::uint32_t rop : {rop::SrcCopy, rop::SrcAnd, rop::MergePaint, rop::PatPaint, 0x00B8074Au})
        EXPECT_EQ(raster::Rop3(rop, p, s, d) & 0xFF, (rop >> 16) & 0xFF) << std::hex << rop;
    EXPECT_TRUE(raster::RopUsesSource(rop::SrcCopy));
    EXPECT_FALSE(raster::RopUsesSource(rop::PatCopy));
    EXPECT_TRUE(raster::RopUsesPattern(rop::MergeCopy));
}

TEST(BlitTest, SolidPatternFillAndOneToOneCopyHonourClipAndOrigin) {
    Canvas src(8, 8, kRed), dst(8, 8, kWhite);
    src.dib->Row(3)[4] = 0xAB0000FFu;  // blue with a fourth byte
    dst.dib->Row(1)[1] |= 0x22000000u;
    dst.dc.SetViewportOrigin(Point{1, 1});
    const Region clip = Region::FromRect(0, 0, 6, 6);
    dst.dc.SelectClipRegion(&clip);
    dst.dc.SelectBrush(Brush::Solid(0x80000005u));  // a system colour
    // The origin moves logical (-1, -1) to device (0, 0), so the fill would cover the whole
    // bitmap. The clip is in device pixels and is not moved by the origin, so it stops the fill at
    // 6.
    ASSERT_TRUE(dst.dc.PatBlt(-1, -1, 10, 10, rop::PatCopy));
    // At reads through the same context, so the origin and the clip have to be reset before device
    // pixels can be checked, and set again before the next drawing call.
    const auto readPlain = [&] {
        dst.dc.SetViewportOrigin(Point{0, 0});
        dst.dc.SelectClipRegion(nullptr);
    };
    readPlain();
    const ColorRef window = TranslateColor(0x80000005u);
    EXPECT_EQ(dst.At(0, 0), window);
    EXPECT_EQ(dst.At(5, 5), window);
    EXPECT_EQ(dst.At(6, 6), kWhite) << "outside the clip";
    EXPECT_EQ(dst.At(6, 2), kWhite);
    EXPECT_EQ(dst.dib->Row(1)[1] >> 24, 0x22u) << "a fill keeps the fourth byte";
    // One to one from (2, 2): the clip and the origin as for any blit, all four bytes moved.
    dst.dc.SetViewportOrigin(Point{1, 1});
    dst.dc.SelectClipRegion(&clip);
    // From (2, 2) the source has only 6 x 6 pixels left of the 8 x 8 asked for; the blit still
    // succeeds and copies what exists.
    ASSERT_TRUE(dst.dc.BitBlt(0, 0, 8, 8, &src.dc, 2, 2, rop::SrcCopy));
    readPlain();
    EXPECT_EQ(dst.At(1, 1), kRed) << "logical (0, 0) at device (1, 1)";
    EXPECT_EQ(dst.At(3, 2), kBlue) << "source (4, 3) at device (3, 2)";
    EXPECT_EQ(dst.dib->Row(2)[3], 0xAB0000FFu);
    EXPECT_EQ(dst.At(0, 0), window) << "left of the origin";
    EXPECT_EQ(dst.At(6, 6), kWhite);
    // A copy within one bitmap overlaps itself: the source is read first.
    Canvas self(8, 1, kWhite);
    for (int x = 0; x < 8; ++x) self.dib->Row(0)[x] = static_cast<std::uint32_t>(x);
    // Copying left to right in place would read pixels already overwritten and spread the first
    // value, 0, along the row.
    ASSERT_TRUE(self.dc.BitBlt(1, 0, 7, 1, &self.dc, 0, 0, rop::SrcCopy));
    for (int x = 1; x < 8; ++x) EXPECT_EQ(self.dib->Row(0)[x], static_cast<std::uint32_t>(x - 1));
}

}  // namespace
}  // namespace vyx::platform::draw
