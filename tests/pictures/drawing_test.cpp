// The engine's drawing services on real device contexts.
#include <gtest/gtest.h>

#include "platform/draw/device_context.h"
#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/gdip_types.h"
#include "tests/pictures/picture_test_support.h"

using namespace vyx::engine;
namespace draw = vyx::platform::draw;

namespace {

// Holds an engine and a private folder for each test; the drawing itself goes to surfaces the
// tests make, whose pixels they read back.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override { vyx::testing::pictures::PrivateConfigHome(dir); }
    // TextPathStyleAndFailure turns GDI+ off and leaves it off, so without this reset the tests
    // after it in the same process would fail to draw.
    void TearDown() override { draw::ResetDrawSwitches(); }
    // A fresh surface filled with one colour.
    std::unique_ptr<draw::DeviceContext> Surface(int w, int h, draw::ColorRef fill) {
        // The whole surface is filled first, so a pixel that still has the fill colour was not
        // drawn on.
        auto dc = std::make_unique<draw::DeviceContext>(draw::DeviceContext::CreateCompatibleBitmap(w, h));
        dc->FillRect(draw::Rect{0, 0, w, h}, draw::Brush::Solid(fill));
        return dc;
    }
    vyx::testing::TempDir dir;
    FFmpegX engine;
};

