/*
 * Draws whole backgrounds and checks their pixels, frame counts and lifetime, along with the pixel
 * pictures they are stored in and the parameter sets for two uses. A scripted random source and a
 * headless host make the runs repeatable, and the host's pump count stands for the frames drawn,
 * because each frame yields once. Pictures with strands are compared with a strandless ground of
 * the same settings. The strand list, the speed factor and the stop request outlive a call, so
 * they are read straight after the call they belong to.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "algae_fixture.h"
#include "app/program_state.h"
#include "platform/ui/headless_host.h"
#include "platform/ui/window_system.h"
#include "theme/algae_background.h"
#include "theme/algae_brush.h"
#include "theme/dib_picture.h"

namespace {

namespace draw = vyx::platform::draw;
namespace ui = vyx::platform::ui;
using namespace modAlgae;
using algae_test::Px;
using algae_test::ScriptedRandom;

// Storage-order pixel i of a picture.
std::uint32_t StoragePixel(const draw::PicturePtr& p, std::size_t i) {
    // For a picture of positive height, index 0 is the left pixel of the bottom row.
    return reinterpret_cast<const std::uint32_t*>(p->Bitmap()->Bits())[i];
}

// Copies the pixels out in storage order. Reading them as one block works because rows of 32-bit
// pixels have no padding between them.
std::vector<std::uint32_t> Pixels(const draw::PicturePtr& p) {
    const auto* v = reinterpret_cast<const std::uint32_t*>(p->Bitmap()->Bits());
    return {v, v + static_cast<std::size_t>(p->WidthPixels()) * p->HeightPixels()};
}

// A flat grey ground without shading, strands of mode 1 in a fixed colour.
AlgaeBackgroundParams Strands(std::int32_t count, std::int32_t iterations, std::int32_t mode = 1) {
    // The base settings for most tests here: 200 x 150 pixels, with equal alpha limits so that a
    // strand's alpha does not vary. Tests change single fields of the result.
    AlgaeBackgroundParams p;
    p.Width = 200;
    p.Height = 150;
    p.StrandColor = 0xFFFFFF;
    p.BackColor = 0x404040;
    p.StrandCount = count;
    p.StrandMode = mode;
    p.StrandSize = 16;
    p.StrandMaxAlpha = 255;
    p.StrandMinAlpha = 255;
    p.Iterations = iterations;
    p.BackgroundMode = 2;
    p.StrandTone = 128;
    // The ground is scaled by BackTone / 128, so 128 keeps the grey at 0x40.
    p.BackTone = 128;
    return p;
}

// The window system is built on the host, so host_ has to be declared first: members are
// constructed in that order and destroyed in reverse.
class Generator : public ::testing::Test {
protected:
    ui::HeadlessHost host_;
    ui::WindowSystem windows_{host_};
};

TEST(PixelPicture, BottomUpMemoryAndRelease) {
    draw::PicturePtr p = CreateDIBPicture(4, 3, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->Handle(), 0u);
    // Held by reference on purpose: a copy would be a second owner and keep the bitmap alive after
    // p.reset(). It must not be used after that reset.
    const draw::DibPtr& dib = p->Bitmap();
    // 4 x 3 pixels of 4 bytes make 48 bytes, and one row takes 16.
    EXPECT_EQ(dib->ByteSize(), 48u);
    EXPECT_EQ(dib->Stride(), 16);
    for (std::size_t i = 0; i < 48; ++i) ASSERT_EQ(dib->Bits()[i], 0) << "a new picture is all zero";
    // Row counts from the top of the picture, so row 2 of 3 comes first in memory.
    dib->Row(2)[1] = 0x11223344u;  // the bottom row of the picture
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(dib->Bits())[1], 0x11223344u) << "the first 16 bytes";

    draw::PicturePtr top = CreateDIBPicture(4, -3, 32);
    ASSERT_NE(top, nullptr);
    top->Bitmap()->Row(0)[0] = 7;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(top->Bitmap()->Bits())[0], 7u) << "a negative height is top-down";

    // A weak reference watches the bitmap without owning it.
    std::weak_ptr<draw::Dib> memory = p->Bitmap();
    p.reset();
    EXPECT_TRUE(memory.expired()) << "the last reference frees the bitmap";

    EXPECT_EQ(CreateDIBPicture(4, 3, 24), nullptr);
    EXPECT_EQ(CreateDIBPicture(4, 3, 70000), nullptr);
    EXPECT_EQ(CreateDIBPicture(0, 3, 32), nullptr);
    EXPECT_EQ(CreateDIBPicture(4, 0, 32), nullptr);
    // Only the height may be negative; a negative width is refused like a zero one.
    EXPECT_EQ(CreateDIBPicture(-4, 3, 32), nullptr);
    // 70000 x 70000 pixels of 4 bytes come to 19.6 billion bytes, more than 32 bits can count.
    EXPECT_EQ(CreateDIBPicture(70000, 70000, 32), nullptr);
}

TEST_F(Generator, OneFrameKeepsItsDotsAndYieldsOnce) {
    ScriptedRandom random({0.5f, 0.1f, 0.9f, 0.3f, 0.7f});
    vyx::vb::ScopedRandomSource scope(random);
    draw::PicturePtr ground;
    // The reference picture: same settings, no strands.
    DrawAlgaeBackground(ground, Strands(0, 1));
    EXPECT_EQ(random.Seeds(), 1) << "every call re-seeds";
    // Read after the ground is drawn, so that only the pumps of the next call are counted.
    const int pumps = host_.PumpCount();
    draw::PicturePtr picture;
    DrawAlgaeBackground(picture, Strands(32, 1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(host_.PumpCount() - pumps, 1);
    // The list holds one entry more than the requested count, here 32 + 1. The qualifier is needed
    // because the helper Strands above hides the function of that name in modAlgae.
    EXPECT_EQ(modAlgae::Strands().size(), 33u);
    EXPECT_NE(Pixels(picture), Pixels(ground)) << "the dots stay";
    // The fourth byte is 0xFF at each of the 30000 pixels, under the dots as well as beside them.
    for (std::size_t i = 0; i < 200 * 150; ++i) ASSERT_EQ(StoragePixel(picture, i) >> 24, 0xFFu);
}

TEST_F(Generator, FrameCounts) {
    ScriptedRandom random({0.5f, 0.1f, 0.9f, 0.3f, 0.7f});
    vyx::vb::ScopedRandomSource scope(random);
    draw::PicturePtr ground;
    DrawAlgaeBackground(ground, Strands(0, 1));

    // Zero and negative counts behave alike: the ground is finished and the strands are set up,
    // but the frame loop does not run.
    for (std::int32_t iterations : {0, -5}) {
        const int pumps = host_.PumpCount();
        draw::PicturePtr picture;
        DrawAlgaeBackground(picture, Strands(5, iterations));
        EXPECT_EQ(host_.PumpCount(), pumps) << "no frame, no yield";
        EXPECT_EQ(modAlgae::Strands().size(), 6u) << "the strands are made all the same";
        EXPECT_EQ(Pixels(picture), Pixels(ground));
    }

    const int pumps = host_.PumpCount();
    draw::PicturePtr picture;
    DrawAlgaeBackground(picture, Strands(5, 3));
    EXPECT_EQ(host_.PumpCount() - pumps, 3);
    EXPECT_GT(SpeedFactor(), 0.0f) << "measured before the strands";
    // Unlike a single frame, whose dots stay, a run of three leaves the bare ground behind.
    EXPECT_EQ(Pixels(picture), Pixels(ground)) << "every frame's dots are erased";
    // The factor is kept between calls, so the measured value is cleared before the next ones.
    SpeedFactor() = 0;

    // Neither mode leaves dots, but they differ in the loop: -1 runs no frame, while 9 runs its
    // frame and yields.
    for (std::int32_t mode : {-1, 9}) {
        draw::PicturePtr none;
        const int before = host_.PumpCount();
        DrawAlgaeBackground(none, Strands(5, 1, mode));
        EXPECT_EQ(Pixels(none), Pixels(ground)) << mode;
        EXPECT_EQ(host_.PumpCount() - before, mode < 0 ? 0 : 1) << mode;
    }
}

TEST_F(Generator, RepeatingRunEndsWhenAskedAndNestedCallsReturnAtOnce) {
    ScriptedRandom random({0.5f, 0.1f, 0.9f});
    vyx::vb::ScopedRandomSource scope(random);
    draw::PicturePtr nested = CreateDIBPicture(2, 2, 32);
    // A second reference to the same picture, so the later comparison shows whether the nested
    // call replaced it.
    const draw::PicturePtr nestedBefore = nested;
    // Runs inside the second yield, while the outer call is still drawing. This is how an event
    // handler could enter the generator again.
    host_.AtPump(2, [&] { DrawAlgaeBackground(nested, Strands(3, 1)); });
    // The repeating run has no end of its own, so without this request the test would hang.
    host_.AtPump(5, [] { RequestStop(); });
    const int pumps = host_.PumpCount();
    draw::PicturePtr picture;
    AlgaeBackgroundParams p = Strands(3, 1);
    p.RepeatFlag = true;
    DrawAlgaeBackground(picture, p);
    // The run stops at the yield in which the request arrives and draws no sixth frame.
    EXPECT_EQ(host_.PumpCount() - pumps, 5);
    EXPECT_EQ(nested, nestedBefore) << "the nested call left its picture alone";
    ASSERT_NE(picture, nullptr);
    // The request stays set after the run has ended; it is cleared by the start of the next call,
    // not by the end of this one.
    EXPECT_TRUE(StopRequested());
    DrawAlgaeBackground(picture, Strands(3, 1));
    EXPECT_FALSE(StopRequested()) << "the next call clears the request";
}

TEST_F(Generator, SourcePictureIsCopiedTopDownIntoTheOverlap) {
    draw::PicturePtr source = CreateDIBPicture(2, 2, 32);
    // The source pixels have a fourth byte of 0, while the expected ones use Px's default of 255:
    // the copy makes them opaque.
    source->Bitmap()->SetPixelAt(0, 0, Px(10, 20, 30, 0));  // top left
    source->Bitmap()->SetPixelAt(1, 1, Px(40, 50, 60, 0));  // bottom right
    std::weak_ptr<draw::Picture> weak = source;
    draw::PicturePtr picture = source;
    // Leaves picture as the only owner, so the source is freed once the call puts the new picture
    // in its place.
    source.reset();
    AlgaeBackgroundParams p = Strands(0, 1);
    // The target is one column and one row larger than the source, which leaves an uncovered
    // border on the right and at the bottom.
    p.Width = 3;
    p.Height = 3;
    p.BackgroundMode = 1;  // a source makes it 3
    DrawAlgaeBackground(picture, p);
    EXPECT_TRUE(weak.expired()) << "the source reference is dropped";
    ASSERT_NE(picture, nullptr);
    const draw::Dib& dib = *picture->Bitmap();
    EXPECT_EQ(dib.PixelAt(0, 0), Px(10, 20, 30));
    EXPECT_EQ(dib.PixelAt(1, 1), Px(40, 50, 60));
    EXPECT_EQ(dib.PixelAt(2, 0), Px(0, 0, 0)) << "outside the source: black";
    EXPECT_EQ(dib.PixelAt(0, 2), Px(0, 0, 0));
}

TEST_F(Generator, BadInputGivesNoPictureOrAPlainOne) {
    ScriptedRandom random({0.5f, 0.2f});
    vyx::vb::ScopedRandomSource scope(random);
    // A picture to pass in, which tells a result set to null from one left alone.
    const draw::PicturePtr sentinel = CreateDIBPicture(1, 1, 32);
    // A bad width, or a size that cannot be allocated, clears the caller's picture. 30000 x 30000
    // pixels need 3.6 billion bytes, beyond a signed 32-bit count.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{-3, 10}, std::pair{70000, 10}, std::pair{30000, 30000}}) {
        draw::PicturePtr picture = sentinel;
        AlgaeBackgroundParams p = Strands(3, 1);
        p.Width = w;
        p.Height = h;
        DrawAlgaeBackground(picture, p);
        EXPECT_EQ(picture, nullptr) << w << " x " << h;
    }
    // A height of zero or less returns earlier: the picture stays and no frame is run, although
    // CreateDIBPicture itself accepts a negative height.
    for (int h : {0, -7}) {
        draw::PicturePtr picture = sentinel;
        AlgaeBackgroundParams p = Strands(3, 1);
        p.Height = h;
        const int pumps = host_.PumpCount();
        DrawAlgaeBackground(picture, p);
        EXPECT_EQ(picture, sentinel) << "no height leaves the picture as passed";
        EXPECT_EQ(host_.PumpCount(), pumps);
    }
    {
        draw::PicturePtr picture;
        // The list needs count + 1 entries, which for INT_MAX no longer fits an int.
        AlgaeBackgroundParams p = Strands(INT_MAX, 1);
        // Nothing requests a stop here, so the call has to return by itself when there are no
        // strands to repeat.
        p.RepeatFlag = true;
        DrawAlgaeBackground(picture, p);
        ASSERT_NE(picture, nullptr) << "too many strands: the ground without strands";
        EXPECT_TRUE(modAlgae::Strands().empty());
    }
    // Combines known and unknown modes and effects with a centre below the picture (500 of 150
    // rows) and values that are not numbers. Each combination must still produce a picture.
    for (std::int32_t mode : {0, 1, 2, 3, 4, 77}) {
        for (std::int32_t effect : {1, 7, 27, 91, 5000}) {
            draw::PicturePtr picture;
            AlgaeBackgroundParams p = Strands(4, 1, 0);
            p.BackgroundMode = mode;
            p.Effect = effect;
            p.CenterX = 3;
            p.CenterY = 500;
            p.Shading = 200;
            p.WaveStartX = NAN;
            p.WaveEndY = NAN;
            p.EffectFactor = NAN;
            DrawAlgaeBackground(picture, p);
            ASSERT_NE(picture, nullptr) << mode << " " << effect;
        }
    }
    // A dot size of zero, below zero or not a number must not keep the picture from being made.
    for (float size : {0.0f, -20.0f, NAN}) {
        draw::PicturePtr picture;
        AlgaeBackgroundParams p = Strands(4, 1, 0);
        p.StrandSize = size;
        DrawAlgaeBackground(picture, p);
        ASSERT_NE(picture, nullptr);
    }
}

TEST(GeneratorArguments, SplashAndInformationPanel) {
    AlgaeBackgroundParams s = SplashBackgroundParams(641, 401, 0x123456, 0x654321, 1);
    EXPECT_EQ(s.Width, 641);
    EXPECT_EQ(s.Height, 401);
    EXPECT_EQ(s.CenterX, 320) << "320.5 to even";
    EXPECT_EQ(s.CenterY, 200);
    // Both widths are needed: cutting off the half would give 321 here, and rounding halves up
    // would give 321 for the width of 641.
    EXPECT_EQ(SplashBackgroundParams(643, 403, 0, 0, 1).CenterX, 322) << "321.5 to even";
    EXPECT_EQ(s.StrandColor, 0x123456);
    EXPECT_EQ(s.BackColor, 0x654321);
    EXPECT_EQ(s.StrandCount, 32);
    EXPECT_EQ(s.StrandMode, 1);
    EXPECT_EQ(s.StrandSize, 64.0f);
    EXPECT_EQ(s.StrandMaxAlpha, 128);
    EXPECT_EQ(s.StrandMinAlpha, 128);
    EXPECT_EQ(s.Iterations, 1);
    EXPECT_FALSE(s.RepeatFlag);
    EXPECT_EQ(s.BackgroundMode, 1);
    EXPECT_EQ(s.StrandTone, 200);
    EXPECT_EQ(s.BackTone, 150);
    EXPECT_TRUE(s.SampleColors);
    EXPECT_EQ(s.Shading, 8);
    EXPECT_EQ(s.Effect, 0);
    EXPECT_EQ(s.EffectFactor, 0.85);
    for (float phase : {s.WaveStartX, s.WaveEndX, s.WaveEndY, s.WaveStartY}) EXPECT_EQ(phase, -1.0f);

    modMain::ThemeColorSet colors;
    // Three different small values, so that a result shows which theme colour it was taken from.
    colors.ThemeDecorColor = 1;
    colors.ThemeBackColor = 2;
    colors.ThemeTagColor = 3;
    struct PanelCase {
        std::int32_t style;
        bool picture;
        std::int32_t back, mode;
        std::uint8_t strandTone, backTone, shading;
    };
    // Style 27 takes the tag colour as its ground and stays in mode 1 even with a picture; style
    // 26 with a picture changes to mode 3.
    const PanelCase panels[] = {{25, false, 2, 1, 180, 120, 180},
                                {26, true, 2, 3, 180, 120, 180},
                                {27, false, 3, 1, 180, 180, 125},
                                {27, true, 3, 1, 180, 180, 125}};
    for (const auto& c : panels) {
        AlgaeBackgroundParams p = InfoPanelBackgroundParams(800, 601, colors, c.style, c.picture);
        SCOPED_TRACE(c.style);
        EXPECT_EQ(p.StrandColor, 1);
        EXPECT_EQ(p.BackColor, c.back);
        EXPECT_EQ(p.BackgroundMode, c.mode);
        // The panel asks for no strands, so its background is the ground alone.
        EXPECT_EQ(p.StrandCount, 0);
        EXPECT_EQ(p.StrandMode, 2);
        EXPECT_EQ(p.StrandTone, c.strandTone);
        EXPECT_EQ(p.BackTone, c.backTone);
        EXPECT_EQ(p.Shading, c.shading);
        EXPECT_FALSE(p.SampleColors);
        EXPECT_EQ(p.CenterX, 400);
        EXPECT_EQ(p.CenterY, 300);
    }
}

TEST_F(Generator, SplashBackgroundIsBrightestAtTheTopAndDarkerAtTheEdges) {
    ScriptedRandom random({0.5f});  // every dot at storage (10, 40), 40 pixels wide
    vyx::vb::ScopedRandomSource scope(random);
    draw::PicturePtr picture;
    DrawAlgaeBackground(picture, SplashBackgroundParams(120, 80, 0x000000, 0x909090, 1));
    ASSERT_NE(picture, nullptr);
    const draw::Dib& dib = *picture->Bitmap();
    // The lowest byte is blue, which is enough for grey pixels, where the three channels are
    // equal.
    auto grey = [&](int x, int y) { return static_cast<int>(dib.PixelAt(x, y) & 0xFF); };
    EXPECT_GT(grey(60, 2), grey(60, 77)) << "top brighter than the bottom";
    EXPECT_GT(grey(60, 39), grey(119, 39)) << "the centre brighter than the edge";
    // Picture row 39 of 80 is storage row 80 - 1 - 39 = 40, the row the dots are centred on.
    EXPECT_GT(grey(10, 39), 200) << "the dots, sampled, raised and toned";
    // Flat colour: 0x90 x 150 / 128 = 169 at the centre.
    draw::PicturePtr flat;
    AlgaeBackgroundParams p = SplashBackgroundParams(120, 80, 0, 0x909090, 2);
    // Without strands no dot can cover or tint the pixel that is measured.
    p.StrandCount = 0;
    DrawAlgaeBackground(flat, p);
    // 0x90 is 144, and 144 x 150 / 128 = 168.75 rounds to 169, which is 0xA9.
    EXPECT_EQ(flat->Bitmap()->PixelAt(60, 39) & 0xFFFFFFu, 0xA9A9A9u) << "the centre, storage row 40";
}

}  // namespace
