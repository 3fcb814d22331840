// The painter's colour arithmetic, both gradient branches, the colours of a
// state, the face condition, the band lists of every style and style 24.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/draw/visual_styles.h"
#include "tests/button/paint_fixture.h"

namespace vyx::controls::testing {
namespace {

using draw::Rgb;

// The expected values are written out by hand here, because later tests call ShiftColor to work
// out their own expected colours and would not notice a mistake in it.
TEST_F(PaintTest, ColourRoutines) {
    ctlButton& b = Add(0, 0);
    // Each byte is mixed by itself and rounded to the nearest number. In the second row 0.7f lies
    // slightly below 0.7, so the high byte comes to just under 178.5 and gives 178 (B2), while the
    // low byte comes to just over 76.5 and gives 77 (4D).
    struct {
        std::uint32_t c1, c2;
        float ratio;
        std::uint32_t blend;
    } blends[] = {{0x000000, 0xFFFFFF, 0.4f, 0x666666}, {0x0000FF, 0xFF0000, 0.7f, 0xB2004D},
                  {0x123456, 0xABCDEF, 0.0f, 0x123456}, {0x123456, 0xABCDEF, 1.0f, 0xABCDEF}};
    for (const auto& c : blends) EXPECT_EQ(b.BlendColor(c.c1, c.c2, c.ratio), c.blend) << std::hex << c.c1;
    // The shift adds f * 255 to each byte and stops at 0 and 255. D7 is 215, less 12.75 is 202.25,
    // so CA. In the row 0x000001 with 0.5, the sums 127.5 and 128.5 both become 128, which only
    // rounding halves to even gives.
    struct {
        std::uint32_t c;
        float f;
        std::uint32_t shifted;
    } shifts[] = {{0x808080, 0.1f, 0x9A9A9A}, {0x808080, -0.1f, 0x666666}, {0xFFFFFF, 0.2f, 0xFFFFFF},
                  {0xD7C5C6, -0.05f, 0xCAB8B9}, {0x000001, 0.5f, 0x808080}, {0x123456, 1.0f, 0xFFFFFF},
                  {0x123456, -1.0f, 0}, {0x123456, 0.0f, 0x123456}};
    for (const auto& s : shifts) EXPECT_EQ(b.ShiftColor(s.c, s.f), s.shifted) << std::hex << s.c << " " << s.f;
    // Alpha goes into the top byte of a signed number, so an alpha of 128 or more makes the result
    // negative.
    EXPECT_EQ(ctlButton::ColorARGB(255, 1, 2, 3), static_cast<std::int32_t>(0xFF010203u));
    EXPECT_LT(ctlButton::ColorARGB(128, 0, 0, 0), 0);
    // A system colour is taken apart arithmetically, not translated.
    EXPECT_EQ(b.BlendColor(0x80000012u, 0x80000012u, 0.5f), 0x010112u);
}

// Calls DrawGradientRect directly on a bitmap of its own, so no style, state or border takes part
// in the result.
class GradientTest : public PaintTest {
protected:
    // Paints w by h into a bitmap that is dw and dh larger and at least 1 by 1. A gradient of size
    // 0 therefore still leaves pixels to look at.
    draw::DibPtr Fill(ctlButton& b, int w, int h, float angle, std::uint32_t c1, std::uint32_t c2, int dw = 0,
                      int dh = 0) {
        auto dib = draw::DeviceContext::CreateCompatibleBitmap(std::max(1, w + dw), std::max(1, h + dh));
        // The ground is neither a colour of the gradients nor a grey, so a pixel left unpainted
        // shows up in the checks.
        for (int y = 0; y < dib->Height(); ++y) std::fill(dib->Row(y), dib->Row(y) + dib->Width(), 0x00123456u);
        draw::DeviceContext dc(dib);
        b.DrawGradientRect(dc, 0, 0, w, h, angle, c1, c2);
        return dib;
    }
};

TEST_F(GradientTest, PixelBranchRowsColumnsAndRounding) {
    ctlButton& b = Add(0, 0);
    auto d = Fill(b, 3, 4, 270, 0xFFFFFF, 0);
    // Four rows have three steps between them, 255 / 3 = 85 each: 255, 170, 85, 0. The last row is
    // exactly the second colour.
    const std::uint32_t rows[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0};
    for (int y = 0; y < 4; ++y)
        for (int x : {0, 2}) EXPECT_EQ(Px(d, x, y), rows[y]) << x << "," << y;
    // A single row has no distance to run over and takes the middle of both colours, 127 per byte,
    // instead of either end.
    EXPECT_EQ(Px(Fill(b, 5, 1, 270, 0xFFFFFF, 0), 2, 0), 0x7F7F7Fu);
    // At angle 0 the same four values run from left to right, so the table of rows serves for the
    // columns too.
    auto c = Fill(b, 4, 3, 0, 0xFFFFFF, 0);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(c, x, 1), rows[x]) << x;
    // 90 and 180 put the first colour at the bottom and at the right.
    EXPECT_EQ(Px(Fill(b, 3, 4, 90, 0xFFFFFF, 0), 1, 3), 0xFFFFFFu);
    EXPECT_EQ(Px(Fill(b, 4, 3, 180, 0xFFFFFF, 0), 3, 1), 0xFFFFFFu);
    // Whole degrees: 270.4 and 269.6 are 270.
    for (float a : {270.4f, 269.6f}) {
        auto e = Fill(b, 7, 9, a, 0x0000FF, 0x00FF00);
        auto f = Fill(b, 7, 9, 270, 0x0000FF, 0x00FF00);
        // Both bitmaps have the same size, so the comparison covers every pixel and not just a
        // sample.
        EXPECT_EQ(0, std::memcmp(e->Bits(), f->Bits(), e->ByteSize())) << a;
    }
    // Sizes of 0 paint nothing; one colour is a plain fill.
    EXPECT_EQ(Px(Fill(b, 0, 5, 270, 0xFFFFFF, 0, 2, 0), 0, 0), draw::FromPixel(0x123456u));
    // A height of 0 on a bitmap two rows high: the ground must still be there, as in the case of
    // width 0 before it.
    EXPECT_EQ(Px(Fill(b, 5, 0, 270, 0xFFFFFF, 0, 0, 2), 0, 0), draw::FromPixel(0x123456u));
    auto p = Fill(b, 6, 6, 270, 0x336699, 0x336699);
    EXPECT_EQ(Px(p, 0, 0), 0x336699u);
    EXPECT_EQ(Px(p, 5, 5), 0x336699u);
}

// Between black and white every mixed colour is a grey. A byte that runs over, or a pixel that was
// never painted, has unequal bytes and fails. The angles include ones outside a single turn: 1e9
// leaves 280 after whole turns.
TEST_F(GradientTest, SlantedAnglesStayWithinTheirColours) {
    ctlButton& b = Add(0, 0);
    for (float a : {45.0f, 135.0f, 225.0f, 315.0f, 10.0f, 359.6f, -720.0f, 1e9f}) {
        for (auto [w, h] : {std::pair{300, 200}, {1, 1000}, {997, 3}}) {
            auto d = Fill(b, w, h, a, 0x000000, 0xFFFFFF);
            // Samples the picture in steps of a seventh, and at least 1 so that sides shorter than
            // 7 still advance: 200 rows are read every 28, 3 rows one by one.
            for (int y = 0; y < h; y += std::max(1, h / 7))
                for (int x = 0; x < w; x += std::max(1, w / 7)) {
                    const draw::ColorRef c = Px(d, x, y);
                    EXPECT_TRUE(draw::RedOf(c) == draw::GreenOf(c) && draw::GreenOf(c) == draw::BlueOf(c))
                        << a << " " << w << "x" << h << " at " << x << "," << y;
                }
        }
    }
    // The bottom-left pixel of the first quadrant is the first colour.
    EXPECT_EQ(Px(Fill(b, 300, 200, 45, 0x0000FF, 0xFF0000), 0, 199), 0x0000FFu);
    // No picture is expected for an angle that is not a number; the call only has to come back.
    EXPECT_NO_FATAL_FAILURE(Fill(b, 3, 3, std::nanf(""), 0, 0xFFFFFF));
}

// The ends are checked by bounds and the middle by order, because this branch is not held to exact
// values as the pixel branch is. Only one colour on both ends must come out exact.
TEST_F(GradientTest, GdiPlusBranchRunsFromTheFirstColourToTheSecond) {
    ctlButton& b = Add(0, 0);
    b.SetUseGDIPlus(true);
    PaintRecord rec;
    b.SetPaintRecord(&rec);
    auto d = Fill(b, 10, 40, 270, 0xFFFFFF, 0);
    ASSERT_EQ(rec.gradients.size(), 1u);
    EXPECT_TRUE(rec.gradients[0].gdiPlus);
    EXPECT_GT(draw::RedOf(Px(d, 5, 0)), 240);
    EXPECT_LT(draw::RedOf(Px(d, 5, 39)), 15);
    EXPECT_GT(draw::RedOf(Px(d, 5, 10)), draw::RedOf(Px(d, 5, 30)));
    auto h = Fill(b, 40, 10, 0, 0xFFFFFF, 0);
    EXPECT_GT(draw::RedOf(Px(h, 0, 5)), draw::RedOf(Px(h, 39, 5)));
    auto plain = Fill(b, 8, 8, 270, 0x336699, 0x336699);
    EXPECT_EQ(Px(plain, 0, 0), 0x336699u);
    EXPECT_EQ(Px(plain, 7, 7), 0x336699u);
    EXPECT_EQ(Px(Fill(b, 0, 8, 270, 0xFFFFFF, 0, 3, 0), 1, 1), draw::FromPixel(0x123456u));
    // The record is a local variable, so the button has to let go of it before the test returns.
    b.SetPaintRecord(nullptr);
}

// ---- colours of a state and the face condition

TEST_F(PaintTest, TheStateChoosesTheFacePairBorderAndText) {
    ctlButton& b = Add(0, 0, 80, 24);
    b.SetStyle(25);  // one band F -> B
    // All eight colours differ, so a wrong choice shows which one was taken: the first digit is 1
    // normal, 2 hover, 3 pressed, 4 disabled, and the last is 0 for back and 1 for fade.
    b.SetBackColor(0x101010);
    b.SetBackColorHover(0x202020);
    b.SetBackColorPressed(0x303030);
    b.SetBackColorDisable(0x404040);
    b.SetFadeColor(0x111111);
    b.SetFadeColorHover(0x212121);
    b.SetFadeColorPressed(0x313131);
    b.SetFadeColorDisable(0x414141);
    b.SetShowBorder(0);
    // Disabled wins over both mode and state: disabled and pressed still gives 0x414141 to
    // 0x404040. An enabled button in mode 5 keeps the normal pair in states 1, 2 and 3.
    struct {
        bool enabled;
        int mode, state;
        std::uint32_t fade, back;
    } rows[] = {
        {true, 0, 0, 0x111111, 0x101010}, {true, 0, 1, 0x212121, 0x202020}, {true, 0, 2, 0x313131, 0x303030},
        {false, 0, 0, 0x414141, 0x404040}, {false, 0, 2, 0x414141, 0x404040}, {false, 5, 3, 0x414141, 0x404040},
        {true, 5, 1, 0x111111, 0x101010}, {true, 5, 2, 0x111111, 0x101010}, {true, 5, 3, 0x111111, 0x101010},
    };
    for (const auto& r : rows) {
        b.SetEnabled(r.enabled);
        b.SetMode(r.mode);
        const PaintRecord rec = Record(b, r.state);
        ASSERT_EQ(rec.gradients.size(), 1u);
        EXPECT_EQ(rec.gradients[0].color1, r.fade) << r.enabled << r.mode << r.state;
        EXPECT_EQ(rec.gradients[0].color2, r.back) << r.enabled << r.mode << r.state;
    }
    // The released state of 25 and 26 has bands of its own in the normal colours.
    b.SetEnabled(true);
    b.SetMode(0);
    // State 3 ends on the back colour lightened by 0.15: 16 + 38.25 = 54.25, so 0x363636. Hover
    // and pressed colours must not appear.
    PaintRecord rec = Record(b, 3);
    EXPECT_EQ(rec.gradients[0].color1, 0x111111u);
    EXPECT_EQ(rec.gradients[0].color2, b.ShiftColor(0x101010, 0.15f));
    // Style 26 runs the other way round, from the lightened back colour to the fade colour.
    b.SetStyle(26);
    // Set again after the style, so the check does not depend on what SetStyle leaves in the
    // colours.
    b.SetBackColor(0x101010);
    b.SetFadeColor(0x111111);
    rec = Record(b, 3);
    EXPECT_EQ(rec.gradients[0].color1, b.ShiftColor(0x101010, 0.15f));
    EXPECT_EQ(rec.gradients[0].color2, 0x111111u);
    // Elsewhere the released state draws the normal face.
    b.SetStyle(15);
    b.SetBackColor(0x505050);
    EXPECT_EQ(Record(b, 3).gradients[0].color2, 0x505050u);
}

TEST_F(PaintTest, TransparentBackShowsTheFaceOnlyWhereTheControlReacts) {
    ctlButton& b = Add(0, 0, 60, 20);
    b.SetTransparentBack(true);
    // The face needs three things at once: an enabled button, a mode other than 5 and a state
    // other than 0. Mode 8 reacts like mode 0.
    struct {
        bool enabled;
        int mode, state;
        bool face;
    } rows[] = {{true, 0, 0, false}, {true, 0, 1, true}, {true, 0, 2, true}, {true, 0, 3, true},
                {false, 0, 1, false}, {false, 0, 2, false}, {true, 5, 1, false}, {true, 5, 3, false},
                {true, 8, 2, true}};
    // With a value set, a progress fill would be recorded as a gradient too. The rows without a
    // face thus also show that the fill is left out with it.
    b.SetValue(50);
    for (const auto& r : rows) {
        b.SetEnabled(r.enabled);
        b.SetMode(r.mode);
        EXPECT_EQ(!Record(b, r.state).gradients.empty(), r.face) << r.enabled << r.mode << r.state;
    }
    b.SetTransparentBack(false);
    b.SetEnabled(false);
    EXPECT_FALSE(Record(b, 0).gradients.empty());
}

// ---- the band lists

struct R {
    int x, y, w, h;
    // Bands run from top to bottom unless a row says otherwise; only the left strip of style 20
    // does, with 0.
    float angle = 270;
};

// Keeps place, size and angle in the order of drawing and drops the colours, which other tests
// check.
std::vector<R> Rects(const PaintRecord& rec) {
    std::vector<R> r;
    for (const auto& g : rec.gradients) r.push_back({g.x, g.y, g.width, g.height, g.angle});
    return r;
}

TEST_F(PaintTest, BandRectanglesOfEveryStyle) {
    const R full{0, 0, 80, 24};
    // At height 24 the second band starts on row 11, the last row of the first, and ends on row
    // 22, leaving row 23 to neither. At height 25 it starts on row 12, directly below the first.
    const std::vector<R> halves{{0, 0, 80, 12}, {0, 11, 80, 12}};
    // The odd and very small heights pin down the rounding. A band of height 0 or one starting at
    // row -1 is expected in the record as it stands, neither dropped nor clipped. Styles that
    // share a list share a row, and the last row holds the numbers that record no band at all.
    struct Case {
        std::vector<int> styles;
        int h;
        std::vector<R> bands;
    } cases[] = {
        {{0, 10, 18, 27, 1, 2, 14, 3, 15, 25, 26}, 24, {full}},
        {{4, 6, 7, 11}, 24, halves},
        {{4}, 25, {{0, 0, 80, 12}, {0, 12, 80, 12}}},
        {{5}, 24, {{0, 0, 80, 12}, {0, 11, 80, 5}, {0, 15, 80, 8}}},
        {{5}, 30, {{0, 0, 80, 15}, {0, 14, 80, 6}, {0, 18, 80, 10}}},
        {{8}, 24, {{0, 0, 80, 19}, {0, 18, 80, 5}}},
        {{9}, 24, {full, {0, 13, 80, 10}}},
        {{12}, 24, {{0, 0, 80, 8}, {0, 7, 80, 16}}},
        {{13}, 24, {{0, 0, 80, 2}, {0, 1, 80, 22}}},
        {{13}, 4, {{0, 0, 80, 0}, {0, -1, 80, 4}}},
        {{16}, 24, {{0, 0, 80, 6}, {0, 5, 80, 13}, {0, 17, 80, 6}}},
        {{16}, 10, {{0, 0, 80, 2}, {0, 2, 80, 6}, {0, 6, 80, 2}}},
        {{17}, 24, {{0, 0, 80, 5}, {0, 4, 80, 19}}},
        {{19}, 24, {{0, 0, 80, 7}, {0, 6, 80, 3}, {0, 9, 80, 13}, {0, 21, 80, 2}}},
        {{20}, 24, {{0, 0, 80, 2}, {0, 1, 2, 23, 0}, {1, 2, 80, 22}}},
        {{20}, 5, {{0, 0, 80, 0}, {0, 0, 0, 6, 0}, {0, 0, 80, 4}}},
        {{20}, 15, {{0, 0, 80, 2}, {0, 0, 2, 14, 0}, {0, 2, 80, 14}}},
        {{21}, 24, {{0, 0, 80, 8}, {0, 7, 80, 16}}},
        {{22}, 24, {full, {0, 11, 80, 12}}},
        {{23}, 24, {full, {0, 17, 80, 6}}},
        {{24, 28, -1, 1000}, 24, {}},
    };
    for (const Case& c : cases) {
        for (int style : c.styles) {
            ctlButton& b = Add(0, 0, 80, c.h);
            b.SetStyle(style);
            const std::vector<R> got = Rects(Record(b, 1));
            // Stops here on a wrong count, since the loop below indexes both lists.
            ASSERT_EQ(got.size(), c.bands.size()) << "style " << style << " H " << c.h;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].x, c.bands[i].x) << style << " band " << i;
                EXPECT_EQ(got[i].y, c.bands[i].y) << style << " band " << i;
                EXPECT_EQ(got[i].w, c.bands[i].w) << style << " band " << i;
                EXPECT_EQ(got[i].h, c.bands[i].h) << style << " band " << i;
                EXPECT_EQ(got[i].angle, c.bands[i].angle) << style << " band " << i;
            }
        }
    }
}

