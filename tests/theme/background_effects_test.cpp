/*
 * Runs background effects on tiny pictures and compares the resulting pixels with values worked
 * out by hand. Each table row names an effect code, prepares a canvas and judges the outcome,
 * while one loop runs the rows and adds the rules common to them: the fourth byte of a pixel
 * stays, and Backup follows each rewritten pixel. Random numbers come from a script installed
 * before the effect runs, which makes the random effects repeatable. A second test counts the
 * draws, since the number taken per pixel is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "algae_fixture.h"
#include "theme/algae_effects.h"

namespace {

using namespace modAlgae;
using algae_test::Px;
using algae_test::ScriptedRandom;
using algae_test::TestCanvas;

// A picture whose every pixel differs: red = index, green = 2 x index, blue 7.
void Graded(TestCanvas& t) {
    // Red repeats only after 256 pixels, far more than these pictures have, so a pixel's value
    // tells where it came from. The fourth byte is 0x33 rather than 255, which exposes an effect
    // that writes an opaque pixel.
    for (std::size_t i = 0; i < t.canvas.PixelValues.size(); ++i)
        t.canvas.PixelValues[i] = Px(static_cast<int>(i % 256), static_cast<int>((2 * i) % 256), 7, 0x33);
    // Backup still holds the constructor's fill at this point and has to match the new pixels
    // before an effect runs.
    t.SyncBackup();
}

// One row of the table. The check receives the pixels as they were after setup and before the
// effect.
struct EffectCase {
    const char* name;
    std::int32_t effect;
    double factor;
    int w, h;
    // Empty means the effect is not expected to draw; the loop then supplies a constant 0.5. A
    // non-empty script also demands at least one draw.
    std::vector<float> random;
    std::function<void(TestCanvas&)> setup;
    std::function<void(TestCanvas&, const std::vector<std::uint32_t>& before)> check;
};

// Gives storage indexes, y * width + x, with row 0 the first in memory. All 32 bits are compared,
// so a changed fourth byte counts too.
std::set<std::size_t> Changed(const TestCanvas& t, const std::vector<std::uint32_t>& before) {
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (t.canvas.PixelValues[i] != before[i]) out.insert(i);
    return out;
}

// Returns a setup step for the table. The colour is captured by value because the step runs long
// after this call has ended.
auto Flat(std::uint32_t v) {
    return [v](TestCanvas& t) {
        for (auto& p : t.canvas.PixelValues) p = v;
        t.SyncBackup();
    };
}
auto Unchanged() {
    return [](TestCanvas& t, const std::vector<std::uint32_t>& before) { EXPECT_EQ(t.Values(), before); };
}
// The set must match exactly: a pixel missed and a pixel changed by mistake both fail.
auto ChangedSet(std::set<std::size_t> want) {
    return [want](TestCanvas& t, const std::vector<std::uint32_t>& before) { EXPECT_EQ(Changed(t, before), want); };
}

const EffectCase kCases[] = {
    // Codes without an effect.
    {"none 0", 0, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 5", 5, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 8", 8, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 9", 9, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 10", 10, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 31", 31, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 90", 90, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none 92", 92, 0.85, 5, 5, {}, Graded, Unchanged()},
    {"none -1", -1, 0.85, 5, 5, {}, Graded, Unchanged()},
    // Lines and dots.
    {"rows every 2", 11, 0.85, 4, 5, {}, Flat(Px(255, 200, 200)),
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // Storage rows 0, 2 and 4 are scaled: 255 x 0.85 = 216.75 rounds to 217, and 200 x 0.85 =
         // 170.
         for (int y = 0; y < 5; ++y)
             EXPECT_EQ(t.At(0, y), y % 2 == 0 ? Px(217, 170, 170) : Px(255, 200, 200)) << y;
     }},
    {"factor past 255 keeps the channel", 14, 1.2, 3, 3, {}, Flat(Px(250, 100, 0)),
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // Each channel is decided alone: 250 x 1.2 = 300 does not fit and stays 250, while 100
         // becomes 120.
         EXPECT_EQ(t.At(1, 0), Px(250, 120, 0));
         EXPECT_EQ(t.At(1, 1), Px(250, 100, 0));
     }},
    {"factor not a number keeps the channel", 11, NAN, 3, 3, {}, Flat(Px(250, 100, 0)), Unchanged()},
    {"columns every 2", 15, 0.5, 5, 2, {}, Flat(Px(100, 100, 100)), ChangedSet({0, 2, 4, 5, 7, 9})},
    {"columns every 5", 18, 0.5, 6, 2, {}, Flat(Px(100, 100, 100)), ChangedSet({0, 5, 6, 11})},
    {"right diagonals every 3", 19, 0.5, 4, 3, {}, Flat(Px(100, 100, 100)), ChangedSet({0, 3, 5, 8, 10})},
    {"left diagonals every 3, two hits scale twice", 23, 0.85, 4, 3, {}, Flat(Px(200, 200, 200)),
     [](TestCanvas& t, const std::vector<std::uint32_t>& before) {
         // Index 0 is hit once, 200 x 0.85 = 170. Indexes 3 and 6 lie on two diagonals and are
         // scaled again from the rounded 170.
         EXPECT_EQ(Changed(t, before), (std::set<std::size_t>{0, 3, 6, 9}));
         EXPECT_EQ(t.canvas.PixelValues[0], Px(170, 170, 170));
         EXPECT_EQ(t.canvas.PixelValues[3], Px(144, 144, 144)) << "170 x 0.85 = 144.5, to even";
         EXPECT_EQ(t.canvas.PixelValues[6], Px(144, 144, 144));
     }},
    {"dot grid every 2", 27, 0.5, 4, 4, {}, Flat(Px(100, 100, 100)), ChangedSet({0, 2, 10, 12})},
    // Filters.
    {"blur of a flat picture", 4, 0.85, 8, 8, {}, Flat(Px(90, 60, 30)), Unchanged()},
    {"blur of fewer than 5 rows", 4, 0.85, 8, 4, {}, Graded, Unchanged()},
    {"blur in place", 4, 0.85, 6, 6, {},
     [](TestCanvas& t) {
         // Flat has already synced Backup, so changing a pixel afterwards calls for a second sync.
         Flat(Px(100, 100, 100))(t);
         t.At(2, 2) = Px(200, 200, 200);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // The numbers fit a mean of five pixels: (200 + 4 x 100) / 5 = 120. The next one reads
         // that 120, not the old 200, giving (120 + 4 x 100) / 5 = 104.
         EXPECT_EQ(t.At(2, 2), Px(120, 120, 120));
         EXPECT_EQ(t.At(3, 2), Px(104, 104, 104)) << "its left neighbour is already blurred";
     }},
    {"sharpen of a flat picture", 6, 0.85, 8, 8, {}, Flat(Px(90, 60, 30)), Unchanged()},
    {"sharpen of fewer than 4 columns", 6, 0.85, 3, 8, {}, Graded, Unchanged()},
    {"sharpen limits to 255", 6, 0.85, 6, 6, {},
     [](TestCanvas& t) {
         Flat(Px(100, 100, 100))(t);
         t.At(2, 2) = Px(200, 200, 200);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // 5200 is 26 x 200, and 1600 is twice the sum of eight neighbours at 100.
         EXPECT_EQ(t.At(2, 2), Px(255, 255, 255)) << "(5200 - 1600) div 10 = 360";
         // 955 is seven neighbours at 100 plus the 255 just written. Reading the old 200 instead
         // would give 80, so this pins the in-place order.
         EXPECT_EQ(t.At(3, 2), Px(69, 69, 69)) << "(2600 - 2 x 955) div 10";
     }},
    {"edge lift of a flat picture", 7, 0.85, 5, 5, {}, Flat(Px(90, 60, 30)), Unchanged()},
    {"edge lift", 7, 0.85, 3, 3, {},
     [](TestCanvas& t) {
         Flat(Px(100, 100, 100))(t);
         t.At(1, 1) = Px(180, 100, 40);
         t.At(0, 0) = Px(100, 180, 100);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // Pixel (1, 1) has index 4, and the pixel W + 1 = 4 places before it is (0, 0) with 100,
         // 180, 100. Those are the values each channel is compared with.
         EXPECT_EQ(t.At(1, 1), Px(255, 100, 40)) << "180 over 100 lifts to 255; 100 under 180 and 40 stay";
         EXPECT_EQ(t.At(0, 0), Px(100, 180, 100)) << "the first W + 1 pixels stay";
         EXPECT_EQ(t.At(0, 1), Px(100, 100, 100));
     }},
    {"warm tint", 91, 0.85, 3, 1, {},
     [](TestCanvas& t) {
         t.At(0, 0) = Px(100, 50, 30);
         t.At(1, 0) = Px(80, 80, 80);
         t.At(2, 0) = Px(250, 200, 100);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) {
         // The three pixels cover three outcomes: red alone rises, a grey stays as it is, and red
         // stops at 255 while blue falls.
         EXPECT_EQ(t.At(0, 0), Px(160, 50, 30));
         EXPECT_EQ(t.At(1, 0), Px(80, 80, 80));
         EXPECT_EQ(t.At(2, 0), Px(255, 200, 83));
     }},
    // Random ones.
    {"noise at its low end", 3, 0.85, 3, 1, {0.0f},
     [](TestCanvas& t) {
         // The lowest draw shifts a channel by -2. For the channel at 0 the result is 2, the size
         // of -2, not a limit at 0.
         t.At(0, 0) = Px(100, 255, 0);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) { EXPECT_EQ(t.At(0, 0), Px(98, 253, 2)); }},
    {"noise at its high end", 3, 0.85, 3, 1, {0.99f},
     [](TestCanvas& t) {
         // The shift is now +28: 100 becomes 128 and 0 becomes 28, while 255 + 28 is held at 255.
         t.At(0, 0) = Px(100, 255, 0);
         t.SyncBackup();
     },
     [](TestCanvas& t, const std::vector<std::uint32_t>&) { EXPECT_EQ(t.At(0, 0), Px(128, 255, 28)); }},
    {"jitter without offsets", 1, 0.85, 5, 4, {0.0f}, Graded,
     [](TestCanvas& t, const std::vector<std::uint32_t>& before) {
         // Sources are limited to column W - 2 and row H - 2.
         for (int y = 0; y < 3; ++y)
             for (int x = 0; x < 4; ++x) EXPECT_EQ(t.At(x, y), before[y * 5 + x]) << x << "," << y;
         // Without an offset the last column would read itself, column 4, but is pulled back to W
         // - 2 = 3 and repeats its left neighbour.
         for (int y = 1; y < 3; ++y) EXPECT_EQ(t.At(4, y), before[y * 5 + 3]);
         for (int x = 0; x < 5; ++x) EXPECT_EQ(t.At(x, 3), t.At(x, 2)) << "the top row from the one below";
         EXPECT_EQ(t.At(4, 0), before[4]) << "row 0 keeps its pixels";
     }},
    {"smear", 2, 0.85, 4, 4, {0.5f}, Graded,
     [](TestCanvas& t, const std::vector<std::uint32_t>& before) {
         for (int x = 0; x < 4; ++x) EXPECT_EQ(t.At(x, 0), before[x]) << "row 0 keeps its pixels";
         // The draw of 0.5 moves the source past both limits even from (0, 1), so all 12 pixels
         // above row 0 take the colour of index 10.
         for (int y = 1; y < 4; ++y)
             for (int x = 0; x < 4; ++x)
                 EXPECT_EQ(t.At(x, y) & 0xFFFFFFu, before[2 * 4 + 2] & 0xFFFFFFu) << "pulled back to (W-2, H-2)";
     }},
};

TEST(BackgroundEffects, EveryEffect) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The script is indexed modulo its length, so an empty one would divide by zero.
        ScriptedRandom random(c.random.empty() ? std::vector<float>{0.5f} : c.random);
        // Declared after random, so it ends before the source it refers to is destroyed.
        vyx::vb::ScopedRandomSource scope(random);
        TestCanvas t(c.w, c.h);
        c.setup(t);
        // Taken after setup, so the comparison shows the work of the effect alone.
        const auto before = t.Values();
        const auto backupBefore = t.canvas.Backup;
        ApplyBackgroundEffect(t.canvas, c.w, c.h, c.effect, c.factor);
        c.check(t, before);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(t.canvas.PixelValues[i] >> 24, before[i] >> 24) << "fourth byte of " << i;
            // An effect that changes a pixel must leave the same value in Backup; untouched pixels
            // are not compared here.
            if (t.canvas.PixelValues[i] != before[i]) {
                EXPECT_EQ(t.canvas.Backup[i], t.canvas.PixelValues[i]) << "Backup of rewritten pixel " << i;
            }
        }
        if (c.effect == 0 || c.effect == 5 || c.effect == -1) {
            EXPECT_EQ(t.canvas.Backup, backupBefore);
        }
        // Catches a random effect that gives the right pixels without consulting the source.
        if (!c.random.empty()) {
            EXPECT_GT(random.Draws(), 0u);
        }
    }
}

TEST(BackgroundEffects, DisplacementDrawsTwicePerPixelAboveRowZero) {
    for (std::int32_t effect : {1, 2}) {
        ScriptedRandom random({0.3f, 0.9f, 0.1f});
        vyx::vb::ScopedRandomSource scope(random);
        TestCanvas t(7, 5);
        Graded(t);
        ApplyBackgroundEffect(t.canvas, 7, 5, effect, 0.85);
        // 7 columns x 4 rows x 2 draws = 56; row 0 takes none.
        EXPECT_EQ(random.Draws(), 2u * 7 * 4);
    }
    // A fresh source starts the count at zero again.
    ScriptedRandom random({0.7f});
    vyx::vb::ScopedRandomSource scope(random);
    TestCanvas t(3, 1);
    ApplyBackgroundEffect(t.canvas, 3, 1, 3, 0.85);
    EXPECT_EQ(random.Draws(), 3u) << "noise draws once per pixel";
    // With W = 1 the limit W - 2 would be -1, before the start of the row.
    TestCanvas one(1, 4);  // one column: the source column stays 0
    Graded(one);
    ApplyBackgroundEffect(one.canvas, 1, 4, 2, 0.85);
}

}  // namespace
