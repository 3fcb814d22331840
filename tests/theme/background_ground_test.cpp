/*
 * Exercises the painting of the algae background into an in-memory canvas, from the small numeric
 * helpers up to whole paints. A test fills a parameter block, paints through the tone table built
 * from that block's BackTone, and compares exact pixel values. BackgroundMode picks the branch: 0
 * waves, 1 corner gradient, 2 flat colour, 3 the picture already in the canvas. Storage rows run
 * bottom-up, so row 0 is the lowest row, while CenterY is measured from the top. Where a colour or
 * phase is left to chance, a scripted random source supplies the draws, so both their number and
 * their order are part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "algae_fixture.h"
#include "theme/algae_ground.h"

namespace {

using namespace modAlgae;
using algae_test::Px;
using algae_test::ScriptedRandom;
using algae_test::TestCanvas;

// The default tone of 128 maps each byte to itself, so tests that don't care about toning see the
// plain colour.
AlgaeBackgroundParams Ground(int w, int h, std::int32_t mode, std::int32_t backColor, std::uint8_t tone = 128) {
    AlgaeBackgroundParams p;
    p.Width = w;
    p.Height = h;
    p.BackgroundMode = mode;
    p.BackColor = backColor;
    p.BackTone = tone;
    return p;
}

// The table is rebuilt from the same block on each call, so the tone in p and the table handed to
// PaintGround cannot disagree.
void Paint(TestCanvas& t, const AlgaeBackgroundParams& p, bool hasSource = false) {
    PaintGround(t.canvas, p, hasSource, BuildToneTable(p.BackTone));
}

TEST(BackgroundGround, ToneTable) {
    const ToneTable identity = BuildToneTable(128);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identity[i], i);
    const ToneTable raised = BuildToneTable(150);
    // A byte is scaled by tone / 128: 100 x 150 / 128 = 117.19 gives 117. 218 already scales to
    // 255.47, and from there on the result is held at 255 instead of wrapping.
    EXPECT_EQ(raised[100], 117);
    EXPECT_EQ(raised[217], 254);
    EXPECT_EQ(raised[218], 255);
    EXPECT_EQ(raised[255], 255);
    for (int v : BuildToneTable(0)) ASSERT_EQ(v, 0);
}

TEST(BackgroundGround, ShadingCurvesAndTheCentre) {
    // The shading byte selects a curve for the factor: 0 and 128 leave it alone, 1 to 127 take the
    // square root, 129 to 178 square it, 179 and up raise it to the fourth power (0.25 becomes
    // 0.0039). The pairs sit on both sides of the band limits.
    const std::pair<std::uint8_t, double> curves[] = {{0, 0.25},     {128, 0.25},   {1, 0.5},
                                                      {127, 0.5},    {129, 0.0625}, {178, 0.0625},
                                                      {179, 0.0039}, {255, 0.0039}};
    for (const auto& [b, want] : curves) EXPECT_NEAR(ShapeShadeFactor(0.25, b), want, 1e-4) << int(b);
    EXPECT_EQ(ShapeShadeFactor(-0.5, 127), -0.5) << "a negative factor has no root";
    EXPECT_EQ(ShapeShadeFactor(-0.5, 129), 0.25);

    AlgaeBackgroundParams p = Ground(40, 30, 2, 0x808080);
    p.CenterX = 10;
    p.CenterY = 5;  // storage row 30 - 5 = 25
    for (std::uint8_t b : {0, 8, 128, 150, 200}) {
        p.Shading = b;
        EXPECT_EQ(ShadeFactorAt(10, 25, p), 1.0) << int(b);
        EXPECT_LT(ShadeFactorAt(0, 0, p), 1.0) << int(b);
    }
    p.Shading = 0;
    EXPECT_NEAR(ShadeFactorAt(30, 25, p), 1 - 20.0 / 40, 1e-12) << "the distance over the larger side";
    // A negative CenterX turns the shading off, so the corner gets the full factor.
    p.CenterX = -1;
    EXPECT_EQ(ShadeFactorAt(0, 0, p), 1.0);
    EXPECT_EQ(WaveBrightnessBase(0), 30);
    EXPECT_EQ(WaveBrightnessBase(150), 130);
    EXPECT_EQ(WaveBrightnessBase(255), 200);
}

TEST(BackgroundGround, CornerGradientOfPureRed) {
    TestCanvas t(3, 4, 0);
    // Colours keep red in the lowest byte, so 0x0000FF is pure red.
    Paint(t, Ground(3, 4, 1, 0x0000FF));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(t.At(x, 3), Px(255, 0, 0)) << "the top storage row";
        EXPECT_EQ(t.At(x, 0), Px(153, 0, 0)) << "the bottom row is 60 %";
    }
    EXPECT_EQ(t.At(1, 1), Px(187, 0, 0)) << "153 + (255 - 153) / 3";
    // A ground is permanent, so it must reach Backup as well, from which stamped areas are later
    // restored.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(t.canvas.Backup[i], t.canvas.PixelValues[i]);
}

TEST(BackgroundGround, CornerGradientBottomCornersAndRandomCorners) {
    TestCanvas t(2, 2, 0);
    Paint(t, Ground(2, 2, 1, 5 + 128 * 256 + 255 * 65536));
    // Each channel is reduced to 60 % and rounded on its own: 5 gives 3, 128 gives 76.8 and so 77,
    // 255 gives 153.
    EXPECT_EQ(t.At(0, 0), Px(3, 77, 153));
    EXPECT_EQ(t.At(1, 1), Px(5, 128, 255));

    ScriptedRandom random({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.0f, 0.99f, 0.02f});
    vyx::vb::ScopedRandomSource scope(random);
    TestCanvas r(2, 2, 0);
    // A BackColor of -1 asks for random colours: three draws per corner, red first, in the corner
    // order the expectations below follow.
    Paint(r, Ground(2, 2, 1, -1));
    EXPECT_EQ(random.Draws(), 12u);
    // round(r x 255) of the Single draws: 0.3f x 255 is 76.5000011, 0.9f x 255 is 229.499994.
    EXPECT_EQ(r.At(0, 0), Px(26, 51, 77)) << "bottom-left";
    EXPECT_EQ(r.At(1, 0), Px(102, 128, 153)) << "bottom-right (127.5 to even)";
    EXPECT_EQ(r.At(0, 1), Px(178, 204, 229)) << "top-left";
    EXPECT_EQ(r.At(1, 1), Px(0, 252, 5)) << "top-right";
}

TEST(BackgroundGround, FlatColourTonedAndShaded) {
    TestCanvas t(5, 4, 0);
    Paint(t, Ground(5, 4, 2, 0x102064, 150));  // red 100, green 32, blue 16
    // Toning works per channel: 32 x 150 / 128 = 37.5 goes to the even 38, and 16 x 150 / 128 =
    // 18.75 to 19.
    for (auto v : t.Values()) ASSERT_EQ(v, Px(117, 38, 19));

    ScriptedRandom random({0.5f});
    vyx::vb::ScopedRandomSource scope(random);
    TestCanvas r(2, 2, 0);
    Paint(r, Ground(2, 2, 2, -1));
    EXPECT_EQ(random.Draws(), 3u);
    EXPECT_EQ(r.At(0, 0), Px(128, 128, 128)) << "127.5 each, to even";

    // A centre in a corner of a square: the far corner lies past the larger side.
    for (auto [shading, farByte] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{150, 15}}) {
        TestCanvas s(10, 10, 0);
        AlgaeBackgroundParams p = Ground(10, 10, 2, 0xC8C8C8);
        p.CenterX = 0;
        p.CenterY = 10;  // storage row 0
        p.Shading = static_cast<std::uint8_t>(shading);
        Paint(s, p);
        EXPECT_EQ(s.At(0, 0), Px(200, 200, 200)) << "full at the centre";
        EXPECT_LT(s.Byte(5, 5, 0), 200);
        // Pixel (9, 9) is 12.73 away over a side of 10, so the raw factor is -0.273. Shading 0 and
        // 100 keep it negative and the byte stops at 0; shading 150 squares it to 0.0745, and 200
        // x 0.0745 gives 15.
        EXPECT_EQ(s.Byte(9, 9, 0), farByte) << "shading " << shading;
        EXPECT_EQ(s.Byte(9, 9, 3), 255) << "the fourth byte is set all the same";
    }
}

TEST(BackgroundGround, WavesAreUniformWithZeroPhases) {
    TestCanvas t(4, 3, 0);
    AlgaeBackgroundParams p = Ground(4, 3, 0, 0x0000C8);
    p.WaveStartX = p.WaveEndX = p.WaveEndY = p.WaveStartY = 0;
    Paint(t, p);
    // sin(-1) x 25 is about -21.04, so w is about 118.96 / 255 = 0.4665 and red becomes 93.
    const float w = static_cast<float>((std::sin(-1.0) * 25 + 115 + 25) / 255);
    const int red = static_cast<int>(std::nearbyint(200 * static_cast<double>(w)));
    for (auto v : t.Values()) ASSERT_EQ(v, Px(red, 0, 0));

    ScriptedRandom random({0.5f});
    vyx::vb::ScopedRandomSource scope(random);
    TestCanvas r(30, 20, 0);
    // A fresh block drops the zero phases set above, so the phases are drawn this time.
    p = Ground(30, 20, 0, -1);
    Paint(r, p);
    EXPECT_EQ(random.Draws(), 4u + 3u) << "four phases, then the colour";
    for (std::size_t i = 0; i < r.canvas.PixelValues.size(); ++i) {
        const int b = r.canvas.Pixels[i][0];
        // The wave swings 25 around 140, hence brightness 115 to 165, applied to a drawn colour of
        // 127.5; the bounds allow one step for rounding.
        ASSERT_GE(b, static_cast<int>(127.5 * 115 / 255)) << i;
        ASSERT_LE(b, static_cast<int>(127.5 * 165 / 255) + 1) << i;
    }

    TestCanvas n(4, 3, 0);
    p = Ground(4, 3, 0, 0x808080);
    p.WaveStartX = NAN;
    Paint(n, p);
    for (auto v : n.Values()) ASSERT_EQ(v, 0xFF000000u) << "no number: the bytes stay, the fourth is set";
}

TEST(BackgroundGround, OverTheSourceAndUnknownModes) {
    TestCanvas t(3, 2, 0);
    t.At(0, 0) = Px(10, 20, 30, 0);
    t.At(2, 1) = Px(200, 100, 50, 0);
    Paint(t, Ground(3, 2, 3, 0x00FF00), true);
    EXPECT_EQ(t.At(0, 0), Px(10, 20, 30)) << "tone 128 without a centre keeps the colours";
    EXPECT_EQ(t.At(2, 1), Px(200, 100, 50));
    EXPECT_EQ(t.At(1, 0), Px(0, 0, 0));
    EXPECT_EQ(t.canvas.Backup[5], t.At(2, 1));

    // This second paint takes the first one's result as its source, which works because that paint
    // left the colours unchanged.
    Paint(t, Ground(3, 2, 3, 0x00FF00, 64), true);
    EXPECT_EQ(t.At(0, 0), Px(5, 10, 15)) << "a tone of 64 halves";
    EXPECT_EQ(t.At(2, 1), Px(100, 50, 25));

    TestCanvas flat(2, 2, 0);
    Paint(flat, Ground(2, 2, 3, 0x00FF00), false);
    EXPECT_EQ(flat.At(1, 1), Px(0, 255, 0)) << "mode 3 without a source is flat";

    // An unknown mode must leave the canvas wholly untouched: even the fourth byte, which the NaN
    // wave still sets, stays 0 here.
    for (std::int32_t mode : {4, -1, 1000}) {
        TestCanvas u(3, 3, 0);
        Paint(u, Ground(3, 3, mode, 0x00FF00));
        for (auto v : u.Values()) ASSERT_EQ(v, 0u) << mode;
        for (auto v : u.canvas.Backup) ASSERT_EQ(v, 0u) << mode;
    }
}

}  // namespace