TEST_F(PaintTest, FacePixelsByStyleAndState) {
    // Rows of the picture that a face's first or last band sets exactly.
    enum Which { Back, Fade };
    // The rows are first or last ones of a band, where the colour is an end colour and not a
    // mixture. Style 4 in state 0 starts at the back colour plus 0.1: 0x4080C0 becomes 0x5A9ADA.
    // Row 22 is the last row of a lower band that stops short of row 23.
    struct Case {
        int style, state, y;
        Which base;
        float shift;  // 0: the colour itself
    } cases[] = {
        {15, 0, 0, Back, 0.15f}, {15, 0, 23, Back, 0},     {15, 1, 0, Back, 0.15f}, {15, 2, 23, Back, 0},
        {0, 2, 10, Back, 0},     {27, 1, 0, Back, 0},      {4, 0, 0, Back, 0.1f},   {4, 1, 11, Back, 0},
        {4, 2, 22, Back, -0.05f}, {13, 1, 22, Back, 0.25f}, {23, 2, 22, Back, -0.35f}, {26, 1, 0, Back, 0},
        {26, 2, 23, Fade, 0},    {25, 1, 0, Fade, 0},      {9, 0, 23, Back, 0},     {19, 1, 0, Back, 0.5f},
    };
    for (const Case& c : cases) {
        ctlButton& b = Add(0, 0, 80, 24);
        b.SetStyle(c.style);
        // Without this the border could cover row 0 and the outer columns read below.
        b.SetShowBorder(0);
        b.SetBackColor(0x4080C0);
        auto d = Paint(b, c.state);
        // Indexed by state; state 3 takes the normal colours again.
        const std::uint32_t back[] = {b.BackColor(), b.BackColorHover(), b.BackColorPressed(), b.BackColor()};
        const std::uint32_t fade[] = {b.FadeColor(), b.FadeColorHover(), b.FadeColorPressed(), b.FadeColor()};
        const std::uint32_t base = c.base == Back ? back[c.state] : fade[c.state];
        const std::uint32_t want = c.shift == 0 ? base : b.ShiftColor(base, c.shift);
        for (int x : {0, 40, 79}) EXPECT_EQ(Px(d, x, c.y), want) << c.style << "/" << c.state << " row " << c.y;
    }
}

