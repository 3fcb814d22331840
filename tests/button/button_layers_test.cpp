// The layers after the face: border and corners against the container,
// focus, light spot, separators, drop-down symbols, grip, inner line,
// transparency, the icon buffer, the glyph and the texts, and bad input.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/font.h"
#include "platform/draw/picture.h"
#include "tests/button/paint_fixture.h"

namespace vyx::controls::testing {
namespace {

using draw::Rgb;

// A flat grey button with a red border, on the patterned form.
ctlButton& Plain(PaintTest& t, ctlButton& b) {
    // Colours here have red in the low byte, so 0x0000FF is the red border. The grey face can't be
    // mistaken for it when a test asks whether a pixel is red.
    b.SetStyle(15);
    b.SetBackColor(0x808080);
    b.SetBorderColor(0x0000FF);
    (void)t;
    // Returns the button it was given, so that the call can wrap Add.
    return b;
}

TEST_F(PaintTest, BorderSidesAndCornersByShowBorder) {
    // The pattern makes the background differ from place to place, so a blend that reads the wrong
    // pixel under the control shows up.
    FillPattern();
    // Each code names the sides that get a line and the corners that are rounded. The two need not
    // match: 9 draws only the bottom line but rounds all four corners. Codes -1 and 12 act like 1,
    // and 0 draws nothing.
    struct Row {
        int code;
        const char* sides;    // of T, L, B, R
        const char* rounded;  // corners 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    } rows[] = {{1, "TLBR", "1234"}, {2, "TBR", "24"}, {3, "LBR", "34"}, {4, "TLB", "13"}, {5, "TLR", "12"},
                {6, "TB", ""},       {7, "LR", ""},    {8, "T", ""},     {9, "B", "1234"}, {-1, "TLBR", "1234"},
                {12, "TLBR", "1234"}, {0, "", ""}};
    for (const Row& r : rows) {
        for (bool corner : {true, false}) {
            for (bool smooth : {true, false}) {
                // A new button for each of the 48 cases (12 codes, corners on or off, smoothing on
                // or off). It stands at (17, 9) so that mixing up control and form coordinates
                // would change the result.
                ctlButton& b = Plain(*this, Add(17, 9, 100, 30));
                b.SetShowBorder(r.code);
                b.SetShowCorner(corner);
                b.SetSmoothingCorner(smooth);
                auto d = Paint(b, 0);
                const std::string sides = r.sides, rounded = corner ? r.rounded : "";
                const std::string what = std::to_string(r.code) + (corner ? " corner" : "") + (smooth ? " smooth" : "");
                auto has = [](const std::string& s, char c) { return s.find(c) != std::string::npos; };
                // One pixel near the middle of each side, away from the corners: in a 100 by 30
                // control the last column is 99 and the last row 29. Comparing two truth values
                // also checks that an unlisted side stays free of the border colour.
                EXPECT_EQ(Px(d, 50, 0) == 0x0000FF, has(sides, 'T')) << what;
                EXPECT_EQ(Px(d, 0, 15) == 0x0000FF, has(sides, 'L')) << what;
                EXPECT_EQ(Px(d, 50, 29) == 0x0000FF, has(sides, 'B')) << what;
                EXPECT_EQ(Px(d, 99, 15) == 0x0000FF, has(sides, 'R')) << what;
                const struct {
                    char id;
                    int cx, cy, nx, ny, fx, fy;  // corner, its 0.4 neighbour and its 0.1 neighbour
                } corners[] = {{'1', 0, 0, 1, 0, 2, 0}, {'2', 99, 0, 98, 0, 97, 0}, {'3', 0, 29, 1, 29, 2, 29},
                               {'4', 99, 29, 98, 29, 97, 29}};
                for (const auto& c : corners) {
                    if (!has(rounded, c.id)) continue;
                    // The outermost pixel of a rounded corner keeps the back colour instead of the
                    // border's.
                    EXPECT_EQ(Px(d, c.cx, c.cy), b.BackColor()) << what << " corner " << c.id;
                    // The last argument is the share of the second colour: 0.4 gives 60 % border
                    // and 40 % of what lies under that pixel, and 0.1 gives 90 % and 10 %. Without
                    // smoothing both neighbours are plain border.
                    const std::uint32_t n = smooth ? b.BlendColor(0x0000FF, Under(b, c.nx, c.ny), 0.4f) : 0x0000FF;
                    const std::uint32_t f = smooth ? b.BlendColor(0x0000FF, Under(b, c.fx, c.fy), 0.1f) : 0x0000FF;
                    EXPECT_EQ(Px(d, c.nx, c.ny), n) << what << " corner " << c.id;
                    EXPECT_EQ(Px(d, c.fx, c.fy), f) << what << " corner " << c.id;
                }
                // The top line's ends: inset by 3 at a rounded end, else edge to edge.
                if (has(sides, 'T') && r.code == 1) {
                    EXPECT_EQ(Px(d, corner ? 3 : 0, 0), 0x0000FFu) << what;
                    EXPECT_EQ(Px(d, corner ? 96 : 99, 0), 0x0000FFu) << what;
                }
            }
        }
    }
}

TEST_F(PaintTest, GdiPlusBorderAndSystemEdges) {
    ctlButton& b = Plain(*this, Add(0, 0, 60, 20));
    b.SetUseGDIPlus(true);
    b.SetShowBorder(6);
    b.SetShowCorner(false);
    // InnerLineWidth also sets the width of the GDI+ outline: with 3 the rows 0 to 2 are red and
    // row 3 is not.
    b.SetInnerLineWidth(3);
    auto d = Paint(b, 0);
    // A closed outline 3 pixels wide, also at the sides that 6 leaves open.
    EXPECT_EQ(Px(d, 0, 10), 0x0000FFu);
    EXPECT_EQ(Px(d, 59, 10), 0x0000FFu);
    EXPECT_EQ(Px(d, 30, 1), 0x0000FFu);
    EXPECT_NE(Px(d, 30, 3), 0x0000FFu);
    // Style 0 without GDI+: raised edge, sunken when pressed, raised when disabled and pressed.
    ctlButton& e = Add(0, 40, 60, 20);
    e.SetStyle(0);
    const draw::ColorRef light = draw::GetSysColor(draw::sys_color::BtnHighlight);
    // The paints are compared with each other and not with fixed colours, so the test holds for
    // any system colours. Hover has the same edge as normal, pressed a different one.
    EXPECT_NE(Px(Paint(e, 0), 30, 0), Px(Paint(e, 2), 30, 0));
    EXPECT_EQ(Px(Paint(e, 1), 30, 0), Px(Paint(e, 0), 30, 0));
    e.SetEnabled(false);
    EXPECT_EQ(Px(Paint(e, 2), 30, 0), Px(Paint(e, 3), 30, 0));
    (void)light;
}

TEST_F(PaintTest, FocusRectangleNeedsFocusShowFocusAndEnabled) {
    ctlButton& b = Plain(*this, Add(0, 0, 60, 24));
    b.SetShowFocus(true);
    // Taken before the button gets the focus, as the reference for the next paint.
    const auto without = Paint(b, 0);
    sys->SetFocus(b.hWnd());
    sys->DoEvents();
    ASSERT_TRUE(b.HasFocus());
    const auto with = Paint(b, 0);
    // The pixel at (3, 3) changes while (2, 2) and the centre do not, so the rectangle is an
    // outline set in by 3 pixels.
    EXPECT_NE(Px(with, 3, 3), Px(without, 3, 3));
    EXPECT_EQ(Px(with, 2, 2), Px(without, 2, 2));
    EXPECT_EQ(Px(with, 30, 12), Px(without, 30, 12));
    b.SetEnabled(false);
    EXPECT_EQ(Px(Paint(b, 0), 3, 3), Px(Paint(b, 1), 3, 3));
    const auto disabled = Paint(b, 0);
    b.SetShowFocus(false);
    // Switching ShowFocus off changes nothing on a disabled button that still has ShowFocus set,
    // so no rectangle was drawn there before.
    EXPECT_EQ(Px(Paint(b, 0), 3, 3), Px(disabled, 3, 3));
}

TEST_F(PaintTest, LightSpotByStateAndItsAlphas) {
    ctlButton& b = Plain(*this, Add(0, 0, 100, 30));
    b.SetShowBorder(0);
    b.SetShowLight(true);
    b.SetLightColor(0xFFFFFF);
    b.SetStyle(0);
    // On a black face the red channel of a pixel is just what the white light adds.
    b.SetBackColor(0x000000);
    b.SetShowBorder(0);
    b.SetLightColor(0xFFFFFF);
    // Reads the middle of the bottom row, close to the centre of the spot.
    auto bright = [&](int state) { return draw::RedOf(Px(Paint(b, state), 50, 29)); };
    EXPECT_EQ(bright(0), 0);
    const int hover = bright(1), pressed = bright(2), released = bright(3);
    EXPECT_GT(hover, pressed);
    EXPECT_GT(pressed, released);
    EXPECT_GT(released, 0);
    // Near the centre the spot is at about its centre alpha: 150, 90, 30 of 255.
    EXPECT_LE(hover, 150);
    EXPECT_EQ(draw::RedOf(Px(Paint(b, 1), 50, 10)), 0);  // above 60 % of the height: nothing
    b.SetEnabled(false);
    // The disabled face is made black as well, so a spot drawn by mistake would show as a value
    // above 0.
    b.SetBackColorDisable(0);
    EXPECT_EQ(draw::RedOf(Px(Paint(b, 1), 50, 29)), 0);
    b.SetEnabled(true);
    // The light has no GDI replacement: without GDI+ the pixel stays black even in the hover
    // state.
    draw::SetGdiPlusUnavailable(true);
    EXPECT_EQ(draw::RedOf(Px(Paint(b, 1), 50, 29)), 0);
}

TEST_F(PaintTest, SeparatorsAndDropDownSymbols) {
    ctlButton& b = Plain(*this, Add(0, 0, 120, 30));
    b.SetStyle(0);
    b.SetUseGDIPlus(false);
    b.SetBackColor(0x808080);
    b.SetShowBorder(0);
    b.SetBorderColor(0x0000FF);
    b.SetTitle("T");
    b.SetShowSeparator(true);
    b.SetShowDropDownSymbol(2);
    // The button is 120 wide, so the drop-down line stands at 120 - 19 = 101. The title line leans
    // from x = 70 near the top to x = 64 near the bottom.
    auto d = Paint(b, 0);
    EXPECT_EQ(Px(d, 70, 4), 0x0000FFu);   // the slanted title separator starts 6 right
    EXPECT_EQ(Px(d, 64, 25), 0x0000FFu);  // ... and ends before (64, 26)
    EXPECT_EQ(Px(d, 101, 10), 0x0000FFu); // the drop-down separator at W - 19
    // Triangle 2 in S(BackColor, -0.5): rows 13 to 16, 1, 3, 5, 7 pixels centred on 109.
    const std::uint32_t sym = b.ShiftColor(0x808080, -0.5f);
    const int widths[] = {1, 3, 5, 7};
    for (int k = 0; k < 4; ++k) {
        // Integer division gives the reach to each side of the centre. For the last row 7 / 2 = 3,
        // so 106 and 112 are set on row 16 and 113 is not.
        const int half = widths[k] / 2;
        EXPECT_EQ(Px(d, 109 - half, 13 + k), sym) << k;
        EXPECT_EQ(Px(d, 109 + half, 13 + k), sym) << k;
        EXPECT_NE(Px(d, 109 + half + 1, 13 + k), sym) << k;
    }
    b.SetShowDropDownSymbol(3);
    d = Paint(b, 0);
    // Symbol 3 points the other way from 2: its top row reaches out to 106, and at row 16 only the
    // middle is left.
    EXPECT_EQ(Px(d, 106, 13), sym);
    EXPECT_NE(Px(d, 106, 16), sym);
    EXPECT_EQ(Px(d, 109, 16), sym);
    // Without ShowSeparator no line; the symbol stays.
    b.SetShowSeparator(false);
    d = Paint(b, 0);
    EXPECT_NE(Px(d, 101, 10), 0x0000FFu);
    EXPECT_NE(Px(d, 70, 4), 0x0000FFu);
    EXPECT_EQ(Px(d, 109, 16), sym);
    // Symbol 1 is "..." in the strip at the right, drawn with the colour.
    b.SetShowDropDownSymbol(1);
    // Record returns the text calls of a paint with their arguments, which pixels could not show.
    // The dots come last, in a strip from 120 - 18 to 120 - 1.
    PaintRecord rec = Record(b, 0);
    ASSERT_FALSE(rec.texts.empty());
    EXPECT_EQ(rec.texts.back().text, "...");
    EXPECT_EQ(rec.texts.back().x1, 102);
    EXPECT_EQ(rec.texts.back().x2, 119);
    EXPECT_EQ(rec.texts.back().color1, sym);
    EXPECT_EQ(rec.texts.back().alignment, 37u);
}

TEST_F(PaintTest, GripOnlyInANormalParent) {
    ctlButton& b = Add(0, 0, 200, 24);
    b.SetStyle(0);
    b.SetBackColor(0x606060);
    b.SetShowBorder(0);
    b.SetMode(5);
    b.SetStatusBarResize(true);
    // A square of 17 pixels that ends one pixel before the right edge (199) and two before the
    // bottom (22).
    ASSERT_EQ(b.GripRect(), (ui::Rect{182, 5, 199, 22}));
    const std::uint32_t light = b.ShiftColor(0x606060, 0.1f);
    auto d = Paint(b, 1);
    // The first pair of diagonals: the lighter one a pixel to the right.
    EXPECT_EQ(Px(d, 184, 22), light);
    EXPECT_EQ(Px(d, 198, 8), light);
    EXPECT_EQ(Px(d, 183, 22), 0x606060u);
    EXPECT_EQ(Px(d, 189, 22), light);  // i = 6
    // Left of the grip rectangle the face is untouched.
    EXPECT_EQ(Px(d, 150, 22), 0x606060u);
    // The grip needs a form in the normal state, StatusBarResize and mode 5. Each of the three is
    // taken away on its own while the other two hold, and the pixel must fall back to the face
    // colour.
    form->SetWindowState(ui::WindowState::Maximized);
    EXPECT_EQ(Px(Paint(b, 1), 184, 22), 0x606060u);
    form->SetWindowState(ui::WindowState::Normal);
    b.SetStatusBarResize(false);
    EXPECT_EQ(Px(Paint(b, 1), 184, 22), 0x606060u);
    b.SetStatusBarResize(true);
    b.SetMode(0);
    EXPECT_EQ(Px(Paint(b, 1), 184, 22), 0x606060u);
}

TEST_F(PaintTest, InnerLineByStateWithBlendedCorners) {
    ctlButton& b = Add(0, 0, 100, 40);
    b.SetStyle(15);
    b.SetBackColor(0x808080);
    b.SetShowBorder(0);
    b.SetInnerLineColor(0x00FF00);
    // With 3 the line is missing in state 0 and drawn in state 1; further down, 1 draws it in
    // state 0.
    b.SetShowInnerLine(3);
    const auto plain = Paint(b, 0);
    EXPECT_NE(Px(plain, 1, 20), 0x00FF00u);
    auto d = Paint(b, 1);
    // Paints the hover face without the line, as the reference for the corner blends, then puts
    // the setting back. State 1 is used so that the reference has the same face as the paint it is
    // compared with.
    const auto hoverPlain = [&] {
        b.SetShowInnerLine(0);
        auto p = Paint(b, 1);
        b.SetShowInnerLine(3);
        return p;
    }();
    // By default the line runs one pixel inside the edge: columns 1 and 98 of 100, rows 1 and 38
    // of 40.
    EXPECT_EQ(Px(d, 1, 20), 0x00FF00u);
    EXPECT_EQ(Px(d, 98, 20), 0x00FF00u);
    EXPECT_EQ(Px(d, 50, 1), 0x00FF00u);
    EXPECT_EQ(Px(d, 50, 38), 0x00FF00u);
    // With the defaults each corner pixel is set where it was read: 30 % line, 70 % face.
    EXPECT_EQ(Px(d, 2, 2), b.BlendColor(0x00FF00, Px(hoverPlain, 2, 2), 0.7f));
    EXPECT_EQ(Px(d, 97, 37), b.BlendColor(0x00FF00, Px(hoverPlain, 97, 37), 0.7f));
    b.SetShowCorner(false);
    // With ShowCorner off the corner pixels are not touched and keep the hover face.
    EXPECT_EQ(Px(Paint(b, 1), 2, 2), Px(hoverPlain, 2, 2));
    // Width 3, padding 2: the rectangle (3, 3, 96, 36); corner pixels at (5, 5) and (94, 34).
    b.SetShowCorner(true);
    b.SetShowInnerLine(1);
    b.SetInnerLineWidth(3);
    b.SetInnerLinePadding(2);
    d = Paint(b, 0);
    EXPECT_EQ(Px(d, 2, 20), 0x00FF00u);
    EXPECT_EQ(Px(d, 4, 20), 0x00FF00u);
    EXPECT_NE(Px(d, 6, 20), 0x00FF00u);
    // At (5, 5) the colour mixed in is the line's own green, so the result is green. At (94, 34)
    // it is the plain face of (97, 37): with this width and padding the pixel read is not the
    // pixel set.
    EXPECT_EQ(Px(d, 5, 5), b.BlendColor(0x00FF00, 0x00FF00, 0.7f));
    EXPECT_EQ(Px(d, 94, 34), b.BlendColor(0x00FF00, Px(plain, 97, 37), 0.7f));
    b.SetStyle(24);
    // Given again after the style, so that the line would be this green if it were drawn. With
    // visual styles off style 24 leaves it out, although the same pixel was green just before.
    b.SetInnerLineColor(0x00FF00);
    draw::SetVisualStylesOff(true);
    EXPECT_NE(Px(Paint(b, 0, 0x111111), 4, 20), 0x00FF00u);
}

TEST_F(PaintTest, TransparencyLevelsAndTheParentCopy) {
    FillPattern();
    ctlButton& b = Add(37, 11, 60, 20);
    b.SetStyle(0);
    b.SetBackColor(0x000000);
    b.SetShowBorder(0);
    b.SetTransparent(128);  // also gives the other three levels 128
    // SetTransparent overwrites the other three levels, so they are set back to 0 after it and not
    // before.
    b.SetTransparentHover(0);
    b.SetTransparentPressed(0);
    b.SetTransparentDisable(0);
    // The expected blend: the level is the share of the background out of 255, and adding 127
    // rounds to the nearest value. A black face over 200 at level 128 gives (200 * 128 + 127) /
    // 255 = 100.
    const auto mix = [&](std::uint32_t face, int x, int y, int level) {
        const draw::ColorRef u = Under(b, x, y);
        auto ch = [&](int f, int c) { return (c * level + f * (255 - level) + 127) / 255; };
        return Rgb(ch(draw::RedOf(face), draw::RedOf(u)), ch(draw::GreenOf(face), draw::GreenOf(u)),
                   ch(draw::BlueOf(face), draw::BlueOf(u)));
    };
    auto d = Paint(b, 0);
    for (auto [x, y] : {std::pair{0, 0}, {30, 10}, {59, 19}}) {
        const draw::ColorRef got = Px(d, x, y), want = mix(0, x, y, 128);
        // One step of difference is allowed, since the paint may round its blend differently from
        // the formula above.
        EXPECT_NEAR(draw::RedOf(got), draw::RedOf(want), 1) << x << "," << y;
        EXPECT_NEAR(draw::GreenOf(got), draw::GreenOf(want), 1) << x << "," << y;
    }
    // The hover level is 0, so the black face covers the background fully, while state 3 still
    // uses the 128 of Transparent.
    EXPECT_EQ(Px(Paint(b, 1), 30, 10), 0u);  // Transparent serves states 0 and 3
    EXPECT_NE(Px(Paint(b, 3), 30, 10), 0u);
    b.SetTransparentHover(255);
    EXPECT_EQ(Px(Paint(b, 1), 30, 10), Under(b, 30, 10));
    // Disabled: TransparentDisable first, else the state's own level.
    b.SetEnabled(false);
    b.SetBackColorDisable(0);
    b.SetTransparentDisable(255);
    // In state 2 the pressed level is 0, so the background can only show because
    // TransparentDisable is 255. Once that is 0 too, the pressed level counts and the face is
    // black.
    EXPECT_EQ(Px(Paint(b, 2), 5, 5), Under(b, 5, 5));
    b.SetTransparentDisable(0);
    EXPECT_EQ(Px(Paint(b, 2), 5, 5), 0u);
    // TransparentBack: an exact copy of what lies under the control.
    b.SetEnabled(true);
    // With the level at 0 a blend would show only the face, so a match must come from the copy.
    b.SetTransparent(0);
    b.SetTransparentBack(true);
    d = Paint(b, 0);
    // The four corners and one inner point, so that a copy shifted by a pixel would meet another
    // part of the pattern.
    for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 19}, {59, 19}, {23, 7}})
        EXPECT_EQ(Px(d, x, y), Under(b, x, y)) << x << "," << y;
    // A container in twips gets its scale back after a blend.
    form->SetScaleMode(ui::ScaleMode::Twips);
    b.SetTransparentBack(false);
    b.SetTransparent(255);
    EXPECT_EQ(Px(Paint(b, 0), 23, 7), Under(b, 23, 7));
    EXPECT_EQ(form->GetScaleMode(), ui::ScaleMode::Twips);
}