TEST_F(DrawingTest, ColourRoutines) {
    EXPECT_EQ(FFmpegX::ColorARGB(255, 1, 2, 3), static_cast<std::int32_t>(0xFF010203u));
    // The result is a signed 32-bit value with alpha in the top byte, so it turns negative from
    // alpha 128 on; 127 is the last positive one.
    EXPECT_LT(FFmpegX::ColorARGB(128, 0, 0, 0), 0);
    EXPECT_EQ(FFmpegX::ColorARGB(127, 0, 0, 0), 0x7F000000);
    std::int32_t r, g, b;
    // Here red is the lowest byte, the order of a Windows colour value, while ColorARGB puts red
    // in the third byte. Mixing the two swaps red and blue.
    FFmpegX::ColorToRGB(0x123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(FFmpegX::RGBToColor(0x56, 0x34, 0x12), 0x123456u);
    // The values fit adding 255 * amount to each channel, rounding and limiting to 0..255. For
    // 0x0C and 0.3 that is 12 + 76.5 = 88.5, so 89 or 0x59; for 0xFF and -0.225 it is 255 - 57.4 =
    // 197.6, so 198 or 0xC6.
    struct Case {
        std::uint32_t colour;
        float amount;
        std::uint32_t expected;
    } cases[] = {
        {0xFFFFFF, -0.225f, 0xC6C6C6}, {0xFFFFFF, -0.5f, 0x808080}, {0x0C0C0C, 0.3f, 0x595959},
        {0xFFFFFF, -0.1f, 0xE5E5E5},   {0x000000, -0.5f, 0x000000}, {0x0000FF, 0.5f, 0x8080FF},
    };
    for (const auto& c : cases) EXPECT_EQ(FFmpegX::AdjustColorBrightness(c.colour, c.amount), c.expected) << c.amount;
}

TEST_F(DrawingTest, ClockTexts) {
    // 3725004 is 3600000 + 2 * 60000 + 5 * 1000 + 4. Without milliseconds the separator goes too.
    // Hours have at least two digits and grow to three at 360000000 instead of wrapping.
    struct Case {
        double ms;
        bool withMs;
        const char* sep;
        const char* text;
    } cases[] = {
        {3725004, true, ",", "01:02:05,004"}, {3725004, false, ",", "01:02:05"},
        {359999999, true, ".", "99:59:59.999"}, {360000000, true, ".", "100:00:00.000"},
        {0, true, ".", "00:00:00.000"},         {1265120, true, ".", "00:21:05.120"},
        {800, true, ",", "00:00:00,800"},
    };
    for (const auto& c : cases) EXPECT_EQ(FFmpegX::MSecsToClockText(c.ms, c.withMs, c.sep), c.text) << c.ms;
}

TEST_F(DrawingTest, GradientDirectionsAndEdges) {
    auto dc = Surface(120, 40, draw::Rgb(1, 2, 3));
    // A width of 0 and then a height of 0 must draw nothing, not even at the starting pixel.
    engine.DrawGradient(*dc, 10, 10, 0, 20, 0, 0xFF0000, 0x0000FF);
    engine.DrawGradient(*dc, 10, 10, 20, 0, 0, 0xFF0000, 0x0000FF);
    EXPECT_EQ(dc->GetPixel(10, 10), draw::Rgb(1, 2, 3));
    // One pixel: half of each, per channel.
    engine.DrawGradient(*dc, 0, 0, 1, 1, 270, 0xFFFFFF, 0xFFFFFF);
    // Each half is cut to a whole number before they are added: 127 + 127 = 254, so white and
    // white do not give 255.
    EXPECT_EQ(dc->GetPixel(0, 0), draw::Rgb(254, 254, 254));
    // Angle 0 runs from colour 1 on the left to colour 2 on the right, rows alike.
    engine.DrawGradient(*dc, 10, 10, 100, 20, 0, 0x0000FF, 0xFF0000);
    for (int y = 10; y < 30; ++y) {
        // Both ends must have the exact colours: 100 columns from 10 end at 109. As the lowest
        // byte is red, the run goes from red to blue.
        EXPECT_EQ(dc->GetPixel(10, y), 0x0000FFu);
        EXPECT_EQ(dc->GetPixel(109, y), 0xFF0000u);
        EXPECT_EQ(dc->GetPixel(60, y), dc->GetPixel(60, 10));
    }
    // 270 runs top to bottom, 90 bottom to top.
    auto v = Surface(10, 50, 0);
    engine.DrawGradient(*v, 0, 0, 10, 50, 270, 0x000000, 0xFFFFFF);
    EXPECT_EQ(v->GetPixel(5, 0), 0x000000u);
    EXPECT_EQ(v->GetPixel(5, 49), 0xFFFFFFu);
    engine.DrawGradient(*v, 0, 0, 10, 50, 90, 0x000000, 0xFFFFFF);
    EXPECT_EQ(v->GetPixel(5, 49), 0x000000u);
    EXPECT_EQ(v->GetPixel(5, 0), 0xFFFFFFu);
}

TEST_F(DrawingTest, TextPathStyleAndFailure) {
    auto dc = Surface(200, 60, 0);
    // The style is passed by pointer and corrected in place: 5 comes back as 0, while the loop
    // further down shows that 0 to 4 and 8 are left alone.
    std::int32_t style = 5;
    EXPECT_TRUE(engine.DrawTextGDIP(*dc, "VYX 截图", 0, 0, 200, 60, "Trebuchet MS", 30, &style, 1, 0xFFFFFF,
                                    0xFFFFFF, 0, 2, 255, 255, 255, 60, 0, false, 5));
    EXPECT_EQ(style, 0);
    int lit = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) lit += dc->GetPixel(x, y) == 0xFFFFFFu;
    EXPECT_GT(lit, 50);
    for (std::int32_t keep : {0, 1, 2, 3, 4, 8}) {
        std::int32_t s = keep;
        engine.DrawTextGDIP(*dc, "a", 0, 0, 10, 10, "Trebuchet MS", 8, &s);
        EXPECT_EQ(s, keep);
    }
    // With GDI+ off the call must return false, leave the surface untouched and hold no session.
    draw::SetGdiPlusUnavailable(true);
    auto blank = Surface(50, 20, 0);
    EXPECT_FALSE(engine.DrawTextGDIP(*blank, "x", 0, 0, 50, 20));
    EXPECT_EQ(blank->GetPixel(25, 10), 0u);
    EXPECT_EQ(draw::gdip::OpenSessions(), 0);
}