TEST_F(PaintTest, ProgressBands) {
    ctlButton& b = Add(0, 0, 80, 24);
    b.SetStyle(16);
    // 25 of 100 on 80 pixels is a fill 20 wide.
    b.SetValue(25);
    const std::uint32_t P = b.ProgressColor();
    PaintRecord rec = Record(b, 2);
    ASSERT_EQ(rec.gradients.size(), 6u);
    // The fill repeats the rows and heights of the face's bands, cut to its own width, and follows
    // them in the record, so it starts at index 3. Its colours come from ProgressColor even though
    // the button is drawn pressed.
    const GradientCall want[] = {{0, 0, 20, 6, 270, b.ShiftColor(P, 0.1f), P},
                                 {0, 5, 20, 13, 270, P, P},
                                 {0, 17, 20, 6, 270, P, b.ShiftColor(P, -0.1f)}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rec.gradients[3 + i], want[i]) << i;

    // Style 5's first progress band ends lighter than the face's.
    b.SetStyle(5);
    b.SetValue(100);
    rec = Record(b, 0);
    ASSERT_EQ(rec.gradients.size(), 6u);
    EXPECT_EQ(rec.gradients[0].color2, b.BackColor());
    EXPECT_EQ(rec.gradients[3].color2, b.ShiftColor(b.ProgressColor(), 0.05f));
    EXPECT_EQ(rec.gradients[3].width, 80);

    // Style 20's left strip keeps its width; 25 and 26 pair with the normal FadeColor.
    b.SetStyle(20);
    b.SetValue(1);  // P rounds to 1
    rec = Record(b, 0);
    ASSERT_EQ(rec.gradients.size(), 6u);
    EXPECT_EQ(rec.gradients[3].width, 1);
    EXPECT_EQ(rec.gradients[4].width, 2);
    EXPECT_EQ(rec.gradients[5].width, 1);
    for (int style : {25, 26}) {
        b.SetStyle(style);
        b.SetValue(50);
        // Drawn pressed on purpose: a fill that took the pressed fade colour would fail here.
        rec = Record(b, 2);
        ASSERT_EQ(rec.gradients.size(), 2u);
        const GradientCall& g = rec.gradients[1];
        EXPECT_EQ(g.width, 40);
        EXPECT_EQ(style == 25 ? g.color1 : g.color2, b.FadeColor());
        EXPECT_EQ(style == 25 ? g.color2 : g.color1, b.ProgressColor());
    }
    // Flat faces fill solid, in every state, disabled too.
    b.SetStyle(0);
    b.SetEnabled(false);
    rec = Record(b, 1);
    ASSERT_EQ(rec.gradients.size(), 2u);
    EXPECT_EQ(rec.gradients[1], (GradientCall{0, 0, 40, 24, 270, b.ProgressColor(), b.ProgressColor()}));
}