// ---- PaintImage's buffer

draw::PicturePtr Bitmap16() {
    // Each pixel whose x + y divides by 5 is magenta, so (0, 0) is and (1, 0) is not. The top byte
    // is 0 throughout: opacity has to come from PrepareImage.
    auto dib = draw::Dib::Create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) dib->SetPixelAt(x, y, (x + y) % 5 == 0 ? 0x00FF00FFu : 0x00336699u);
    return draw::Picture::FromDib(dib);
}

TEST_F(PaintTest, ImageBufferMaskAndShadow) {
    ctlButton& b = Add(0, 0);
    // Magenta is the colour to mask out, and -1 as the shadow colour asks for no shadow. The
    // buffer still gets room for one: 16 + offset 2 + 1 = 19.
    ASSERT_TRUE(b.PrepareImage(Bitmap16().get(), 0xFF00FF, -1, 100, 2, 2));
    const draw::Dib* buf = b.ImageBuffer();
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->Width(), 19);
    EXPECT_EQ(buf->Height(), 19);
    EXPECT_TRUE(buf->BottomUp());
    EXPECT_EQ(buf->PixelAt(0, 0), 0u);                  // magenta: all four bytes 0
    EXPECT_EQ(buf->PixelAt(1, 0), 0xFF336699u);         // opaque
    EXPECT_EQ(buf->PixelAt(17, 5), 0u);                 // the right strip
    EXPECT_EQ(buf->PixelAt(5, 18), 0u);                 // the bottom strip
    b.FreeImageBuffer();
    EXPECT_EQ(b.ImageBuffer(), nullptr);

    // A solid picture's shadow: (255 × k × opacity) \ 900 for k opaque neighbours.
    auto solid = draw::Dib::Create(16, 16);
    for (int y = 0; y < 16; ++y) std::fill(solid->Row(y), solid->Row(y) + 16, 0x00102030u);
    auto pic = draw::Picture::FromDib(solid);
    // The shadow at a point counts the opaque pixels in the 3 by 3 block around that point less
    // the offset. For (17, 17) the centre is (15, 15), the last picture pixel, where 4 of the 9
    // lie inside: 255 * 4 * 100 / 900 = 113. For (16, 16) all 9 do. Opacity 75 gives 191, rounded
    // down, and values outside 0 to 100 are held at the limits, so 150 gives 255 and -5 gives 0.
    struct {
        int opacity, xo, yo;
        int x, y;
        std::uint32_t alpha;
    } rows[] = {{100, 2, 2, 16, 16, 255 * 9 * 100 / 900}, {100, 2, 2, 17, 17, 255 * 4 * 100 / 900},
                {100, 2, 2, 17, 18, 255 * 2 * 100 / 900}, {100, 2, 2, 18, 18, 255 * 1 * 100 / 900},
                {100, 2, 2, 10, 17, 255 * 6 * 100 / 900}, {75, 2, 2, 16, 16, 191},
                {150, 2, 2, 16, 16, 255},                 {-5, 2, 2, 16, 16, 0}};
    for (const auto& r : rows) {
        ASSERT_TRUE(b.PrepareImage(pic.get(), 0xFF00FF, 0, r.opacity, r.xo, r.yo));
        buf = b.ImageBuffer();
        // The top byte of a buffer pixel is its alpha.
        EXPECT_EQ(buf->PixelAt(r.x, r.y) >> 24, r.alpha) << r.opacity << " at " << r.x << "," << r.y;
        EXPECT_EQ(buf->PixelAt(5, 5), 0xFF102030u);  // no shadow under the picture
        b.FreeImageBuffer();
    }
    // Offsets below 1 count as 1.
    ASSERT_TRUE(b.PrepareImage(pic.get(), 0xFF00FF, 0, 100, 0, -3));
    // A copy is needed because the next PrepareImage replaces the buffer that the pointer refers
    // to.
    const draw::DibPtr low = draw::Dib::Copy(*b.ImageBuffer());
    ASSERT_TRUE(b.PrepareImage(pic.get(), 0xFF00FF, 0, 100, 1, 1));
    ASSERT_EQ(low->Width(), 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) ASSERT_EQ(low->PixelAt(x, y), b.ImageBuffer()->PixelAt(x, y)) << x << "," << y;
    // The shadow colour has red in the low byte, but the buffer keeps red in bits 16 to 23. At
    // (17, 18) two neighbours are opaque, so alpha is 255 * 2 * 100 / 900 = 56, and the
    // premultiplied red is 56 as well.
    ASSERT_TRUE(b.PrepareImage(pic.get(), 0xFF00FF, 0x0000FF, 100, 2, 2));
    const std::uint32_t s = b.ImageBuffer()->PixelAt(17, 18);
    EXPECT_EQ((s >> 16) & 0xFF, (s >> 24) * 255 / 255);  // premultiplied red
    EXPECT_EQ(s & 0xFFFF, 0u);
    b.FreeImageBuffer();

    // An icon: its mask decides, and magenta stays visible.
    auto colour = draw::Dib::Create(4, 4, true);
    for (int y = 0; y < 4; ++y) std::fill(colour->Row(y), colour->Row(y) + 4, 0xFFFF00FFu);
    // One byte for each pixel of the icon: 1 hides the pixel and 0 shows it, so only (0, 0) drops
    // out.
    std::vector<std::uint8_t> mask(16, 0);
    mask[0] = 1;
    auto icon = draw::Picture::FromIcon(colour, mask);
    ASSERT_TRUE(b.PrepareImage(icon.get(), 0xFF00FF, -1, 60, 2, 2));
    EXPECT_EQ(b.ImageBuffer()->PixelAt(0, 0), 0u);
    EXPECT_EQ(b.ImageBuffer()->PixelAt(1, 0), 0xFFFF00FFu);
    // Outside the 4 by 4 icon, in the room kept for a shadow.
    EXPECT_EQ(b.ImageBuffer()->PixelAt(5, 5), 0u);
    b.FreeImageBuffer();
    // Neither a missing picture nor one without a bitmap gives a buffer, and the call reports
    // false.
    EXPECT_FALSE(b.PrepareImage(nullptr, 0xFF00FF, -1, 60, 2, 2));
    EXPECT_FALSE(b.PrepareImage(draw::Picture::FromDib(nullptr).get(), 0xFF00FF, -1, 60, 2, 2));
}

