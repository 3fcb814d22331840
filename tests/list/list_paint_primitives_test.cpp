// The list's painting primitives by pixels: colour shifts, the gradients on
// both paths, the axis gradient's edges, effect text, rectangles, the
// container blend.
#include "controls/list/paint/list_paint_primitives.h"
#include "platform/draw/draw_switches.h"
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

namespace draw = platform::draw;
// Calls the painting helpers directly on small in-memory bitmaps and checks the pixels they touch
// or leave alone. Each bitmap starts filled with this marker colour, which no drawing call here
// uses, so a pixel that still has it was not painted. Gradients and path fills are tried with GDI+
// and without it, and the last test uses a real list on a form to check the container blend.
constexpr std::uint32_t kMark = 0x123456;

struct Canvas {
    // Must stay declared before dc, since members are initialised in declaration order and the
    // context is built on this bitmap.
    draw::DibPtr dib;
    std::unique_ptr<draw::DeviceContext> dc;
    Canvas(int w, int h) : dib(draw::Dib::Create(w, -h)), dc(std::make_unique<draw::DeviceContext>(dib)) {
        dc->FillRect({0, 0, w, h}, draw::Brush::Solid(kMark));
    }
    std::uint32_t At(int x, int y) const { return dc->GetPixel(x, y); }
};

TEST(ListPaintPrimitives, ShiftColorAndFitScale) {
    struct Shift { std::uint32_t c; float f; std::uint32_t want; };
    // The factor is a share of 255 added to each channel and limited to 0 to 255: 0x80 + 127.5
    // stops at 0xFF. The top byte of the input does not survive.
    for (const Shift& s : {Shift{0, 0.5f, 0x808080}, Shift{0x808080, 0.5f, 0xFFFFFF}, Shift{0x123456, 0, 0x123456},
                           Shift{0xFFFFFF, -1, 0}, Shift{0xFFFFFF, -0.5f, 0x808080}, Shift{0x80FFFFFF, 1, 0xFFFFFF}})
        EXPECT_EQ(ctlListbox::ShiftColor(s.c, s.f), s.want) << std::hex << s.c << " by " << s.f;
    struct Fit { int pw, ph, bw, bh; double want; };
    // The smaller ratio wins: 50 / 200 = 0.25 against 50 / 100. A picture without width gives 1
    // instead of a division by zero, and a box without width gives 0.
    for (const Fit& f : {Fit{200, 100, 50, 50, 0.25}, Fit{100, 200, 50, 50, 0.25}, Fit{0, 100, 50, 50, 1},
                         Fit{100, 100, 0, 50, 0}})
        EXPECT_DOUBLE_EQ(ctlListbox::FitScale(f.pw, f.ph, f.bw, f.bh), f.want) << f.pw << "x" << f.ph;
}

TEST(ListPaintPrimitives, GradientOnBothPaths) {
    const std::uint32_t c1 = 0x0000FF, c2 = 0xFF0000;
    for (bool gdiplus : {false, true}) {
        // 630 is 270 plus a full turn, so both angles must give the same top-to-bottom run.
        for (float angle : {270.0f, 630.0f}) {
            Canvas c(40, 30);
            listpaint::DrawGradient(*c.dc, 0, 0, 40, 30, angle, c1, c2, gdiplus);
            for (int x : {0, 20, 39}) {
                // The software path hits both end colours exactly, while GDI+ only comes close.
                // Blue rises from 0 to 255 along the run, so it measures the position.
                if (!gdiplus) {
                    EXPECT_EQ(c.At(x, 0), c1) << "top row at " << angle;
                    EXPECT_EQ(c.At(x, 29), c2) << "bottom row at " << angle;
                } else {
                    EXPECT_LE(draw::BlueOf(c.At(x, 0)), 12) << "GDI+ top row";
                    EXPECT_GE(draw::BlueOf(c.At(x, 29)), 243) << "GDI+ bottom row";
                }
            }
        }
        Canvas across(40, 30);
        // At 0 degrees the run goes from left to right, so the first column has the first colour
        // at any height.
        listpaint::DrawGradient(*across.dc, 0, 0, 40, 30, 0, c1, c2, gdiplus);
        if (!gdiplus) {
            EXPECT_EQ(across.At(0, 0), c1);
            EXPECT_EQ(across.At(0, 29), c1) << "the left column at 0 degrees";
        } else {
            EXPECT_LE(draw::BlueOf(across.At(0, 15)), 12);
        }
    }
    Canvas empty(10, 10);
    listpaint::DrawGradient(*empty.dc, 2, 2, 0, 5, 270, c1, c2, false);
    listpaint::DrawGradient(*empty.dc, 2, 2, 5, 0, 270, c1, c2, false);
    EXPECT_EQ(empty.At(2, 2), kMark) << "zero size draws nothing";
    Canvas one(3, 3);
    listpaint::DrawGradient(*one.dc, 1, 1, 1, 1, 0, draw::Rgb(255, 0, 101), draw::Rgb(1, 255, 3), false);
    // Each colour is halved and cut before adding: 127 + 0, 0 + 127 and 50 + 1. Adding first would
    // give 128, 127 and 52.
    EXPECT_EQ(one.At(1, 1), draw::Rgb(127, 127, 51)) << "the mean with halves cut";
    EXPECT_EQ(one.At(0, 0), kMark);
}