TEST_F(PaintTest, ProgressWidthRoundsHalvesToEvenAndNeedsAPositiveMax) {
    // 81 at half is 40.5 and goes to 40, 83 at half is 41.5 and goes to 42. A value of 0.1 gives
    // 0.08 pixels, which is still recorded as a fill of width 0, whereas a value or Max of 0
    // records none.
    struct {
        int w;
        double value, max;
        int p;  // -1: no fill
    } rows[] = {{101, 25, 100, 25}, {81, 50, 100, 40}, {83, 50, 100, 42}, {80, 100, 100, 80},
                {80, 0, 100, -1},   {80, 50, 0, -1},   {80, 0.1, 100, 0}};
    for (const auto& r : rows) {
        ctlButton& b = Add(0, 0, r.w, 20);
        b.SetStyle(0);
        b.SetMax(r.max);
        b.SetValue(r.value);
        const PaintRecord rec = Record(b, 0);
        if (r.p < 0) {
            EXPECT_EQ(rec.gradients.size(), 1u) << r.w << " " << r.value << " " << r.max;
        } else {
            ASSERT_EQ(rec.gradients.size(), 2u) << r.w << " " << r.value;
            EXPECT_EQ(rec.gradients[1].width, r.p) << r.w << " " << r.value;
        }
    }
    // A Value above Max read from a bag paints past the right edge and no further.
    ui::PropertyBag bag;
    // 250 of 100 on 50 pixels makes a fill 125 wide, well beyond the bitmap.
    bag.WriteProperty("Value", ui::PropertyValue(250.0), ui::PropertyValue(0.0));
    // The flat style fills with one colour, so a single pixel can be compared with ProgressColor
    // itself.
    bag.WriteProperty("Style", ui::PropertyValue(std::int32_t{0}), ui::PropertyValue(std::int32_t{15}));
    ctlButton& b = Add(0, 0, 50, 20, bag);
    auto d = Paint(b, 0);
    EXPECT_EQ(Px(d, 46, 10), b.ProgressColor());  // inside the system edge
}