TEST_F(PaintTest, IconPlacementAndOpacity) {
    // A height of 41 leaves 9 pixels around a 32 pixel icon, so the top falls on 4.5; the half
    // goes to the even 4.
    ctlButton& b = Add(0, 0, 80, 41);
    b.SetStyle(0);
    b.SetBackColor(0xFFFFFF);
    b.SetShowBorder(0);
    auto dib = draw::Dib::Create(32, 32);
    for (int y = 0; y < 32; ++y) std::fill(dib->Row(y), dib->Row(y) + 32, 0x00000000u);
    b.SetIcon(draw::Picture::FromDib(dib));
    auto d = Paint(b, 0);
    // At (8, round(4.5) = 4), 32 × 32, the 35 × 35 buffer scaled into it.
    EXPECT_EQ(Px(d, 7, 15), 0xFFFFFFu);
    // Points well inside the picture are used, because squeezing 35 pixels into 32 moves and
    // softens its edges. The points just left and above must still be face.
    EXPECT_EQ(Px(d, 12, 15), 0u);
    EXPECT_EQ(Px(d, 20, 3), 0xFFFFFFu);
    EXPECT_EQ(Px(d, 20, 6), 0u);
    b.SetEnabled(false);
    b.SetBackColorDisable(0xFFFFFF);
    // A black icon at opacity 100 on the white disabled face leaves about 255 - 100 = 155; the
    // tolerance covers rounding in the scaling.
    const int grey = draw::RedOf(Px(Paint(b, 0), 12, 15));
    EXPECT_NEAR(grey, 255 - 100, 2);  // opacity 100 of 255
}