// The information panel's title texts on a plain bitmap the size of a window:
// a big page word and the title, both aligned to the bottom right, show there
// in full (the right half of the word reaches the box's right edge).
TEST_F(DrawingTest, TextPathInTheFarCornerOfAWindowSizedBox) {
    const int W = 720, H = 540;
    auto dc = Surface(W, H, draw::Rgb(200, 200, 200));
    std::int32_t bold = 1, regular = 0;
    engine.DrawTextGDIP(*dc, "Options", 0, 0, W, H, "Trebuchet MS", 120, &bold, 1, 0, 0, 0, 0, 255, 255, 0, 0, 0,
                        false, 3);
    engine.DrawTextGDIP(*dc, "选择", 30, 15, W - 30, H - 15, "Trebuchet MS", 28, &regular, 1, 0x0000FF, 0x0000FF, 0,
                        0, 255, 255, 0, 0, 0, false, 3);
    // The bounds start reversed, so the first pixel added sets all four. If nothing was drawn, n
    // stays 0 and right -1, and the checks below fail.
    struct Ink {
        int n = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
        void Add(int x, int y) {
            ++n;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    } word, title;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Only exact colours count. Smoothed edges blend with the grey ground and are left
            // out, which is why the limits below allow some pixels of slack. The red title is
            // drawn second, so where it covers the word the pixel counts as title.
            const draw::ColorRef c = dc->GetPixel(x, y);
            if (c == 0x0000FFu) title.Add(x, y);
            else if (c == 0u) word.Add(x, y);
        }
    EXPECT_GT(word.n, 4000);
    EXPECT_GT(word.right, W - 12) << "the word's last letter";
    EXPECT_LT(word.left, W / 2) << "seven letters of 120 pixels";
    EXPECT_GT(word.bottom, H - 60);
    EXPECT_GT(title.n, 150);
    // The title's box ends at x = 690 and y = 525, so its ink must stop near those edges and not
    // at the window's.
    EXPECT_NEAR(title.right, W - 30, 4);
    EXPECT_GT(title.bottom, H - 15 - 12);
    EXPECT_LT(title.left, W - 30 - 40) << "both characters";
}

TEST_F(DrawingTest, RoundedCornerOnlyWhereARadiusIsGiven) {
    auto dc = Surface(60, 60, 0xFFFFFF);
    engine.DrawRectangleToHDC(*dc, 10, 10, 50, 50, 1, nullptr, 0, 0, 0x0000FF, 0, 0, 0, 0, 10, 0, 0, 1, 255, 255,
                              255, 255, false, 0, 0, 0, 0, 120, 3);
    EXPECT_EQ(dc->GetPixel(11, 11), 0x0000FFu);  // top-left square
    EXPECT_EQ(dc->GetPixel(11, 48), 0x0000FFu);  // bottom-left square
    EXPECT_EQ(dc->GetPixel(48, 48), 0x0000FFu);  // bottom-right square
    // With radius 10 the corner's circle is centred on (40, 20). This pixel is about 12.7 away
    // from there and so outside the arc, while (40, 11) below is just inside it.
    EXPECT_EQ(dc->GetPixel(49, 11), 0xFFFFFFu);  // top-right rounded away
    EXPECT_EQ(dc->GetPixel(40, 11), 0x0000FFu);
}

TEST_F(DrawingTest, UnknownGradientModeDrawsNoFillButBorderAndShadow) {
    auto dc = Surface(80, 80, 0xFFFFFF);
    // The 7 stands where the rounded corner test passes 1, the gradient mode. Red and green are
    // given as fill colours so that a fill drawn anyway would show.
    engine.DrawRectangleToHDC(*dc, 10, 10, 50, 50, 3, nullptr, 1, 1, 0x0000FF, 0x00FF00, 0x000000, 0, 0, 0, 0, 0, 7,
                              255, 255, 255, 255, false, 0, 4, 0x000000, 0xFFFFFF, 255, 3);
    EXPECT_EQ(dc->GetPixel(10, 30), 0x000000u);  // the border
    // No fill: the middle shows the shadow beneath (dark), not red or green.
    const auto mid = dc->GetPixel(30, 30);
    EXPECT_NE(mid, 0x0000FFu);
    // The low byte is red. The white ground has 0xFF there, so a value below 0x80 needs the shadow
    // to have been drawn under the shape.
    EXPECT_LT(mid & 0xFF, 0x80u);
    // The shadow reaches past the shape to the lower right only.
    EXPECT_NE(dc->GetPixel(52, 40), 0xFFFFFFu);
    EXPECT_EQ(dc->GetPixel(8, 30), 0xFFFFFFu);
}