// ---- style 24

TEST_F(PaintTest, VisualStyleFaceByClassAndState) {
    FillPattern();
    ctlButton& b = Add(10, 20, 90, 26);
    b.SetStyle(24);
    // Builds the expected picture straight from theme calls. It starts from the form's pixels
    // under the button, so places where the theme lets the ground through match as well.
    auto reference = [&](const char* cls, int themeState, int progressW) {
        auto dib = draw::DeviceContext::CreateCompatibleBitmap(90, 26);
        draw::DeviceContext dc(dib);
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 90; ++x) dc.SetPixel(x, y, Under(b, x, y));
        const draw::ThemeHandle t = draw::OpenThemeData(0, cls);
        draw::Rect r{0, 0, 90, 26};
        draw::DrawThemeBackground(t, dc, 1, themeState, r, &r);
        // The fill is the same part drawn again over the left side, in theme state 2 whatever
        // state the face has.
        if (progressW > 0) {
            r = draw::Rect{0, 0, progressW, 26};
            draw::DrawThemeBackground(t, dc, 1, 2, r, &r);
        }
        draw::CloseThemeData(t);
        return dib;
    };
    // Mode 0 takes the Button class, modes 5 and 8 the Header class. States 0, 1 and 2 map to
    // theme states 1, 2 and 3, state 3 maps to 5, and disabled gives 4 in any state. Mode 5 stays
    // at 1 even when pressed.
    struct {
        bool enabled;
        int mode, state;
        const char* cls;
        int themeState;
    } rows[] = {{true, 0, 0, "Button", 1}, {true, 0, 1, "Button", 2}, {true, 0, 2, "Button", 3},
                {true, 0, 3, "Button", 5}, {false, 0, 2, "Button", 4}, {true, 5, 2, "Header", 1},
                {true, 8, 1, "Header", 2}, {true, 8, 2, "Header", 3}, {true, 8, 3, "Header", 5},
                {false, 8, 0, "Header", 4}};
    for (const auto& r : rows) {
        b.SetEnabled(r.enabled);
        b.SetMode(r.mode);
        // Switched on so that an inner line would show up at the pixels near the edge.
        b.SetShowInnerLine(1);
        b.SetValue(0);
        auto got = Paint(b, r.state);
        auto want = reference(r.cls, r.themeState, 0);
        // No inner line and no border on the visual style: whole rows match.
        for (auto [x, y] : {std::pair{0, 0}, {45, 0}, {1, 1}, {45, 13}, {89, 25}, {0, 25}, {88, 24}})
            EXPECT_EQ(Px(got, x, y), Px(want, x, y)) << r.cls << " " << r.themeState << " at " << x << "," << y;
        b.SetValue(50);
        got = Paint(b, r.state);
        want = reference(r.cls, r.themeState, 45);
        // Half of 90 is 45, so column 44 is the last one of the fill and column 45 the first
        // beside it.
        for (auto [x, y] : {std::pair{20, 13}, {44, 13}, {45, 13}, {60, 2}})
            EXPECT_EQ(Px(got, x, y), Px(want, x, y)) << "progress " << r.cls << " at " << x << "," << y;
    }
    // The header's disabled and released looks are its normal and hot ones.
    auto h4 = reference("Header", 4, 0), h1 = reference("Header", 1, 0);
    auto h5 = reference("Header", 5, 0), h2 = reference("Header", 2, 0);
    EXPECT_EQ(Px(h4, 45, 13), Px(h1, 45, 13));
    EXPECT_EQ(Px(h5, 45, 13), Px(h2, 45, 13));
    // Normal and hot must differ, or the two equalities above would prove nothing.
    EXPECT_NE(Px(h1, 45, 13), Px(h2, 45, 13));

    // Visual styles off: no face, no progress, the later layers still run.
    draw::SetVisualStylesOff(true);
    b.SetEnabled(true);
    b.SetMode(0);
    b.SetValue(50);
    // The given ground must survive at column 45, beside the fill, and at column 10, which the
    // fill of 45 pixels would cover.
    auto off = Paint(b, 1, 0x00ABCDEF);
    EXPECT_EQ(Px(off, 45, 13), 0xABCDEFu);
    EXPECT_EQ(Px(off, 10, 13), 0xABCDEFu);
}

}  // namespace
}  // namespace vyx::controls::testing