// ---- glyph and texts

TEST_F(PaintTest, GlyphBoxColoursAndPens) {
    ctlButton& b = Add(0, 0, 75, 40);
    b.SetIconText("4");
    // The pen is 2 wide at size 16 and 3 from 17 on, and 0 when disabled. The shadow alpha is 120
    // in hover and pressed and 60 in the other two states; the disabled row in state 1 has 120
    // too.
    struct {
        int size;
        bool enabled;
        int state;
        float pen;
        std::uint8_t shadow;
    } rows[] = {{32, true, 0, 3, 60}, {32, true, 1, 3, 120}, {32, true, 2, 3, 120}, {32, true, 3, 3, 60},
                {16, true, 0, 2, 60}, {17, true, 0, 3, 60},  {32, false, 1, 0, 120}};
    for (const auto& r : rows) {
        b.SetIconSize(r.size);
        b.SetEnabled(r.enabled);
        const PaintRecord rec = Record(b, r.state);
        ASSERT_FALSE(rec.texts.empty());
        const TextCall& t = rec.texts.front();
        EXPECT_TRUE(t.path);
        EXPECT_EQ(t.fontName, "Webdings");
        // Without a caption the glyph is centred in the 75 by 40 control: size 32 starts at (21.5,
        // 4).
        EXPECT_FLOAT_EQ(t.x1, (75.0f - r.size) / 2);
        EXPECT_FLOAT_EQ(t.y1, (40.0f - r.size) / 2);
        // The size is scaled by 1.3333, so 32 becomes about 42.67.
        EXPECT_FLOAT_EQ(t.fontSize, static_cast<float>(r.size * 1.3333));
        EXPECT_EQ(t.penWidth, r.pen) << r.size << r.enabled;
        EXPECT_EQ(t.shadowAlpha, r.shadow) << r.state;
        EXPECT_TRUE(t.shadow);
        EXPECT_EQ(t.alignment, 5u);
        if (r.enabled) {
            EXPECT_EQ(t.color1, b.BackColor());
            EXPECT_EQ(t.color2, b.ShiftColor(b.BackColor(), -0.5f));  // a light back colour
            EXPECT_EQ(t.outlineColor, b.ShiftColor(b.BackColor(), 0.3f));
        } else {
            // Disabled, both ends of the gradient are the same colour, so the glyph is flat.
            EXPECT_EQ(t.color1, b.BackColorDisable());
            EXPECT_EQ(t.color2, b.BackColorDisable());
        }
    }
    // With a caption the glyph stands where the icon does.
    b.SetEnabled(true);
    b.SetIconSize(32);
    b.SetCaption("x");
    EXPECT_FLOAT_EQ(Record(b, 0).texts.front().x1, 8.0f);
    // Without GDI+ the glyph falls back to GDI text in the fallback colour.
    b.SetCaption("");
    draw::SetGdiPlusUnavailable(true);
    const PaintRecord rec = Record(b, 0);
    ASSERT_FALSE(rec.texts.empty());
    EXPECT_FALSE(rec.texts.front().path);
    EXPECT_EQ(rec.texts.front().x1, 22);  // round(21.5)
    EXPECT_EQ(rec.texts.front().fontName, "Webdings");
    EXPECT_EQ(rec.texts.front().color1, b.ShiftColor(b.BackColor(), -0.35f));
    EXPECT_EQ(rec.texts.front().alignment, 37u);
}

