/*
 * Checks how single dots are stamped into a canvas and how a strand gets its starting values. The
 * setters turn colour, alpha, intensity and size into derived values in the shared Brush(), which
 * StampStrandDot then reads, so the brush has to be set before a dot is stamped. Transient dots
 * leave a box behind from which RestoreStampedAreas erases them using Backup; permanent dots are
 * written to Backup instead. InitStrand takes its chance values from the scripted random source in
 * a fixed order, and its drifts depend on the shared SpeedFactor().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "algae_fixture.h"
#include "theme/algae_brush.h"

namespace {

using namespace modAlgae;
using algae_test::Px;
using algae_test::ScriptedRandom;
using algae_test::TestCanvas;

// The brush outlives a test, so this sets all of the colour, alpha, intensity and size that a
// stamp depends on. One width serves both directions, which makes the dot round.
void Brushed(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha, float intensity, float width) {
    Brush().BrushRed = r;
    Brush().BrushGreen = g;
    Brush().BrushBlue = b;
    SetBrushColor(alpha, intensity);
    SetBrushSize(width, width);
}

// The rule amounts to ceil(x - 0.5): 2.5 gives 2 and -2.5 gives -3, so halves go towards minus
// infinity, not to even. NaN becomes 0 and values out of range stop at the integer limits.
TEST(StrandBrush, RoundToNearestTakesExactHalvesDown) {
    const std::pair<float, std::int32_t> cases[] = {{2.5f, 2}, {2.6f, 3},   {3.0f, 3},         {-2.5f, -3},
                                                    {-2.4f, -2}, {0.5f, 0}, {NAN, 0},          {1e20f, INT32_MAX},
                                                    {-1e20f, INT32_MIN}};
    for (const auto& [x, want] : cases) EXPECT_EQ(RoundToNearest(x), want) << x;
}

TEST(StrandBrush, BrushSettersDeriveTheStampValues) {
    SetBrushColor(128, 2.0f);
    EXPECT_EQ(Brush().PeakValue, 256.0f);
    EXPECT_EQ(Brush().DoubleAlpha, 256);
    // AlphaScale is alpha / 255 / 255, so multiplying it by a dot value gives the blend weight:
    // 128 x 128 / 65025 = 0.252.
    EXPECT_NEAR(Brush().AlphaScale * 128, 0.252, 0.001);
    SetBrushSize(20, 12);
    EXPECT_EQ(Brush().BrushWidth, 20.0f);
    EXPECT_EQ(Brush().HalfWidth, 10.0f);
    EXPECT_EQ(Brush().HalfHeight, 6.0f);
}

TEST(StrandBrush, SolidDotIsCutFlatAtItsAlpha) {
    TestCanvas t(41, 41, Px(0, 0, 0, 0x12));
    Brushed(255, 255, 255, 128, 2.0f, 20);  // peak 256, step 25.6 per pixel
    StampStrandDot(t.canvas, 20, 20, false, true);
    // The value falls linearly from the peak at the centre to 0 at half the width. A solid dot
    // cuts it off at alpha, so everything within 5 pixels (256 - 5 x 25.6 = 128) gets the same
    // weight, and 255 x 0.252 rounds to 64.
    EXPECT_EQ(t.Byte(20, 20, 0), 64) << "plateau weight 128 x (128/255)/255";
    EXPECT_EQ(t.Byte(25, 20, 1), 64) << "still the plateau 5 pixels out";
    EXPECT_EQ(t.Byte(20, 25, 2), 64);
    EXPECT_EQ(t.At(30, 20), Px(0, 0, 0, 0x12)) << "value 0 at 10 pixels: not painted";
    EXPECT_EQ(t.Byte(20, 20, 3), 0x12) << "the fourth byte stays";
    EXPECT_EQ(t.canvas.Backup[20 * 41 + 20], t.At(20, 20)) << "a permanent dot goes into Backup";
    // Only transient dots record a box; a permanent one has nothing to be restored.
    EXPECT_EQ(t.canvas.BoxCount, 0);

    TestCanvas h(41, 41);
    StampStrandDot(h.canvas, 20.5f, 20, false, true);
    // Pixel 28 lies 7.5 from the centre at 20.5: 256 - 7.5 x 25.6 = 64, a weight of 0.126, and 255
    // x 0.126 gives 32.
    EXPECT_EQ(h.Byte(28, 20, 0), 32) << "value 64 at 7.5 pixels";
}

TEST(StrandBrush, RingDotIsFoldedAboveItsAlpha) {
    Brushed(255, 255, 255, 128, 2.0f, 20);
    TestCanvas c(41, 41);
    StampStrandDot(c.canvas, 20, 20, false, false);
    // A value above alpha is replaced by DoubleAlpha minus the value. The centre gives 256 - 256 =
    // 0, and at 2.5 pixels 192 turns into 64, the same as at 7.5 pixels, so the dot is brightest
    // on a circle 5 pixels out.
    EXPECT_EQ(c.At(20, 20), Px(0, 0, 0)) << "the centre folds to 0";
    EXPECT_EQ(c.Byte(25, 20, 0), 64) << "value 128 at 5 pixels";
    TestCanvas t(41, 41);
    StampStrandDot(t.canvas, 20, 20.5f, false, false);
    EXPECT_EQ(t.Byte(20, 23, 0), 32) << "value 64 at 2.5 pixels";
    EXPECT_EQ(t.Byte(20, 28, 0), 32) << "value 64 at 7.5 pixels";
}

TEST(StrandBrush, FullAndHalfWeights) {
    TestCanvas t(21, 21);
    // Alpha 255 with intensity 2 gives a peak of 510, cut to 255 at the centre, and 255 x 255 /
    // 65025 is a weight of exactly 1.
    Brushed(10, 200, 255, 255, 2.0f, 20);
    StampStrandDot(t.canvas, 10, 10, false, true);
    EXPECT_EQ(t.At(10, 10), Px(10, 200, 255)) << "weight 1 takes the brush colour";

    // Intensity 1, alpha 255, width 20: the value at 5 pixels is 255 - 127.5, i.e. 128.
    TestCanvas a(21, 21, Px(0, 0, 0));
    Brushed(0, 0, 255, 255, 1.0f, 20);
    StampStrandDot(a.canvas, 10, 10, false, true);
    // Byte 0 of a pixel is blue, which is why a pure blue brush shows up here.
    EXPECT_EQ(a.Byte(15, 10, 0), 128);
    TestCanvas b(21, 21, Px(0, 0, 200));
    Brushed(0, 0, 0, 255, 1.0f, 20);
    StampStrandDot(b.canvas, 10, 10, false, true);
    // A black brush at weight 128 / 255 leaves 200 x (1 - 0.502) = 99.6, rounded to 100.
    EXPECT_EQ(b.Byte(15, 10, 0), 100);
}

TEST(StrandBrush, ClippedTransientAndPermanentDots) {
    TestCanvas t(20, 20, Px(0, 0, 0, 0x40));
    Brushed(255, 255, 255, 255, 2.0f, 10);
    StampStrandDot(t.canvas, 0, 0, true, true);
    ASSERT_EQ(t.canvas.BoxCount, 1);
    EXPECT_EQ(t.canvas.BoxFirst[0], 0);
    // The box is kept as pixel indices clipped to the canvas: half the width of 10 reaches row 5,
    // and 5 rows of 20 pixels make 100.
    EXPECT_EQ(t.canvas.BoxLast[0], 5 * 20);
    EXPECT_EQ(t.canvas.BoxSpan[0], 5);
    EXPECT_NE(t.At(0, 0), Px(0, 0, 0, 0x40));
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(t.At(6, i), Px(0, 0, 0, 0x40)) << "only the quarter inside changes";
        EXPECT_EQ(t.At(i, 6), Px(0, 0, 0, 0x40));
    }
    EXPECT_EQ(t.canvas.Backup[0], Px(0, 0, 0, 0x40)) << "a transient dot leaves Backup alone";

    StampStrandDot(t.canvas, -100, 50, true, true);  // wholly outside: a box, no pixel
    EXPECT_EQ(t.canvas.BoxCount, 2);
    StampStrandDot(t.canvas, 15, 15, false, true);  // permanent
    const std::uint32_t permanent = t.At(15, 15);
    EXPECT_NE(permanent, Px(0, 0, 0, 0x40));
    // Copies the boxed areas back from Backup. The permanent dot was stamped while boxes were
    // pending and must survive, as must the call itself with the second box, which holds no pixel.
    RestoreStampedAreas(t.canvas);
    EXPECT_EQ(t.canvas.BoxCount, 0);
    EXPECT_EQ(t.At(0, 0), Px(0, 0, 0, 0x40)) << "the transient dot is erased";
    EXPECT_EQ(t.At(15, 15), permanent) << "the permanent one stays";
}

TEST(StrandBrush, NoDotForAZeroWidthOrAPositionThatIsNoNumber) {
    TestCanvas t(10, 10);
    const auto before = t.Values();
    for (float width : {0.0f, -4.0f}) {
        Brushed(255, 255, 255, 255, 2.0f, width);
        StampStrandDot(t.canvas, 5, 5, true, true);
    }
    Brushed(255, 255, 255, 255, 2.0f, 6);
    StampStrandDot(t.canvas, NAN, 5, true, true);
    StampStrandDot(t.canvas, 5, INFINITY, false, true);
    EXPECT_EQ(t.Values(), before);
    // Unlike a dot that merely lies outside the canvas, a dot rejected for its width or position
    // does not even record a box.
    EXPECT_EQ(t.canvas.BoxCount, 0);
}

// One row for InitStrand: the mode, the random script, and the counts and dot profile expected
// from them.
struct InitCase {
    std::int32_t mode;
    std::vector<float> script;
    std::int32_t segments, steps;
    bool solid;
};

TEST(StrandBrush, InitStrandCountsAndProfilesPerMode) {
    // Modes 1 and 3 give a single solid dot and mode 2 a single ring. In modes 0, 4 and 5 the draw
    // decides the counts or the profile, so these appear with several scripts. Modes outside 0 to
    // 5 give no segments and no steps.
    const InitCase cases[] = {
        {0, {0.5f}, 6, 4, true},   {0, {0.0f}, 3, 1, false}, {1, {0.5f}, 1, 1, true},
        {2, {0.5f}, 1, 1, false},  {3, {0.5f}, 1, 1, true},  {4, {0.0f}, 1, 1, true},
        {4, {0.5f}, 1, 1, false},  {4, {0.99f}, 1, 1, true}, {5, {0.0f}, 3, 1, false},
        {5, {0.5f}, 1, 1, false},  {6, {0.5f}, 0, 0, false}, {-3, {0.5f}, 0, 0, false},
    };
    TestCanvas t(100, 80);
    for (const auto& c : cases) {
        ScriptedRandom random(c.script);
        vyx::vb::ScopedRandomSource scope(random);
        AlgaeStrand s;
        InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, true, 0x0080FF, 128, 128, false, c.mode);
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " r " + std::to_string(c.script[0]));
        EXPECT_EQ(s.SegmentCount, c.segments);
        EXPECT_EQ(s.StepCount, c.steps);
        EXPECT_EQ(s.SolidDot, c.solid);
        EXPECT_TRUE(s.Transient);
        EXPECT_EQ(s.InnerRadius, 50.0f);
        EXPECT_EQ(s.EndKey.Alpha, 128.0f);
        // The start key has half the alpha only if neither count is 1, which includes the rows
        // with zero segments.
        EXPECT_EQ(s.StartKey.Alpha, c.segments == 1 || c.steps == 1 ? 128.0f : 64.0f) << "half unless single";
        EXPECT_EQ(s.StartKey.Red, 255.0f);
        EXPECT_EQ(s.StartKey.Green, 128.0f);
        EXPECT_EQ(s.EndKey.Blue, 0.0f);
    }
}

TEST(StrandBrush, InitStrandStartValues) {
    TestCanvas t(100, 80);
    // The drifts checked below scale with this shared factor; it is set back to 0 once they are
    // read, so later strands do not inherit it.
    SpeedFactor() = 4;
    ScriptedRandom random({0.5f});
    vyx::vb::ScopedRandomSource scope(random);
    AlgaeStrand s;
    InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0x0080FF, 128, 128, false, 0);
    EXPECT_EQ(s.AnchorX, 50.0f);
    EXPECT_EQ(s.AnchorY, 40.0f);
    EXPECT_EQ(s.OuterRadius, 225.0f);
    // Minimum plus draw times range: 0.3 + 0.5 x 10 = 5.3. The size below follows the same rule, 8
    // + 0.5 x 64 = 40.
    EXPECT_FLOAT_EQ(s.StartKey.Intensity, 5.3f);
    EXPECT_EQ(s.StartKey.Intensity, s.EndKey.Intensity);
    EXPECT_EQ(s.IntensityStep, 0.0f);
    EXPECT_EQ(s.StartKey.Size, 40.0f);
    EXPECT_EQ(s.AlphaStep, 16.0f) << "from half to full alpha in 4 dots";
    EXPECT_FLOAT_EQ(s.InnerAngleStep, kTwoPi / 6);
    EXPECT_FLOAT_EQ(s.InnerAngleDrift, 4 * 0.5f * 0.003f);
    EXPECT_FLOAT_EQ(s.OuterAngleDrift, 4 * 0.5f * 0.01f);
    EXPECT_FLOAT_EQ(s.InnerAngleStart, 0.5f * kTwoPi);
    EXPECT_EQ(s.InnerAngle, 0.0f) << "the working angles are the generator's";
    SpeedFactor() = 0;

    // Odd alphas halve to even: 7 gives 4, 5 gives 2.
    for (auto [alpha, half] : {std::pair{7, 4}, std::pair{5, 2}}) {
        InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0, alpha, alpha, false, 0);
        EXPECT_EQ(s.StartKey.Alpha, static_cast<float>(half));
    }
    // Random alphas: max round(0.5 x 255) = 128, min round(0.5 x 128) = 64, alpha 96.
    InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0, -1, -1, false, 1);
    EXPECT_EQ(s.EndKey.Alpha, 96.0f);
    // An alpha outside a byte becomes 0.
    InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0, 600, 500, false, 1);
    EXPECT_EQ(s.EndKey.Alpha, 0.0f);
    // Mode 3 has intensity 0.5.
    InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0, 128, 128, false, 3);
    EXPECT_EQ(s.StartKey.Intensity, 0.5f);
}

TEST(StrandBrush, InitStrandColours) {
    TestCanvas t(4, 4);
    t.At(2, 2) = Px(200, 100, 0);  // index 10, under the anchor (2, 2)
    {
        ScriptedRandom random({0.5f});
        vyx::vb::ScopedRandomSource scope(random);
        AlgaeStrand s;
        // The flag before the mode makes the strand take its colour from the pixel under the
        // anchor, so 0x123456 is ignored.
        InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0x123456, 128, 128, true, 1);
        // 200 x 1.5 = 300 is held at 255, while 100 x 1.5 = 150 fits.
        EXPECT_EQ(s.StartKey.Red, 255.0f) << "sampled colours are raised by half";
        EXPECT_EQ(s.StartKey.Green, 150.0f);
        EXPECT_EQ(s.EndKey.Blue, 0.0f);
        EXPECT_EQ(s.EndKey.Red, 255.0f);
    }
    {
        ScriptedRandom random({0.99f});  // anchor (3.96, 3.96): index 20 is past the last pixel
        vyx::vb::ScopedRandomSource scope(random);
        AlgaeStrand s;
        // The last pixel is made white so that falling back to it would be noticed: 3.96 rounds to
        // 4, and 4 x 4 + 4 = 20 lies beyond the 16 pixels.
        t.At(3, 3) = Px(255, 255, 255);
        InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, 0x123456, 128, 128, true, 1);
        EXPECT_EQ(s.StartKey.Red + s.StartKey.Green + s.StartKey.Blue, 0.0f) << "black";
    }
    {
        // Random colours: the start key's three draws, then the end key's.
        ScriptedRandom random({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                               0.2f, 0.4f, 0.6f, 0.8f, 1.0f / 255, 0.0f, 0.5f});
        vyx::vb::ScopedRandomSource scope(random);
        AlgaeStrand s;
        InitStrand(t.canvas, s, 6, 3, 6, 8, 64, 0.3f, 10, false, -1, 128, 128, false, 0);
        // Mode 0 draws 3 (counts, profile), 1 radius, 2 anchor, 1 alpha, 1 intensity, 2 sizes: 10, then colours.
        EXPECT_EQ(s.StartKey.Red, 128.0f);
        EXPECT_EQ(s.StartKey.Green, 128.0f);
        EXPECT_EQ(s.StartKey.Blue, 128.0f);
        // The script holds thirteen halves, ten for the draws before the colours and three for the
        // start key, so the end key begins at 0.2: 0.2 x 255 = 51.
        EXPECT_EQ(s.EndKey.Red, 51.0f);
        EXPECT_EQ(s.EndKey.Green, 102.0f);
        EXPECT_EQ(s.EndKey.Blue, 153.0f);
    }
}

TEST(StrandBrush, SpeedFactorFromARealClock) {
    const auto start = std::chrono::steady_clock::now();
    MeasureSpeedFactor(2);
    const auto spent = std::chrono::steady_clock::now() - start;
    // Only a lower limit is set on the time spent, since a busy machine may take any amount
    // longer.
    EXPECT_GE(spent, std::chrono::milliseconds(150));
    EXPECT_GT(SpeedFactor(), 0.0f);
    EXPECT_LE(SpeedFactor(), 15.0f);
    // The measured factor differs from run to run, so it must not reach tests that compute drifts.
    SpeedFactor() = 0;
}

}  // namespace