TEST_F(DrawingTest, CaptionWithAutomaticShadow) {
    auto dc = Surface(200, 40, 0);
    engine.DrawCaptionEx(*dc, "Shadow", 0xFFFFFF, 0, 0, 200, 40, 16741, 0, 0, "Trebuchet MS", 8, true, false, false,
                         false, true, true, -1);
    int white = 0, grey = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            white += dc->GetPixel(x, y) == 0xFFFFFFu;
            grey += dc->GetPixel(x, y) == draw::Rgb(128, 128, 128);
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(grey, 5);
    // Without the shadow the offset moves the text and the context's text colour is restored.
    auto plain = Surface(200, 40, 0);
    plain->SetTextColor(draw::Rgb(9, 9, 9));
    // The box ends at x = 20 and the offset is 100, so all ink must lie in the right half; any in
    // the left half means the offset was ignored.
    engine.DrawCaptionEx(*plain, "I", 0x00FF00, 0, 0, 20, 40, 0x20 | 0x100, 100, 0);
    EXPECT_EQ(plain->TextColor(), draw::Rgb(9, 9, 9));
    int left = 0, right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (plain->GetPixel(x, y) != 0) (x < 100 ? left : right)++;
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
}

// Its captions are names and subtitle lines: an "&" is drawn, not taken
// for an access key, with and without the shadow.
TEST_F(DrawingTest, CaptionShowsAnAmpersand) {
    for (const bool shadow : {false, true}) {
        // Measures from the first to the last column with any ink, or 0 when there is none. The
        // break leaves only the column, so the scan still reaches the last one.
        auto inkWidth = [&](const std::string& text) {
            auto dc = Surface(300, 40, 0);
            engine.DrawCaptionEx(*dc, text, 0xFFFFFF, 0, 0, 300, 40, 16741, 0, 0, "Trebuchet MS", 10, false, false,
                                 false, false, true, shadow, -1);
            int first = -1, last = -1;
            for (int x = 0; x < 300; ++x)
                for (int y = 0; y < 40; ++y)
                    if (dc->GetPixel(x, y) != 0) {
                        if (first < 0) first = x;
                        last = x;
                        break;
                    }
            return first < 0 ? 0 : last - first + 1;
        };
        const int amp = inkWidth("Tom&Jerry"), plain = inkWidth("TomJerry");
        EXPECT_GT(plain, 20) << shadow;
        // Taken as an access key mark, the "&" would vanish and both texts would be about equally
        // wide. The next check is the same for "&&", which would then shrink to a single sign.
        EXPECT_GE(amp - plain, 4) << shadow;
        EXPECT_GT(inkWidth("Tom&&Jerry") - amp, 4) << shadow << ": both signs are drawn";
    }
}

TEST_F(DrawingTest, GlowFadesToTheRim) {
    auto dc = Surface(100, 100, 0);
    engine.DrawPathGradient(*dc, 10, 10, 80, 80, 0xFFFFFF);
    // The glow's box runs from 10 to 90, so (50, 50) is its centre, (50, 12) lies just inside the
    // top rim and (5, 5) is outside. White on black makes the channels alike, so one is enough.
    const auto centre = dc->GetPixel(50, 50) & 0xFF;
    const auto edge = dc->GetPixel(50, 12) & 0xFF;
    EXPECT_GT(centre, 100u);
    EXPECT_LT(edge, centre);
    EXPECT_EQ(dc->GetPixel(5, 5), 0u);
}

}  // namespace