TEST_F(PaintTest, FontToLogFont) {
    ctlButton& b = Add(0, 0);
    // The size is rounded to a whole number, halves to the even one, before it is scaled by 4/3.
    // So 10.5 becomes 10 and gives 13, while 11.5 becomes 12 and gives 16. The heights are
    // negative, which in a LOGFONT means character height.
    struct {
        float size;
        bool bold, italic, underline;
        std::string name;
        int height, weight;
    } rows[] = {{12, true, false, true, "Trebuchet MS", -16, 700},
                {9, false, true, false, "Verdana", -12, 400},
                {10.5f, false, false, false, "黑体", -13, 400},
                {11.5f, false, false, false, std::string(100, 'n'), -16, 400},
                {9, false, false, false, "", -12, 400}};
    for (const auto& r : rows) {
        ui::FontObject f;
        f.Name = r.name;
        f.Size = r.size;
        f.SetBold(r.bold);
        f.Italic = r.italic;
        f.Underline = r.underline;
        f.Charset = 134;
        draw::LogFont lf;
        // A marker value, to show that the conversion leaves this field alone.
        lf.quality = 3;
        b.FontToLogFont(f, lf);
        EXPECT_EQ(lf.faceName, r.name);  // whole, never cut inside a character
        EXPECT_EQ(lf.height, r.height) << r.size;
        EXPECT_EQ(lf.weight, r.weight);
        EXPECT_EQ(lf.italic, r.italic);
        EXPECT_EQ(lf.underline, r.underline);
        EXPECT_FALSE(lf.strikeOut);
        EXPECT_EQ(lf.charSet, 134);
        EXPECT_EQ(lf.quality, 3);  // left as the caller set it
    }
}

