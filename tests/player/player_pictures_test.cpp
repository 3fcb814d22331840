// Colour arithmetic, gradients, checkers and lines, the box blur, the row
// filter, frame grabs and device-context copies of the player.
#include <gtest/gtest.h>

#include <fstream>

#include "app/colour_routines.h"
#include "platform/draw/drawing_routines.h"
#include "platform/draw/device_context.h"
#include "platform/runtime/vb_random.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
namespace draw = vyx::platform::draw;
using vyx::testing::TempDir;

namespace {

// The mask drops the fourth byte, so comparisons don't depend on what drawing leaves there.
// Colours handed to drawing calls have red in the low byte, but pixels read back have it in the
// high one: 0x0000FF goes in and 0xFF0000 comes out.
std::uint32_t Bgr(std::uint32_t px) { return px & 0xFFFFFFu; }  // 0xRRGGBB of a pixel

TEST(PlayerColours, ShiftBlendContrastAndScaleTables) {
    // The shift is the factor times 255, added to each channel, rounded and held within 0 to 255.
    // For 0xFF80 at 0.2 that is +51: red 0x80 becomes 0xB3, green stays at 0xFF and blue goes from
    // 0 to 0x33.
    struct {
        std::int32_t c;
        float f;
        std::int32_t out;
    } shifts[] = {{0, 0.5f, 0x808080}, {0xFFFFFF, -0.5f, 0x808080}, {0x808080, 0.1f, 0x9A9A9A},
                  {0xFF80, 0.2f, 0x33FFB3}, {0x123456, 0, 0x123456}};
    for (auto& s : shifts) EXPECT_EQ(modMain::AdjustBrightness(s.c, s.f), s.out) << std::hex << s.c;
    // The fraction is the weight of the second colour: white to black at 0.75 leaves 255 * 0.25 =
    // 63.75, rounded to 0x40. At 0 and 1 the inputs must come back exactly.
    struct {
        std::int32_t a, b;
        float p;
        std::int32_t out;
    } blends[] = {{0xFFFFFF, 0, 0.75f, 0x404040}, {0x123456, 0x654321, 0, 0x123456}, {0x123456, 0x654321, 1, 0x654321},
                  {0, 0xFEFEFE, 0.5f, 0x7F7F7F}};
    for (auto& b : blends) EXPECT_EQ(vyx::controls::BlendColors(b.a, b.b, b.p), b.out) << std::hex << b.a;
    EXPECT_EQ(vyx::controls::ContrastShade(0xFFFFFF, 0.5f), 0x808080);  // light: darker
    EXPECT_EQ(vyx::controls::ContrastShade(0, 0.5f), 0x808080);         // dark: lighter
    // The product is rounded first, with halves going to the even number, and then capped: 2.5
    // gives 2 but 3.5 gives 4, while 100 * 0.5 = 50 stops at 24.
    struct {
        std::int32_t v;
        float f;
        std::int32_t cap, out;
    } scales[] = {{28, 0.4f, 24, 11}, {100, 0.5f, 24, 24}, {5, 0.5f, 24, 2}, {7, 0.5f, 24, 4}};
    for (auto& s : scales) EXPECT_EQ(vyx::controls::ScaleCapped(s.v, s.f, s.cap), s.out) << s.v;
}

TEST(PlayerColours, GradientsCheckersAndLines) {
    auto dib = draw::Dib::Create(40, -20);
    draw::DeviceContext dc(dib);
    ctlDSPlayer p(PlayerServices{});
    const std::int32_t red = 0x0000FF, blue = 0xFF0000;
    p.DrawGradient(dc, 0, 0, 40, 20, 0, red, blue);  // left to right
    EXPECT_EQ(Bgr(dib->PixelAt(0, 10)), 0xFF0000u);  // red at the left
    // The first column must be the exact start colour, but the last one only has to come close to
    // the end colour.
    EXPECT_GT(dib->PixelAt(39, 10) & 0xFF, 0xF0u);   // blue at the right
    p.DrawGradient(dc, 0, 0, 40, 20, 90, red, blue);  // bottom to top
    // The bottom row of the 90-degree ramp is kept, because the 270-degree one must have the same
    // colour in its top row.
    const auto up = Bgr(dib->PixelAt(20, 19));
    p.DrawGradient(dc, 0, 0, 40, 20, 270, red, blue);  // top to bottom: the mirror image
    EXPECT_EQ(Bgr(dib->PixelAt(20, 0)), up);
    // Black everywhere, so a stray pixel from the zero-width call below would show at (5, 6).
    dc.FillRect(draw::Rect{0, 0, 40, 20}, draw::Brush::Solid(0));
    p.DrawGradient(dc, 5, 5, 0, 10, 0, red, blue);  // nothing for an empty size
    EXPECT_EQ(Bgr(dib->PixelAt(5, 6)), 0u);
    p.DrawGradient(dc, 3, 3, 1, 1, 270, 0x102030, 0x304050);  // one ramp entry: the halves summed
    // red 0x30\2 + 0x50\2, green 0x20\2 + 0x40\2, blue 0x10\2 + 0x30\2
    EXPECT_EQ(Bgr(dib->PixelAt(3, 3)), 0x403020u);

    // The cells are 11 pixels wide and high. One step right or down changes the colour, and a step
    // in both directions brings the first one back, as at (11, 11).
    vyx::controls::FillCheckerPattern(dc, draw::Rect{0, 0, 40, 20}, 11, 0xFFFFFF, 0x000000);
    EXPECT_EQ(Bgr(dib->PixelAt(0, 0)), 0xFFFFFFu);
    EXPECT_EQ(Bgr(dib->PixelAt(11, 0)), 0u);
    EXPECT_EQ(Bgr(dib->PixelAt(22, 0)), 0xFFFFFFu);  // period 22 from the origin
    EXPECT_EQ(Bgr(dib->PixelAt(11, 11)), 0xFFFFFFu);

    dc.FillRect(draw::Rect{0, 0, 40, 20}, draw::Brush::Solid(0));
    vyx::controls::DrawLine(dc, 2, 4, 10, 4, 1, 0x0000FF, 13);
    EXPECT_EQ(Bgr(dib->PixelAt(2, 4)), 0xFF0000u);
    EXPECT_EQ(Bgr(dib->PixelAt(9, 4)), 0xFF0000u);
    EXPECT_EQ(Bgr(dib->PixelAt(10, 4)), 0u);  // the end pixel is left out
}

// The fill is written as a raw pixel, fourth byte included, so its channel order is that of
// PixelAt and not that of the brush colours.
draw::PicturePtr Picture(int w, int h, std::uint32_t fill) {
    auto d = draw::Dib::Create(w, -h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d->SetPixelAt(x, y, fill);
    return draw::Picture::FromDib(d);
}

TEST(PlayerBlur, MeansAtCornerEdgeCentreAndTheRadiusRules) {
    ctlDSPlayer p(PlayerServices{});
    auto pic = Picture(3, 3, 0xFF000000u);
    // With one white pixel in black, each mean is 255 divided by the number of pixels in the
    // window. The window is cut at the picture's border instead of padded, which leaves 4 pixels
    // at a corner, 6 at an edge and 9 in the centre.
    pic->Bitmap()->SetPixelAt(1, 1, 0xFFFFFFFFu);
    auto out = draw::Dib::Create(3, -3);
    draw::DeviceContext dc(out);
    // The radii need to be variables, since the call writes the capped values back into them.
    std::int32_t rx = 1, ry = 1;
    ASSERT_TRUE(p.ImageBlur(pic, &dc, rx, ry));
    EXPECT_EQ(Bgr(out->PixelAt(0, 0)), 0x3F3F3Fu);  // 255 \ 4
    EXPECT_EQ(Bgr(out->PixelAt(1, 0)), 0x2A2A2Au);  // 255 \ 6
    EXPECT_EQ(Bgr(out->PixelAt(1, 1)), 0x1C1C1Cu);  // 255 \ 9

    rx = 150, ry = 0;  // a radius 0: copied as it is; the cap is written back
    ASSERT_TRUE(p.ImageBlur(pic, &dc, rx, ry));
    EXPECT_EQ(rx, 100);
    EXPECT_EQ(Bgr(out->PixelAt(1, 1)), 0xFFFFFFu);
    EXPECT_EQ(Bgr(out->PixelAt(0, 0)), 0u);

    auto one = Picture(1, 1, 0xFF123456u);
    // The window is far larger than the picture, so the mean covers its single pixel and must
    // return the same colour.
    rx = 5, ry = 5;
    ASSERT_TRUE(p.ImageBlur(one, &dc, rx, ry));
    EXPECT_EQ(Bgr(out->PixelAt(0, 0)), 0x123456u);
    EXPECT_FALSE(p.ImageBlur(nullptr, &dc, rx, ry));

    // A window taller than the picture: every row the same.
    auto tall = Picture(4, 40, 0xFF000000u);
    // The white pixel moves one column per row, so neighbouring source rows differ. A vertical
    // radius of 60 reaches all 40 rows from any row, and only then can the output rows be equal.
    for (int y = 0; y < 40; ++y) tall->Bitmap()->SetPixelAt(y % 4, y, 0xFFFFFFFFu);
    auto big = draw::Dib::Create(4, -40);
    draw::DeviceContext bdc(big);
    rx = 1, ry = 60;
    ASSERT_TRUE(p.ImageBlur(tall, &bdc, rx, ry));
    for (int y = 1; y < 40; ++y) EXPECT_EQ(big->PixelAt(2, y), big->PixelAt(2, 0)) << y;
}

TEST(PlayerFilter, RowDarkeningByRowsAndSelectedPixels) {
    ctlDSPlayer p(PlayerServices{});
    auto src = draw::Dib::Create(4, -12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 4; ++x) src->SetPixelAt(x, y, 0xFF14FF80u);  // red 20, green 255, blue 128
    // This pixel is in row 6 counted from 1, inside the filtered rows 5 to 9, so only its fourth
    // byte can keep it from being darkened.
    src->SetPixelAt(3, 5, 0x00FFFFFFu);                                  // fourth byte 0: not selected
    auto dst = draw::Dib::Create(4, -12);
    EXPECT_EQ(p.ImageFilter(*src, *dst, 4, 12, 1, 5, -1, 9, 2), "");
    for (int y = 0; y < 12; ++y) {
        // The filter's row bounds count from 1, while PixelAt counts from 0.
        const int row = y + 1;
        const std::uint32_t px = dst->PixelAt(0, y);
        if (row < 5 || row > 9) {
            EXPECT_EQ(px, 0xFF14FF80u) << row;
        } else if ((row - 5) % 2 == 0) {
            EXPECT_EQ(px, 0xFF00E667u) << row;  // -25: 20 -> 0, 255 -> 230, 128 -> 103
        } else {
            EXPECT_EQ(px, 0xFF08F374u) << row;  // -12: 20 -> 8, 255 -> 243, 128 -> 116
        }
    }
    EXPECT_EQ(dst->PixelAt(3, 5), 0x00FFFFFFu);
    // A reversed rectangle changes nothing, and the source still arrives whole.
    auto again = draw::Dib::Create(4, -12);
    // The left bound 3 lies beyond the right bound 2, so no pixel is filtered, yet the copy into
    // the new bitmap still has to happen.
    p.ImageFilter(*src, *again, 4, 12, 3, 1, 2, -1, 2);
    EXPECT_EQ(again->PixelAt(0, 0), 0xFF14FF80u);
    // In place over the whole bitmap.
    p.ImageFilter(*src, *src, 4, 12, -1, -1, -1, -1, 2);
    // With -1 for all four bounds the pattern starts at the first row: the full step there, the
    // half step on the second.
    EXPECT_EQ(src->PixelAt(0, 0), 0xFF00E667u);
    EXPECT_EQ(src->PixelAt(0, 1), 0xFF08F374u);
}

class FrameGrab : public RedBlueClips {
protected:
    // This hides the base class's function of the same name, so the base setup runs only because
    // it is called here. It has to come first, as the next line already uses the directory.
    static void SetUpTestSuite() {
        RedBlueClips::SetUpTestSuite();
        std::ofstream(dir->file("text.mp4")) << "not a video";
    }
};

TEST_F(FrameGrab, ColourAtATimeSizesAndPositions) {
    auto p = Place();
    int progress = 0;
    p->ProgressChange.Connect([&](std::int32_t& s, std::int32_t&, std::int32_t&) { progress = s; });
    const std::string clip = dir->file("redblue.mp4");
    // A width of 0 asks for the native size. The later request for 320 takes its height from the
    // proportions: 360 * 320 / 640 = 180.
    auto red = p->GetVideoFrame(clip, 0.5, 0);
    ASSERT_TRUE(red);
    EXPECT_EQ(red->WidthPixels(), 640);
    EXPECT_EQ(red->HeightPixels(), 360);
    EXPECT_TRUE(Reddish(red->Bitmap()->PixelAt(320, 180)));
    auto blue = p->GetVideoFrame(clip, 3.0, 320);
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->WidthPixels(), 320);
    EXPECT_EQ(blue->HeightPixels(), 180);
    EXPECT_TRUE(Bluish(blue->Bitmap()->PixelAt(160, 90)));
    auto end = p->GetVideoFrame(clip, 99, 800);  // beyond the end: the last frame; 800 >= 640: native size
    ASSERT_TRUE(end);
    EXPECT_EQ(end->WidthPixels(), 640);
    EXPECT_TRUE(Bluish(end->Bitmap()->PixelAt(10, 10)));
    // A constant 0.1 makes the random place repeatable and puts it early in the clip, in the red
    // part.
    struct Fixed : vyx::vb::RandomSource {
        float Next() override { return 0.1f; }
        void Seed(double) override {}
    } fixed;
    draw::PicturePtr random;
    {
        vyx::vb::ScopedRandomSource scope(fixed);  // -1: a random place
        random = p->GetVideoFrame(clip, -1, 0);
    }
    ASSERT_TRUE(random);
    EXPECT_TRUE(Reddish(random->Bitmap()->PixelAt(5, 5)));

    // No video, no file, not a video: none; only a failed decode would report.
    EXPECT_FALSE(p->GetVideoFrame(dir->file("tone.mp3"), 0.5, 0));
    EXPECT_FALSE(p->GetVideoFrame(dir->file("missing.mp4"), 0.5, 0));
    EXPECT_FALSE(p->GetVideoFrame(dir->file("text.mp4"), 0.5, 0));
    // The counter takes the event's first argument, so a nonzero report from any grab above would
    // show here.
    EXPECT_EQ(progress, 0);
    std::string none;
    double at = 1;
    std::int32_t width = 0;
    EXPECT_FALSE(p->GetVideoFrame(none, at, width));  // nothing open
}

TEST_F(FrameGrab, TheOpenFileAndAPlayingPlayerLeftPaused) {
    const std::string clip = dir->file("redblue.mp4");
    // The same path is used twice: the scripted backend plays it by this entry, and the frame
    // comes from the real clip on disk.
    script.push_back({clip, {4.0, 640, 360, 0.04}});
    auto p = Place();
    ASSERT_TRUE(p->OpenFile(clip));
    ASSERT_EQ(p->Status(), 1);
    // Drops the events of the open, so the last one checked below comes from the grab.
    events.clear();
    std::string name;
    double at = 3.5;
    // A negative width, like 0, gives the native size.
    std::int32_t width = -5;
    auto pic = p->GetVideoFrame(name, at, width);
    ASSERT_TRUE(pic);
    EXPECT_EQ(name, clip);  // written back
    EXPECT_EQ(pic->WidthPixels(), 640);
    EXPECT_EQ(p->Status(), 2);
    EXPECT_TRUE(p->Pause());
    EXPECT_FALSE(p->PlayTimer().Enabled());  // paused through the pause's own path
    ASSERT_FALSE(events.empty());
    // Finding the text at index 0 makes this a prefix test; the position that follows the status
    // is left open.
    EXPECT_EQ(events.back().rfind("PlayStatus 2", 0), 0u);
}

TEST(PlayerCopy, DeviceContextRectangleToPicture) {
    ctlDSPlayer p(PlayerServices{});
    auto dib = draw::Dib::Create(20, -10);
    draw::DeviceContext dc(dib);
    dc.FillRect(draw::Rect{0, 0, 20, 10}, draw::Brush::Solid(0x0000FF));
    dc.FillRect(draw::Rect{10, 0, 20, 10}, draw::Brush::Solid(0xFF0000));
    // The copy covers x = 8 to 11 across the colour border at 10, so its first two columns are red
    // and its last two blue. A wrong source offset would move that border.
    auto pic = p.hDCToPicture(&dc, 8, 2, 4, 3);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->WidthPixels(), 4);
    EXPECT_EQ(pic->HeightPixels(), 3);
    EXPECT_EQ(Bgr(pic->Bitmap()->PixelAt(0, 0)), 0xFF0000u);  // red
    EXPECT_EQ(Bgr(pic->Bitmap()->PixelAt(3, 0)), 0x0000FFu);  // blue
    EXPECT_FALSE(p.hDCToPicture(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(p.hDCToPicture(&dc, 0, 0, 0, 4));
}

}  // namespace
