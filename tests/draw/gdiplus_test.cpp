/*
 * Checks the GDI+ style layer: fills, gradients, paths, text, images and bitmaps. Most drawing
 * goes through a Graphics made either from a Canvas's context or from a Bitmap, and the result is
 * read back from that surface, exactly for whole-pixel shapes and within a tolerance for smoothed
 * or blended ones. The last tests compare the two kinds of surface and the area a dry run reports,
 * since a context handles only the pixels a drawing can reach. The switch that makes the layer
 * unavailable is shared state, so the test that sets it must reset it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "draw_test_util.h"

namespace vyx::platform::draw::gdip {
namespace {

using test::Canvas;

TEST(GdiPlusTest, StartupAndTheUnavailableSwitch) {
    std::uintptr_t token = 0;
    ASSERT_EQ(Startup(token), Status::Ok);
    EXPECT_NE(token, 0u);
    EXPECT_EQ(OpenSessions(), 1);
    Shutdown(token);
    EXPECT_EQ(OpenSessions(), 0);
    // While the switch is on, Startup must fail and leave the token 0, and the factories return
    // null instead of an object.
    SetGdiPlusUnavailable(true);
    EXPECT_NE(Startup(token), Status::Ok);
    EXPECT_EQ(token, 0u);
    Canvas c;
    EXPECT_EQ(Graphics::FromDC(c.dc), nullptr);
    EXPECT_EQ(Bitmap::Create(4, 4), nullptr);
    EXPECT_EQ(FontFamily::FromName("Arial"), nullptr);
    ResetDrawSwitches();
    // No session is open at this point, yet FromDC works again: the switch decides, not the
    // session count. Without the reset, later tests in the same process would get null objects.
    EXPECT_NE(Graphics::FromDC(c.dc), nullptr);
}

TEST(GdiPlusTest, FillWithoutSmoothingHitsWholePixels) {
    Canvas c(20, 20);
    auto g = Graphics::FromDC(c.dc);
    g->SetSmoothingMode(SmoothingMode::None);
    // RectF holds position and size, while Rect holds edges: {2, 3, 10, 5} inks 10 * 5 = 50 pixels
    // with the bounds {2, 3, 12, 8}.
    g->FillRectangle(Brush::Solid(MakeArgb(255, 255, 0, 0)), RectF{2, 3, 10, 5});
    EXPECT_EQ(c.Count(Rgb(255, 0, 0)), 50);
    EXPECT_EQ(c.InkBounds(Rgb(255, 255, 255)), (Rect{2, 3, 12, 8}));
    // Half-transparent fill blends over the surface.
    g->FillRectangle(Brush::Solid(MakeArgb(128, 0, 0, 255)), RectF{0, 15, 20, 5});
    const ColorRef p = c.At(5, 17);
    // Blue at alpha 128 over white leaves 255 * 127 / 255 = 127 of the red, while blue is 255 in
    // both colours and stays full.
    EXPECT_NEAR(draw::RedOf(p), 127, 1);
    EXPECT_NEAR(draw::BlueOf(p), 255, 1);
}

TEST(GdiPlusTest, LinearGradientEndsAndMirroredWrap) {
    Canvas c(100, 40);
    auto g = Graphics::FromDC(c.dc);
    const Argb red = MakeArgb(255, 255, 0, 0), blue = MakeArgb(255, 0, 0, 255);
    g->FillRectangle(Brush::LinearFromRect(RectF{0, 0, 100, 20}, red, blue, LinearGradientMode::Horizontal),
                     RectF{0, 0, 100, 20});
    EXPECT_GE(draw::RedOf(c.At(0, 5)), 250);
    EXPECT_GE(draw::BlueOf(c.At(99, 5)), 250);
    EXPECT_NEAR(draw::RedOf(c.At(50, 5)), 127, 4);
    // Vertical with TileFlipXY anchored at the origin: mirrored below the rectangle.
    g->FillRectangle(Brush::LinearFromRect(RectF{0, 0, 10, 10}, red, blue, LinearGradientMode::Vertical, WrapMode::TileFlipXY),
                     RectF{0, 20, 100, 20});
    // Colours are taken at pixel centres, which is why the ends are not pure: row 20 lies at 20.5,
    // 5% along, so red is about 242.
    EXPECT_GE(draw::RedOf(c.At(5, 20)), 240);   // y 20 is a mirrored start
    EXPECT_GE(draw::BlueOf(c.At(5, 29)), 230);  // y 30 is the end again
    // The centres of rows 31 and 28 are 31.5 and 28.5, each 1.5 away from the turning point at y
    // 30, so the colours must agree.
    EXPECT_NEAR(draw::BlueOf(c.At(5, 31)), draw::BlueOf(c.At(5, 28)), 2);  // mirrored about y 30
}

TEST(GdiPlusTest, PathGradientCentreAndRim) {
    Canvas c(60, 60, 0);
    auto g = Graphics::FromDC(c.dc);
    GraphicsPath ellipse;
    ellipse.AddEllipse(RectF{0, 0, 60, 60});
    g->SetSmoothingMode(SmoothingMode::AntiAlias);
    g->FillPath(Brush::PathGradient(ellipse, MakeArgb(255, 255, 255, 255), MakeArgb(255, 0, 0, 0)), ellipse);
    // The colour runs from the centre to the rim in proportion to distance: (30, 15) is about
    // halfway, hence 127, and (30, 1) is so near the rim that little white is left.
    EXPECT_GE(draw::RedOf(c.At(30, 30)), 240);
    EXPECT_LE(draw::RedOf(c.At(30, 1)), 40);
    EXPECT_NEAR(draw::RedOf(c.At(30, 15)), 127, 20);
    EXPECT_EQ(c.At(0, 0), 0u);  // outside the ellipse
    // A transparent surround fades to the background.
    Canvas glow(60, 60, 0);
    auto g2 = Graphics::FromDC(glow.dc);
    Brush b = Brush::PathGradient(ellipse, MakeArgb(150, 255, 255, 255), MakeArgb(0, 255, 255, 255));
    g2->FillPath(b, ellipse);
    // White at alpha 150 over black reads as 150 in the centre. At the rim alpha is 0, so the
    // black background shows.
    EXPECT_NEAR(draw::RedOf(glow.At(30, 30)), 150, 6);
    EXPECT_LE(draw::RedOf(glow.At(30, 1)), 20);
}

TEST(GdiPlusTest, RoundRectPathCornersAndStroke) {
    Canvas c(40, 40);
    auto g = Graphics::FromDC(c.dc);
    GraphicsPath p(FillMode::Winding);
    // The second radius is the top right corner's. A rectangle 39 wide from 0 has column 38 as its
    // last, so the four corner checks sit on its outermost pixels.
    p.AddRoundRect(RectF{0, 0, 39, 39}, 0, 10, 0, 0);
    g->FillPath(Brush::Solid(MakeArgb(255, 0, 0, 0)), p);
    EXPECT_EQ(c.At(0, 0), 0u);                       // square corner filled
    EXPECT_EQ(c.At(38, 0), Rgb(255, 255, 255));      // rounded corner left out
    EXPECT_EQ(c.At(0, 38), 0u);
    EXPECT_EQ(c.At(38, 38), 0u);
    Canvas s(40, 40);
    auto gs = Graphics::FromDC(s.dc);
    GraphicsPath r;
    r.AddRoundRect(RectF{5, 5, 20, 20}, 0, 0, 0, 0);
    gs->DrawPath(Pen{MakeArgb(255, 0, 0, 0), 1, DashStyle::Solid}, r);
    // Whole coordinates lie on pixel centres for a stroke, so the lines at 5 and 25 each fill one
    // column. A rectangle 20 wide therefore inks 21 columns, and the bounds end at 26.
    EXPECT_EQ(s.At(10, 5), 0u);   // a 1-pixel stroke on whole pixels
    EXPECT_EQ(s.At(10, 6), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(25, 10), 0u);
    EXPECT_EQ(s.InkBounds(Rgb(255, 255, 255)), (Rect{5, 5, 26, 26}));
}

TEST(GdiPlusTest, ArcsAndBeziersBuildClosedShapes) {
    GraphicsPath p;
    // Angles run clockwise from the +x axis because y points down. The arc goes from (0, 10) at
    // 180 degrees to (10, 0) at 270, exactly where the line begins, and CloseFigure joins (40, 20)
    // back to (0, 10).
    p.AddArc(0, 0, 20, 20, 180, 90);
    p.AddLine(10, 0, 30, 0);
    p.AddBezier({30, 0}, {40, 0}, {40, 10}, {40, 20});
    p.CloseFigure();
    const RectF b = p.GetBounds();
    EXPECT_NEAR(b.x, 0, 0.01);
    EXPECT_NEAR(b.y, 0, 0.01);
    EXPECT_NEAR(b.width, 40, 0.01);
    EXPECT_NEAR(b.height, 20, 0.01);
    // The curves must add points of their own, beyond the few corners of the outline.
    EXPECT_GT(p.PointCount(), 6);
}

TEST(GdiPlusTest, TextPathLaysOutInTheBox) {
    auto family = FontFamily::FromName("Trebuchet MS");
    ASSERT_NE(family, nullptr);
    GraphicsPath centred(FillMode::Winding);
    // The format number follows a numeric keypad: 5 is the centre, 7 top left, 3 bottom right; 0
    // also gives top left. The box's centre is (100, 30), and the vertical tolerance is wider
    // because the inked letters do not fill the line height evenly.
    ASSERT_EQ(centred.AddString("Hello", *family, font_style::Bold, 20, RectF{0, 0, 200, 60}, StringFormat::FromKeypad(5)),
              Status::Ok);
    const RectF b = centred.GetBounds();
    EXPECT_NEAR(b.x + b.width / 2, 100, 3);
    EXPECT_NEAR(b.y + b.height / 2, 30, 5);
    GraphicsPath topLeft;
    topLeft.AddString("Hello", *family, 0, 20, RectF{10, 10, 200, 60}, StringFormat::FromKeypad(0));
    EXPECT_NEAR(topLeft.GetBounds().x, 11, 2);
    EXPECT_LT(topLeft.GetBounds().y, 20);
    GraphicsPath bottomRight;
    bottomRight.AddString("Hello", *family, 0, 20, RectF{0, 0, 200, 60}, StringFormat::FromKeypad(3));
    EXPECT_NEAR(bottomRight.GetBounds().x + bottomRight.GetBounds().width, 199, 3);
    Status st = Status::Ok;
    // The status argument is optional and tells why the result is null.
    EXPECT_EQ(FontFamily::FromName("No Such Font 123", &st), nullptr);
    EXPECT_EQ(st, Status::FontFamilyNotFound);
    // Drawn as a filled path.
    Canvas c(200, 60);
    auto g = Graphics::FromDC(c.dc);
    g->SetSmoothingMode(SmoothingMode::AntiAlias);
    g->DrawString("Hello", *family, 1, 20, RectF{0, 0, 200, 60}, StringFormat::FromKeypad(5),
                  Brush::Solid(MakeArgb(255, 0, 0, 0)));
    EXPECT_GT(c.Count(0), 30);
}

// Text far from the origin keeps every glyph: the same words give the same
// outline wherever the box lies, in each corner of a window-sized box.
TEST(GdiPlusTest, TextPathKeepsGlyphsFarFromTheOrigin) {
    auto family = FontFamily::FromName("Trebuchet MS");
    ASSERT_NE(family, nullptr);
    GraphicsPath atOrigin;
    // A box of zero size at the origin neither wraps nor cuts the text, so its outline serves as
    // the reference size.
    atOrigin.AddString("About 关于", *family, 0, 28, RectF{0, 0, 0, 0}, StringFormat::FromKeypad(7));
    const RectF ref = atOrigin.GetBounds();
    ASSERT_GT(ref.width, 80);
    const RectF box{30, 15, 1540, 870};
    struct Case {
        int keypad;
        // The flags name the edges the text must touch. Keypad 6 is right-aligned but vertically
        // in the middle, so its vertical position is not checked.
        bool right, bottom;
    } cases[] = {{7, false, false}, {9, true, false}, {1, false, true}, {3, true, true}, {6, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keypad);
        GraphicsPath p;
        ASSERT_EQ(p.AddString("About 关于", *family, 0, 28, box, StringFormat::FromKeypad(c.keypad)), Status::Ok);
        const RectF b = p.GetBounds();
        // The size is what reveals a lost glyph: the box is far larger than the text, so position
        // alone could still look right.
        EXPECT_NEAR(b.width, ref.width, 1);
        EXPECT_NEAR(b.height, ref.height, 1);
        if (c.right) { EXPECT_NEAR(b.x + b.width, box.x + box.width, 4); }
        else EXPECT_NEAR(b.x, box.x, 4);
        if (c.bottom) { EXPECT_NEAR(b.y + b.height, box.y + box.height, 10); }
    }
}

TEST(GdiPlusTest, DrawImageWithMatrixKeyAndScaling) {
    auto img = Bitmap::Create(2, 2, pixel_format::Argb32);
    ASSERT_NE(img, nullptr);
    img->SetPixel(0, 0, MakeArgb(255, 255, 0, 0));
    img->SetPixel(1, 0, MakeArgb(255, 0, 255, 0));
    img->SetPixel(0, 1, MakeArgb(255, 255, 0, 255));
    img->SetPixel(1, 1, MakeArgb(255, 0, 0, 255));
    Canvas c(8, 8);
    auto g = Graphics::FromDC(c.dc);
    // Nearest neighbour turns each image pixel into a flat 4 x 4 block. A blending mode would mix
    // colours across the borders, and for the keyed image below also produce shades outside the
    // key range.
    g->SetInterpolationMode(InterpolationMode::NearestNeighbor);
    g->DrawImage(*img, RectF{0, 0, 8, 8}, RectF{0, 0, 2, 2});
    EXPECT_EQ(c.At(1, 1), Rgb(255, 0, 0));
    EXPECT_EQ(c.At(6, 1), Rgb(0, 255, 0));
    EXPECT_EQ(c.At(6, 6), Rgb(0, 0, 255));
    // Half alpha through the colour matrix, magenta keyed out.
    Canvas k(8, 8);
    auto gk = Graphics::FromDC(k.dc);
    gk->SetInterpolationMode(InterpolationMode::NearestNeighbor);
    ImageAttributes attrs = ImageAttributes::WithAlpha(0.5f);
    // The pair holds the low and high limits of each channel. Magenta (255, 0, 255) fits all of
    // them, while red fails on blue, as 0 is below 250, and is drawn.
    attrs.colorKey = std::make_pair(MakeArgb(0, 250, 0, 250), MakeArgb(255, 255, 5, 255));
    gk->DrawImage(*img, RectF{0, 0, 8, 8}, RectF{0, 0, 2, 2}, &attrs);
    EXPECT_NEAR(draw::GreenOf(k.At(1, 1)), 127, 2);  // red at half over white
    EXPECT_NEAR(draw::RedOf(k.At(1, 1)), 255, 1);
    EXPECT_EQ(k.At(1, 6), Rgb(255, 255, 255));  // keyed
}

TEST(GdiPlusTest, BitmapPixelsLockBitsAndConversions) {
    auto bmp = Bitmap::Create(3, 2, pixel_format::Argb32);
    bmp->SetPixel(0, 0, MakeArgb(128, 255, 0, 0));
    EXPECT_EQ(bmp->GetPixel(0, 0), MakeArgb(128, 255, 0, 0));
    EXPECT_EQ(bmp->GetPixel(1, 1), 0u);
    BitmapData data;
    ASSERT_EQ(bmp->LockBits(0, 0, 3, 2, lock_mode::Read | lock_mode::Write, pixel_format::Argb32, data), Status::Ok);
    EXPECT_EQ(data.stride, 12);
    std::uint32_t first;
    std::memcpy(&first, data.pixels.data(), 4);
    EXPECT_EQ(first, MakeArgb(128, 255, 0, 0));
    const std::uint32_t green = MakeArgb(255, 0, 255, 0);
    // Four bytes on is pixel 1 of the first row. The change is made in the locked data, and the
    // test looks for it in the bitmap only after UnlockBits.
    std::memcpy(data.pixels.data() + 4, &green, 4);
    ASSERT_EQ(bmp->UnlockBits(data), Status::Ok);
    EXPECT_EQ(bmp->GetPixel(1, 0), green);
    BitmapData rgb;
    ASSERT_EQ(bmp->LockBits(0, 0, 3, 2, lock_mode::Read, pixel_format::Rgb24, rgb), Status::Ok);
    EXPECT_EQ(rgb.stride, 12);  // 9 bytes rounded up to 4
    // Pixel 1 starts at byte 3 and the order is blue, green, red, so its green is byte 4. It reads
    // 255 because of the write above.
    EXPECT_EQ(rgb.pixels[4], 255);  // green of pixel 1
    // Columns 2 and 3 are asked for, but the bitmap is only 3 wide, so the lock is refused.
    EXPECT_NE(bmp->LockBits(2, 0, 2, 2, lock_mode::Read, pixel_format::Argb32, rgb), Status::Ok);
    // Over a white background half-transparent red becomes pink.
    auto dib = bmp->ToDib(Rgb(255, 255, 255));
    ASSERT_NE(dib, nullptr);
    DeviceContext dc(dib);
    // Red at alpha 128 over white keeps red at 255 and leaves 255 * 127 / 255 = 127 in green and
    // blue. The blend is final: the bitmap made from this surface reports alpha 255.
    EXPECT_EQ(dc.GetPixel(0, 0), Rgb(255, 127, 127));
    auto back = Bitmap::FromDib(*dib);
    EXPECT_EQ(back->GetPixel(0, 0), MakeArgb(255, 255, 127, 127));
    EXPECT_EQ(back->PixelFormat(), pixel_format::Rgb32);
    // An empty size and one that would need about 40 GB at four bytes per pixel both give null.
    EXPECT_EQ(Bitmap::Create(0, 5), nullptr);
    EXPECT_EQ(Bitmap::Create(100000, 100000), nullptr);
    auto thumb = back->GetThumbnail(6, 4);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 6);
    // Doubling the size maps (5, 3) to source pixel (2, 1), which was left transparent and so
    // turned white in ToDib.
    EXPECT_EQ(thumb->GetPixel(5, 3), MakeArgb(255, 255, 255, 255));
}

TEST(GdiPlusTest, GraphicsOnABitmapAndRotation) {
    auto bmp = Bitmap::Create(20, 20, pixel_format::Argb32);
    auto g = Graphics::FromImage(*bmp);
    g->Clear(MakeArgb(255, 255, 255, 255));
    // The transform added last applies to the shape first: the bar turns about its own corner and
    // then moves, so (x, y) becomes (10 - y, 10 + x) and covers x 8 to 10, y 10 to 18. In the
    // opposite order the move itself would turn and carry the bar off the bitmap.
    g->TranslateTransform(10, 10);
    g->RotateTransform(90);
    g->FillRectangle(Brush::Solid(MakeArgb(255, 0, 0, 0)), RectF{0, 0, 8, 2});
    // The bar along +x turned to +y.
    EXPECT_EQ(bmp->GetPixel(9, 15), MakeArgb(255, 0, 0, 0));
    EXPECT_EQ(bmp->GetPixel(15, 10), MakeArgb(255, 255, 255, 255));
}

}  // namespace
}  // namespace vyx::platform::draw::gdip

namespace vyx::platform::draw::gdip {
namespace {

TEST(GdiPlusTest, DrawingOnAContextMarksTheFourthByte) {
    // GDI leaves the fourth byte 0; GDI+ sets it where it draws, so a filter
    // that skips pixels whose fourth byte is 0 sees only the GDI+ pixels.
    test::Canvas c(10, 10);
    auto g = Graphics::FromDC(c.dc);
    g->FillRectangle(Brush::Solid(MakeArgb(255, 10, 20, 30)), RectF{0, 0, 5, 10});
    g->FillRectangle(Brush::Solid(MakeArgb(100, 10, 20, 30)), RectF{5, 0, 2, 10});
    EXPECT_EQ(c.dib->Row(3)[2] >> 24, 0xFFu);
    // Even at alpha 100 the fourth byte becomes 0xFF, not 100: it marks that the pixel was drawn,
    // not how strongly.
    EXPECT_EQ(c.dib->Row(3)[6] >> 24, 0xFFu);
    EXPECT_EQ(c.dib->Row(3)[8] >> 24, 0u);
    c.dc.FillRect(Rect{0, 0, 10, 10}, draw::Brush::Solid(0));
    EXPECT_EQ(c.dib->Row(3)[2] >> 24, 0xFFu);  // GDI keeps it
}

}  // namespace
}  // namespace vyx::platform::draw::gdip

namespace vyx::platform::draw::gdip {
namespace {

// A context prepares only the pixels a shape can reach: a wide mitred
// stroke and a rotated fill, drawn off the origin, must come out
// as the same shapes drawn on a bitmap, where nothing is prepared.
TEST(GdiPlusTest, ShapesOnAContextReachAllTheirPixels) {
    constexpr int kSize = 64;
    auto draw = [](Graphics& g) {
        g.SetSmoothingMode(SmoothingMode::AntiAlias);
        g.TranslateTransform(30, 34);
        GraphicsPath spike;
        // After the move the highest point lies at y 30, but half the stroke width of 3.5
        // lengthens to about 4.3 at the miter, so ink reaches up to about y 25.7. An area taken
        // from the points alone would cut the tip off.
        const PointF points[] = {{-20, 10}, {0, -4}, {20, 10}};  // a sharp join whose miter sticks out
        spike.AddLines(points);
        Pen pen;
        pen.color = MakeArgb(255, 200, 0, 0);
        pen.width = 7;
        g.DrawPath(pen, spike);
        // The rotation comes after the stroke, so it turns only the ellipse.
        g.RotateTransform(33);
        g.FillEllipse(Brush::Solid(MakeArgb(160, 0, 0, 220)), RectF{-6, 4, 14, 9});
    };
    test::Canvas canvas(kSize, kSize, Rgb(255, 255, 255));
    auto onDc = Graphics::FromDC(canvas.dc);
    ASSERT_TRUE(onDc);
    draw(*onDc);
    auto bitmap = Bitmap::Create(kSize, kSize, pixel_format::Argb32);
    ASSERT_TRUE(bitmap);
    auto onBitmap = Graphics::FromImage(*bitmap);
    // A new bitmap is transparent. It needs the canvas's white background, or the blended edges
    // could not match.
    onBitmap->Clear(MakeArgb(255, 255, 255, 255));
    draw(*onBitmap);
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Argb b = bitmap->GetPixel(x, y);
            const ColorRef expected = Rgb(ArgbRed(b), ArgbGreen(b), ArgbBlue(b));
            ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
            inked += expected != Rgb(255, 255, 255);
        }
    // Two blank surfaces would also be equal, so a minimum of inked pixels is required.
    EXPECT_GT(inked, 200);
}

// The dry run of a drawing paints nothing, and its reach holds every pixel
// the real drawing then changes: a text path stroked with mitred joins,
// filled, and its shadow, much of it beyond the box it is laid out in.
TEST(GdiPlusTest, DryRunReachHoldsWhatTheDrawingPaints) {
    auto family = FontFamily::FromName("Trebuchet MS");
    ASSERT_NE(family, nullptr);
    auto draw = [&](DeviceContext& dc) {
        auto g = Graphics::FromDC(dc);
        // A failed assertion here leaves only the lambda, not the test; the check for an empty
        // reach then catches a dry run that had nothing to draw with.
        ASSERT_NE(g, nullptr);
        g->SetSmoothingMode(SmoothingMode::AntiAlias);
        GraphicsPath shadow(FillMode::Winding), text(FillMode::Winding);
        shadow.AddString("4:17,W", *family, font_style::Bold, 22, RectF{42, 12, 30, 20}, StringFormat::FromKeypad(9));
        text.AddString("4:17,W", *family, font_style::Bold, 22, RectF{40, 10, 30, 20}, StringFormat::FromKeypad(9));
        g->DrawPath(Pen{MakeArgb(255, 0, 0, 0), 3, DashStyle::Solid}, shadow);
        g->FillPath(Brush::Solid(MakeArgb(60, 0, 0, 2)), shadow);
        g->DrawPath(Pen{MakeArgb(255, 0, 0, 0), 3, DashStyle::Solid}, text);
        g->FillPath(Brush::Solid(MakeArgb(255, 255, 255, 255)), text);
    };
    Rect reach;
    Canvas dry(160, 80, Rgb(10, 200, 30));
    // Recording must be on before the Graphics is made and is switched off with null afterwards.
    // The rectangle is passed by address and so has to outlive the recording.
    dry.dc.RecordCairoReach(&reach);
    draw(dry.dc);
    dry.dc.RecordCairoReach(nullptr);
    EXPECT_EQ(dry.InkBounds(Rgb(10, 200, 30)), Rect{});
    ASSERT_FALSE(reach.IsEmpty());
    // A pixel painted in the background's own colour would not count as changed, so the drawing is
    // repeated on a second, very different background.
    for (ColorRef back : {Rgb(10, 200, 30), Rgb(250, 20, 240)}) {
        Canvas real(160, 80, back);
        draw(real.dc);
        const Rect ink = real.InkBounds(back);
        ASSERT_FALSE(ink.IsEmpty());
        // The overlap equals the ink only when the ink lies wholly inside the reach. A reach
        // larger than the ink is allowed.
        EXPECT_EQ(ink.Intersect(reach), ink) << ink.left << "," << ink.top << "-" << ink.right << "," << ink.bottom;
        // The text reaches out of its 30 x 20 box.
        EXPECT_NE(ink.Intersect(Rect{40, 10, 70, 30}), ink);
    }
}

}  // namespace
}  // namespace vyx::platform::draw::gdip