TEST_F(PaintTest, TextRectanglesAndFlagsByAlignment) {
    ctlButton& b = Add(0, 0, 200, 46);
    b.SetCaption("C");
    b.SetCaptionComment("c");
    // The expected flags of the comment and the caption for each alignment. For 0 to 2 the
    // caption's value is the comment's plus 4, and for 3 and 4 the two are equal. A caption value
    // of 0 marks alignment 7, where the comment is still drawn but the caption is not.
    struct {
        int alignment;
        std::uint32_t comment, caption;
    } rows[] = {{0, 0x4060, 0x4064}, {1, 0x4062, 0x4066}, {2, 0x4061, 0x4065},
                {3, 0x4061, 0x4061}, {4, 0x4069, 0x4069}, {7, 0x4061, 0}};
    for (const auto& r : rows) {
        b.SetAlignment(r.alignment);
        const PaintRecord rec = Record(b, 0);
        ASSERT_GE(rec.texts.size(), 1u);
        EXPECT_EQ(rec.texts[0].text, "c");
        EXPECT_EQ(rec.texts[0].alignment, r.comment);
        // The comment is drawn first, in a strip kept 3 pixels away from the left, right and
        // bottom edges of the 200 by 46 control.
        EXPECT_EQ(rec.texts[0].y1, 27);
        EXPECT_EQ(rec.texts[0].y2, 43);
        EXPECT_EQ(rec.texts[0].x1, 3);
        EXPECT_EQ(rec.texts[0].x2, 197);
        if (r.caption == 0) {
            EXPECT_EQ(rec.texts.size(), 1u);
            continue;
        }
        ASSERT_EQ(rec.texts.size(), 2u);
        EXPECT_EQ(rec.texts[1].alignment, r.caption);
        // The caption stops 10 pixels above the bottom to leave room for the comment; without a
        // comment its rectangle reaches 46, as shown below.
        EXPECT_EQ(rec.texts[1].y2, 36);
    }
    // The comment's colour by the back colour's lightness; the disabled colour on both paths.
    b.SetAlignment(2);
    b.SetBackColor(0x808080);
    // On this mid grey the comment is darker than the back colour; on 0x7FFFFF it is lighter by
    // the same factor.
    EXPECT_EQ(Record(b, 0).texts[0].color1, b.ShiftColor(0x808080, -0.35f));
    b.SetBackColor(0x7FFFFF);
    EXPECT_EQ(Record(b, 0).texts[0].color1, b.ShiftColor(0x7FFFFF, 0.35f));
    // A picture, a title and the drop-down room move the caption.
    b.SetCaptionComment("");
    b.SetIconText("4");
    b.SetTitle("T");
    b.SetShowDropDownSymbol(2);
    // Without GDI+ the glyph is recorded as a GDI text call like the others, with its rectangle in
    // whole pixels.
    draw::SetGdiPlusUnavailable(true);
    PaintRecord rec = Record(b, 0);
    // glyph, title, caption
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_EQ(rec.texts[1].text, "T");
    EXPECT_EQ(rec.texts[1].alignment, 0x4165u);
    EXPECT_EQ(rec.texts[1].x1, 0);
    EXPECT_EQ(rec.texts[1].x2, 64);
    // The title takes 64, and the glyph a gap of 8 and its 32, so the caption starts at 104. On
    // the right 7 and another 15 for the drop-down symbol are kept free, which ends it at 178.
    EXPECT_EQ(rec.texts[2].x1, 104);
    EXPECT_EQ(rec.texts[2].x2, 200 - 7 - 15);
    EXPECT_EQ(rec.texts[2].y2, 46);
    // The text colour of the state; CaptionNullText stands in for an empty caption.
    b.SetIconText("");
    b.SetTitle("");
    b.SetCaption("");
    b.SetCaptionNullText("n");
    b.SetForeColor(0x000011);
    b.SetForeColorHover(0x000022);
    b.SetForeColorPressed(0x000033);
    // Indexed by state: the released state 3 shares the hover colour.
    const std::uint32_t want[] = {0x11, 0x22, 0x33, 0x22};
    for (int s = 0; s < 4; ++s) {
        rec = Record(b, s);
        ASSERT_EQ(rec.texts.size(), 1u);
        EXPECT_EQ(rec.texts[0].text, "n");
        EXPECT_EQ(rec.texts[0].color1, want[s]) << s;
    }
    // In mode 5 the pressed state keeps the normal text colour.
    b.SetMode(5);
    EXPECT_EQ(Record(b, 2).texts[0].color1, 0x11u);
}