TEST(ListPaintPrimitives, GdiPlusUnavailable) {
    draw::SetGdiPlusUnavailable(true);
    Canvas c(20, 20);
    listpaint::FillGradientPath(*c.dc, 2, 2, 15, 15, 0xFF, 0xFF, 255, 255, false);
    EXPECT_EQ(c.At(8, 8), kMark) << "no GDI+: the path fill draws nothing";
    listpaint::DrawGradient(*c.dc, 0, 0, 20, 20, 270, 0xFF, 0xFF, false);
    EXPECT_EQ(c.At(8, 8), 0xFFu) << "the software gradient still draws";
    // The switch is not tied to one canvas, so it has to be reset before the second half can use
    // GDI+ again.
    draw::ResetDrawSwitches();
    Canvas d(20, 20);
    listpaint::FillGradientPath(*d.dc, 2, 2, 15, 15, 0xFF, 0xFF, 255, 255, false);
    EXPECT_EQ(d.At(8, 8), 0xFFu);
    listpaint::FillGradientPath(*d.dc, 2, 2, 15, 15, 0xFF0000, 0xFF0000, 0, 0, false);
    EXPECT_EQ(d.At(8, 8), 0xFFu) << "alpha 0 leaves what was there";
}

TEST(ListPaintPrimitives, FillGradientRectLeavesRightAndBottom) {
    Canvas c(15, 25);
    ctlListbox::FillGradientRect(*c.dc, 0, 0, 10, 20, 1, 0x0000FF, 0xFF0000);
    EXPECT_EQ(c.At(5, 0), 0x0000FFu);
    // The last row is only near the second colour, so a lower bound is checked here instead of the
    // exact value.
    EXPECT_GE(draw::BlueOf(c.At(5, 19)), 230);
    // Column 10 and row 20 are the right and bottom limits, and the fill stops just before them.
    EXPECT_EQ(c.At(10, 5), kMark);
    EXPECT_EQ(c.At(5, 20), kMark);
}