TEST_F(PaintTest, GdiPlusTextPathArguments) {
    ctlButton& b = Add(0, 0, 120, 24);
    b.SetUseGDIPlus(true);
    // Font() is taken into a local copy, so the changes reach the button only through SetFont.
    ui::FontObject f = b.Font();
    f.Size = 12;
    f.SetBold(true);
    f.Italic = true;
    b.SetFont(f);
    b.SetCaption("C");
    b.SetCaptionComment("c");
    b.SetTitle("T");
    b.SetAlignment(0);
    PaintRecord rec = Record(b, 0);
    ASSERT_EQ(rec.texts.size(), 3u);
    EXPECT_TRUE(rec.texts[0].path);
    // The comment is set at 65 % of the caption's size: 12 * 1.3333 * 0.65 is about 10.4.
    EXPECT_FLOAT_EQ(rec.texts[0].fontSize, static_cast<float>(12 * 1.3333 * 0.65));
    EXPECT_EQ(rec.texts[0].alignment, 4u);
    EXPECT_EQ(rec.texts[0].y1, 14);  // round(13.8)
    EXPECT_EQ(rec.texts[1].alignment, 5u);
    EXPECT_FLOAT_EQ(rec.texts[2].fontSize, static_cast<float>(12 * 1.3333));
    EXPECT_EQ(rec.texts[2].fontStyle, 1);  // bold, never italic
    EXPECT_EQ(rec.texts[2].y2, 20);        // round(19.5)
    EXPECT_EQ(rec.texts[2].penWidth, 0);
    EXPECT_FALSE(rec.texts[2].shadow);
    // Outside the five alignments neither path draws the comment or the caption.
    b.SetAlignment(9);
    rec = Record(b, 0);
    // The title does not depend on the alignment, so it is the one text left.
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0].text, "T");
    // A font that is not installed falls back to GDI text instead of vanishing.
    b.SetAlignment(2);
    // From here the family can't be found, and the fallback must hold for the comment, the title
    // and the caption alike.
    f.Name = "No Such Family";
    b.SetFont(f);
    rec = Record(b, 0);
    ASSERT_EQ(rec.texts.size(), 3u);
    for (const TextCall& t : rec.texts) EXPECT_FALSE(t.path) << t.text;
    EXPECT_EQ(rec.texts[2].alignment, 0x4065u);
    f.Name = "Trebuchet MS";
    b.SetFont(f);
    // Switched on after a family that worked is back, so this fallback is due to the missing fonts
    // alone.
    draw::SetFontsMissing(true);
    for (const TextCall& t : Record(b, 0).texts) EXPECT_FALSE(t.path) << t.text;
}