TEST(ListPaintPrimitives, TextEffectDrawsAndFont) {
    platform::ui::FontObject font;
    font.Name = "DejaVu Sans";
    struct Row { int effect; int draws; };
    // The result counts text draws: effects 1 to 3 add one to the plain text, 4 and 5 add four,
    // and numbers outside 0 to 5 fall back to plain text.
    for (const Row& r : {Row{0, 1}, Row{1, 2}, Row{2, 2}, Row{3, 2}, Row{4, 5}, Row{5, 5}, Row{6, 1}, Row{-1, 1}}) {
        Canvas c(60, 30);
        EXPECT_EQ(listpaint::DrawTextEffect(*c.dc, "MW", {5, 5, 55, 25}, 0x25, 0, 0xFF, r.effect, font), r.draws)
            << "effect " << r.effect;
        EXPECT_EQ(c.dc->BkMode(), draw::bk_mode::Transparent);
        EXPECT_EQ(c.dc->TextColor(), 0u) << "the text colour is restored";
    }
    struct Size { float control; float asked; int height; int quality; };
    // An asked size of -1 means the control's own. Points are rounded first, halves to even, then
    // scaled by 96 / 72: 10.5 becomes 10 and then 13, 11.5 becomes 12 and then 16. Smoothing
    // starts above 18 points.
    for (const Size& s : {Size{9.75f, -1, -13, draw::font_quality::Default}, Size{10.5f, -1, -13, 0},
                          Size{11.5f, -1, -16, 0}, Size{9, 19, -25, draw::font_quality::Antialiased},
                          Size{9, 18, -24, draw::font_quality::Default}}) {
        font.Size = s.control;
        const draw::LogFont lf = listpaint::EffectFont(font, "", s.asked, true);
        EXPECT_EQ(lf.height, s.height) << s.control << " / " << s.asked;
        EXPECT_EQ(lf.quality, s.quality);
        EXPECT_EQ(lf.weight, draw::font_weight::Bold);
        EXPECT_EQ(lf.faceName, "DejaVu Sans");
    }
    // Effect 3: a plain shadow one pixel down and right in the effect colour.
    font.Size = 20;
    Canvas c(80, 50);
    listpaint::DrawTextEffect(*c.dc, "MW", {5, 5, 75, 45}, 0x25, 0x00FF00, 0x0000FF, 3, font);
    bool shadow = false;
    // Glyph shapes depend on the font, so the whole bitmap is searched for one clearly red pixel.
    // The green text and the marker background, with red at 86, cannot match.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            shadow |= draw::RedOf(c.At(x, y)) > 160 && draw::GreenOf(c.At(x, y)) < 90;
    EXPECT_TRUE(shadow);
}

TEST(ListPaintPrimitives, RoundRectFillAndOutline) {
    const std::uint32_t red = 0x0000FF;
    Canvas f(20, 20);
    listpaint::DrawRoundRect(*f.dc, 2, 2, 12, 10, red, 1, true, 2);
    EXPECT_EQ(f.At(2, 2), red) << "square corners";
    EXPECT_EQ(f.At(11, 9), red);
    EXPECT_EQ(f.At(12, 5), kMark);
    EXPECT_EQ(f.At(5, 10), kMark);
    listpaint::DrawRoundRect(*f.dc, 15, 2, 15, 10, 0xFF0000, 1, true, 0);
    EXPECT_EQ(f.At(15, 5), kMark) << "Left = Right paints nothing";
    Canvas o(20, 20);
    listpaint::DrawRoundRect(*o.dc, 2, 2, 12, 10, red, 1, false, 0);
    EXPECT_EQ(o.At(2, 5), red);
    EXPECT_EQ(o.At(11, 5), red);
    EXPECT_EQ(o.At(12, 5), kMark);
    EXPECT_EQ(o.At(6, 5), kMark) << "the inside is kept";
    // System colours: the pen translates, the fill brush does not.
    Canvas s(10, 10);
    listpaint::DrawLine(*s.dc, 0, 3, 10, 3, 0x8000000F, 1);
    // The high bit marks a system colour, which must be resolved to a real one before it can match
    // a pixel.
    EXPECT_EQ(s.At(4, 3), draw::TranslateColor(0x8000000F));
}

TEST_F(ListTest, ContainerBlendAtZeroAndFull) {
    auto list = MakeList();
    sys.WindowSurface(form->hWnd())->Fill(ui::PixelFromColorRef(0x00FF00));
    Canvas c(200, 300);
    // The form belongs to the caller, so its scale mode must be the same after both blends.
    const ui::ScaleMode mode = form->GetScaleMode();
    list->BlendContainerBackground(*c.dc, 0);
    EXPECT_EQ(c.At(50, 50), kMark);
    list->BlendContainerBackground(*c.dc, 255);
    // Full alpha replaces the marker with the container's green, while alpha 0 above left it
    // untouched.
    EXPECT_EQ(c.At(50, 50), 0x00FF00u);
    EXPECT_EQ(form->GetScaleMode(), mode);
}

}  // namespace
}  // namespace vyx::controls::testing