TEST_F(PaintTest, CaptionEffectColoursAndPasses) {
    ctlButton& b = Add(0, 0, 120, 24);
    b.SetCaption("C");
    // An effect draws the caption extra times in another colour, shifted by the listed offsets.
    // Effects 1, 2 and 3 make one pass, 4 and 5 one for each diagonal, and 0 and the unknown 6
    // none.
    struct {
        int effect;
        std::uint32_t text;
        std::vector<std::pair<int, int>> passes;
        std::uint32_t effectColour;
    } rows[] = {{2, 0xFFFFFF, {{1, 1}}, 0x3E3E3E},
                {5, 0x000000, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}, 0xCBCBCB},
                {3, 0x123456, {{1, 1}}, 0xC0C0C0},
                {1, 0x000000, {{-1, -1}}, b.ShiftColor(0xE5E5E5, 0.14f)},
                {4, 0x000000, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}, b.ShiftColor(0xE5E5E5, 0.1f)},
                {0, 0x000000, {}, 0},
                {6, 0x000000, {}, 0}};
    for (const auto& r : rows) {
        b.SetCaptionEffects(r.effect);
        b.SetForeColor(r.text);
        const PaintRecord rec = Record(b, 0);
        // One call for each pass and one for the caption itself.
        ASSERT_EQ(rec.texts.size(), r.passes.size() + 1) << r.effect;
        for (std::size_t i = 0; i < r.passes.size(); ++i) {
            EXPECT_EQ(rec.texts[i].color1, r.effectColour) << r.effect;
            // The caption's own rectangle starts at 0, so the recorded corner equals the offset of
            // the pass.
            EXPECT_EQ(rec.texts[i].x1, r.passes[i].first) << r.effect;
            EXPECT_EQ(rec.texts[i].y1, r.passes[i].second) << r.effect;
        }
        // The caption comes last, so that it lies over its effect passes.
        EXPECT_EQ(rec.texts.back().color1, r.text);
        EXPECT_EQ(rec.texts.back().x1, 0);
    }
}

TEST_F(PaintTest, TextIsDrawnWithTheStateColourAtItsPlace) {
    ctlButton& b = Add(0, 0, 120, 30);
    b.SetStyle(0);
    b.SetBackColor(0xFFFFFF);
    b.SetShowBorder(0);
    b.SetForeColor(0x0000FF);
    b.SetCaption("HHHH");
    b.SetAlignment(0);
    auto d = Paint(b, 0);
    // Collects the left and right ends of everything that is not background, and counts the
    // clearly red pixels.
    int minX = 999, maxX = -1, red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
            if (Px(d, x, y) != 0xFFFFFF) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                // The limits are loose because smoothed edges mix the red with the white face.
                if (const draw::ColorRef c = Px(d, x, y);
                    draw::RedOf(c) > 200 && draw::GreenOf(c) < 90 && draw::BlueOf(c) < 90)
                    ++red;
            }
    // Alignment 0 puts the text at the left: it begins within the first 6 pixels and ends before
    // the middle of the 120.
    EXPECT_LT(minX, 6);
    EXPECT_LT(maxX, 60);
    EXPECT_GT(red, 10);  // stroke pixels in the text colour
}

// ---- bad input

TEST_F(PaintTest, BadInputDrawsWhatItCan) {
    FillPattern();
    auto dib = draw::Dib::Create(16, 16);
    auto icon = draw::Picture::FromDib(dib);
    // Sizes too small for the borders, insets and icon, each with ten styles including -1. Nothing
    // is compared here: the paints in the four states, first without and then with GDI+ set, only
    // have to finish.
    for (auto [w, h] : {std::pair{0, 0}, {1, 1}, {3, 2}}) {
        for (int style : {0, 5, 15, 18, 20, 24, 25, 27, 28, -1}) {
            ctlButton& b = Add(5, 5, w, h);
            b.SetStyle(style);
            b.SetValue(50);
            b.SetShowLight(true);
            b.SetShowInnerLine(1);
            b.SetShowSeparator(true);
            b.SetTitle("T");
            b.SetShowDropDownSymbol(2);
            b.SetCaption("a\tb\nc");
            // The explicit length keeps the NUL inside the string; without it the text would end
            // after "x".
            b.SetCaptionComment(std::string("x\0y", 3));
            b.SetIcon(icon);
            b.SetIconText("4");
            b.SetTransparent(100);
            for (int s = 0; s < 4; ++s) Paint(b, s);
            b.SetUseGDIPlus(true);
            for (int s = 0; s < 4; ++s) Paint(b, s);
        }
    }
    ctlButton& b = Add(0, 0, 90, 30);
    // Zero, negative and larger than the 90 by 30 button, for widths, sizes and padding at once.
    for (int v : {0, -5, 1000, -1000}) {
        b.SetTitleWidth(v);
        b.SetIconSize(v);
        b.SetInnerLineWidth(v);
        b.SetInnerLinePadding(v);
        b.SetTitle("T");
        b.SetIconText("4");
        b.SetIcon(icon);
        b.SetShowInnerLine(1);
        b.SetShowSeparator(true);
        for (int border : {-1, 12, 9}) {
            b.SetShowBorder(border);
            for (bool gdip : {false, true}) {
                b.SetUseGDIPlus(gdip);
                auto d = Paint(b, 1);
                // What the picture shows is left open; it only has to keep the button's width.
                EXPECT_EQ(d->Width(), 90);
            }
        }
    }
    // An empty name, one of 100 characters and one that is not installed must each still lead to a
    // drawn caption.
    for (const std::string& name : {std::string(), std::string(100, 'q'), std::string("未安装的字体")}) {
        ui::FontObject f;
        f.Name = name;
        b.SetFont(f);
        b.SetCaption(std::string("A\0B", 3));
        Paint(b, 0);
        const PaintRecord rec = Record(b, 0);
        ASSERT_FALSE(rec.texts.empty());
        EXPECT_EQ(rec.texts.back().text, "A");  // up to the NUL
    }
    // One switch is on in each pass: first no GDI+ with fonts present, then GDI+ without fonts.
    for (bool gdipOff : {true, false}) {
        draw::SetGdiPlusUnavailable(gdipOff);
        draw::SetFontsMissing(!gdipOff);
        Paint(b, 2);
    }
    // The last pass left the fonts missing, so the switches are put back before the next paint is
    // checked.
    draw::ResetDrawSwitches();
    // A large control paints its face across the whole picture.
    ctlButton& big = Add(0, 0, 4000, 3000);
    big.SetValue(50);
    big.SetShowBorder(0);
    auto d = Paint(big, 1);
    // Checked on the last row, 2999, so a face that stops early would fail. At value 50 the
    // progress colour covers x = 1000, but x = 2000, half of the width, already shows the hover
    // colour.
    EXPECT_EQ(Px(d, 2000, 2999), big.BackColorHover());
    EXPECT_EQ(Px(d, 1000, 2999), big.ProgressColor());
}

}  // namespace
}  // namespace vyx::controls::testing
