// The player's picture routine and the shown picture's properties: placement
// geometry, thumbnails, decorations, every output format read back, bad
// input, and the events and repaints of the picture properties.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/file_routines.h"
#include "controls/player/show_image_geometry.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/gdip_graphics.h"
#include "platform/draw/gdip/gif_codec.h"
#include "platform/draw/gdip/image_codec.h"
#include "platform/draw/gdip/picture_metadata.h"
#include "platform/draw/picture.h"
#include "tests/player/player_fixture.h"
#include "tests/support/test_media.h"

using namespace player_test;
namespace draw = vyx::platform::draw;
namespace gdip = vyx::platform::draw::gdip;
namespace codec = vyx::platform::draw::codec;
namespace fs = std::filesystem;
using vyx::controls::player::PlaceShowImage;
using vyx::controls::player::ShowImageGeometryArgs;
using vyx::controls::player::ShowImageOptions;
using vyx::testing::TempDir;

namespace {

// MakeArgb takes the alpha first, then red, green and blue. The checks below compare colours as
// 0xRRGGBB, so kRed is expected as 0xFF0000 and kBlue as 0x0000FF.
constexpr gdip::Argb kRed = gdip::MakeArgb(255, 255, 0, 0), kBlue = gdip::MakeArgb(255, 0, 0, 255),
                     kWhite = gdip::MakeArgb(255, 255, 255, 255);

// A w x h PNG, the top `split` rows `top`, the rest `bottom`.
std::string WritePng(const std::string& path, int w, int h, gdip::Argb top, gdip::Argb bottom, int split = -1) {
    // A negative `split`, the default, paints the whole picture in `top`; `bottom` is then unused.
    // With split 10 and h 20, rows 0 to 9 are `top` and rows 10 to 19 `bottom`.
    auto b = gdip::Bitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, split < 0 || y < split ? top : bottom);
    EXPECT_EQ(b->Save(path, "image/png"), gdip::Status::Ok);
    return path;
}

// The result of ReadFile is not checked here, so a file that cannot be read shows up in the
// assertion of the caller, for example as a failed Decode.
std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::vector<std::uint8_t> v;
    codec::ReadFile(path, v);
    return v;
}

// The mask drops the alpha byte, so an expected value is a plain 0xRRGGBB and says nothing about
// opacity.
std::uint32_t Rgb(const draw::PicturePtr& p, int x, int y) { return p->Bitmap()->PixelAt(x, y) & 0xFFFFFF; }

TEST(ShowImageGeometry, PlacementRulesOfEveryStyle) {
    // The values in `a` are the style, the image size, the output size, the cut as x, y, width,
    // height, then the margin, the zoom and the random share. After it come the expected output
    // size (ow, oh) and the expected placement of the image in that output.
    struct Case {
        const char* what;
        ShowImageGeometryArgs a;
        int ow, oh;
        double x, y, w, h;
    } cases[] = {
        {"fill centred", {2, 400, 100, 100, 100}, 100, 100, -151, -1, 401, 101},
        {"fill start edge", {3, 400, 100, 100, 100}, 100, 100, -1, -1, 401, 101},
        {"fill end edge", {4, 400, 100, 100, 100}, 100, 100, -301, -1, 401, 101},
        {"fill random half", {5, 400, 100, 100, 100, 0, 0, 0, 0, 0, 1, 0.5}, 100, 100, -151, -1, 401, 101},
        {"fill tall", {2, 100, 400, 100, 100}, 100, 100, -1, -151, 101, 401},
        {"fill at origin", {8, 400, 100, 100, 100}, 100, 100, 0, 0, 401, 101},
        {"fill with margin", {3, 400, 100, 100, 100, 0, 0, 0, 0, 5}, 100, 100, 4, 4, 401, 101},
        {"natural zoomed", {0, 100, 50, 200, 200, 0, 0, 0, 0, 0, 0.5f}, 200, 200, 75, 87.5, 50, 25},
        {"too big fits by width", {0, 400, 100, 200, 200}, 200, 200, 0, 75, 200, 50},
        {"fit by height", {6, 100, 400, 200, 200}, 200, 200, 75, 0, 50, 200},
        {"half zoom sizes and places", {0, 80, 40, -1, -1, 0, 0, 0, 0, 0, 0.5f}, 40, 20, 10, 5, 20, 10},
        {"stretch with margin", {1, 80, 40, 100, 50, -1, 0, 10, 10, 3}, 100, 50, 3, 3, 94, 44},
        {"stretch of a cut", {1, 80, 40, -1, -1, 10, 10, 20, 30}, 20, 30, 0, 0, 20, 30},
        {"cut ignored by style 0", {0, 80, 40, -1, -1, 10, 10, 20, 30}, 80, 40, 0, 0, 80, 40},
        {"natural, no margin", {7, 80, 40, 100, 100, 0, 0, 0, 0, 9, 2}, 100, 100, -30, 10, 160, 80},
        {"height below 3 is the image's", {7, 80, 40, 100, 2}, 100, 40, 10, 0, 80, 40},
        {"width below 3 is the image's", {7, 80, 40, 2, 100}, 80, 100, 0, 30, 80, 40},
        {"width 0 from the height", {7, 80, 40, 0, 20}, 40, 20, -20, -10, 80, 40},
        {"height 0 from the width", {7, 80, 40, 40, 0}, 40, 20, -20, -10, 80, 40},
    };
    // For "fill centred", 400 x 100 covers 100 x 100 at scale 1 and is 300 too wide; half of that,
    // less 1, gives x = -151, and the width grows by 1 to 401. "width 0 from the height" takes 20
    // * 80 / 40 = 40 as the output width, then centres 80 x 40 in 40 x 20 at (-20, -10).
    for (const auto& c : cases) {
        auto p = PlaceShowImage(c.a);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(p->outWidth, c.ow) << c.what;
        EXPECT_EQ(p->outHeight, c.oh) << c.what;
        // Placements are fractional and are not rounded to pixels: zoomed to 25 rows in an output
        // of 200, the image starts at (200 - 25) / 2 = 87.5.
        EXPECT_DOUBLE_EQ(p->x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(p->y, c.y) << c.what;
        EXPECT_DOUBLE_EQ(p->width, c.w) << c.what;
        EXPECT_DOUBLE_EQ(p->height, c.h) << c.what;
    }
    // The cut rectangle is the source of style 1 and 3 only.
    auto cut = PlaceShowImage({3, 80, 40, 10, 10, 5, 6, 20, 30});
    ASSERT_TRUE(cut);
    // The source keeps the cut in image pixels, x = 5 and width 20, although the output is only 10
    // x 10.
    EXPECT_EQ(cut->srcX, 5);
    EXPECT_EQ(cut->srcW, 20);
    // A picture without size cannot be fitted.
    EXPECT_FALSE(PlaceShowImage({6, 0, 0, 100, 100}));
    // Filling needs a scale derived from the image size just as fitting does, so a 0 x 0 image
    // yields an empty result here too.
    EXPECT_FALSE(PlaceShowImage({2, 0, 0, 100, 100}));
}

// The player is only constructed here, with default services and without Create, so these tests
// also hold ShowImage to working with no window behind it.
class ShowImageTest : public PlayerFixture {
protected:
    // Members are destroyed in reverse order, so the player goes before the directory whose files
    // it was given.
    TempDir dir;
    std::unique_ptr<ctlDSPlayer> p = std::make_unique<ctlDSPlayer>(PlayerServices{});
};

// A thumbnail is scaled first and placed second, so the proportions of the source decide whether
// background stays visible. Both sources are plain red, which makes each white pixel a piece of
// uncovered output.
TEST_F(ShowImageTest, ThumbnailsFillOrFitTheOutput) {
    const auto wide = WritePng(dir.file("wide.png"), 400, 100, kRed, kRed);
    const auto photo = WritePng(dir.file("photo.png"), 400, 300, kRed, kRed);
    ShowImageOptions o;
    o.src_Thumb = true;
    o.out_Width = 160;
    o.out_Height = 120;
    o.out_BackColor = 0xFFFFFF;
    // 400 x 300 becomes 160 x 120 and fills the output.
    auto filled = p->ShowImage(0, photo, o);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->WidthPixels(), 160);
    // This sample and the next lie one pixel inside opposite corners. Red in both means the image
    // reaches across the output in both directions.
    EXPECT_EQ(Rgb(filled, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(filled, 158, 118), 0xFF0000u);
    // 400 x 100 becomes 480 x 120, then fitted by width at (0, 40), 160 x 40.
    auto fitted = p->ShowImage(0, wide, o);
    ASSERT_TRUE(fitted);
    // The image covers rows 40 to 79. The samples at 38 and 81 lie just outside it and those at 41
    // and 78 just inside, which leaves room for a blended edge row.
    EXPECT_EQ(Rgb(fitted, 80, 38), 0xFFFFFFu);
    EXPECT_EQ(Rgb(fitted, 80, 41), 0xFF0000u);
    EXPECT_EQ(Rgb(fitted, 80, 78), 0xFF0000u);
    EXPECT_EQ(Rgb(fitted, 80, 81), 0xFFFFFFu);
    // Both returned pictures are still held at this point, so a count of 0 means they do not keep
    // a drawing session open.
    EXPECT_EQ(gdip::OpenSessions(), 0);
}

// One options object serves all the steps, so each decoration has to be switched off again before
// the next one is tested. Style 7 keeps the natural size: 40 x 40 centred in 100 x 100 covers
// columns and rows 30 to 69.
TEST_F(ShowImageTest, DecorationsAndOpacity) {
    const auto red = WritePng(dir.file("red.png"), 40, 40, kRed, kRed);
    ShowImageOptions o;
    o.out_Width = 100;
    o.out_Height = 100;
    o.out_BackColor = 0xFFFFFF;
    // Half opacity over the white background of the returned picture.
    o.out_Alpha = 0.5;
    auto half = p->ShowImage(7, red, o);
    ASSERT_TRUE(half);
    // Red over white leaves the red channel at 255 whatever the opacity. Blue shows the mix: 0 *
    // 0.5 + 255 * 0.5 = 127.5, checked with a tolerance of 3 for rounding.
    const auto px = Rgb(half, 50, 50);
    EXPECT_EQ(px >> 16, 255u);
    EXPECT_NEAR(int(px & 0xFF), 128, 3);
    // Without this the shadow step would draw a half transparent image, and the pure red expected
    // in its middle would fail.
    o.out_Alpha = 1;

    // A soft black shadow around the image, nothing far from it.
    o.ShadowRange = 0.2f;
    o.ShadowColor = 0;
    o.AlphaShadowColor = 255;
    auto shadow = p->ShowImage(7, red, o);
    ASSERT_TRUE(shadow);
    // The image lies over its own shadow, so its middle keeps the full colour.
    EXPECT_EQ(Rgb(shadow, 50, 50), 0xFF0000u);
    // White has a blue channel of 255 and black one of 0, so a value under 0xA0 shows a clear
    // darkening without fixing the exact falloff of the blur.
    EXPECT_LT(Rgb(shadow, 72, 50) & 0xFF, 0xA0u);  // 2 pixels right of the image
    EXPECT_LT(Rgb(shadow, 50, 72) & 0xFF, 0xA0u);  // and below it
    // Column 2 is 28 pixels left of the image edge at 30, beyond the reach of the shadow.
    EXPECT_EQ(Rgb(shadow, 2, 50), 0xFFFFFFu);
    o.ShadowRange = 0;

    // The reflection mirrors the image below it: blue bottom rows come first.
    const auto halves = WritePng(dir.file("halves.png"), 40, 20, kRed, kBlue, 10);
    o.out_Reflection = 1.0;
    auto mirrored = p->ShowImage(7, halves, o);
    ASSERT_TRUE(mirrored);
    // The 40 x 20 image covers rows 40 to 59, with its colours changing at row 50. The mirror
    // follows in rows 60 to 79, where row 60 + k repeats row 59 - k: row 62 shows row 57, which is
    // blue, and row 78 shows row 41, which is red.
    EXPECT_EQ(Rgb(mirrored, 50, 42), 0xFF0000u);  // the image: red top
    EXPECT_EQ(Rgb(mirrored, 50, 58), 0x0000FFu);  // blue bottom
    EXPECT_EQ(Rgb(mirrored, 50, 62), 0x0000FFu);  // the mirror starts blue
    EXPECT_EQ(Rgb(mirrored, 50, 78), 0xFF0000u);
    // The next step samples below the image, at row 76, where a reflection left on would cover the
    // frame.
    o.out_Reflection = 0;

    // Dark bands at the top and bottom, a white frame behind the image, and a
    // back picture under it all.
    auto back = draw::Picture::LoadFromFile(WritePng(dir.file("blue.png"), 100, 100, kBlue, kBlue));
    // The back picture has the size of the output, so blue is expected wherever neither image,
    // frame nor band is drawn.
    o.out_BackImage = back;
    o.out_BackEffect = true;
    // Green is used by no other element here, so a back colour painted over the back picture would
    // fail the blue check at the end.
    o.out_BackColor = 0x00FF00;
    auto framed = p->ShowImage(7, red, o);
    ASSERT_TRUE(framed);
    // The blue of the back picture starts at 255, so less than 0x40 in the first row can only come
    // from a band drawn over it.
    EXPECT_LT(Rgb(framed, 50, 0) & 0xFF, 0x40u);       // the top band darkens the blue
    EXPECT_EQ(Rgb(framed, 50, 50), 0xFF0000u);
    // The image starts at column 30, so a frame of 6 covers columns 24 to 29 and column 27 lies in
    // its middle.
    EXPECT_EQ(Rgb(framed, 27, 50), 0xFFFFFFu);         // the frame, 6 pixels wide
    // The image ends at row 69. Row 76 is the seventh row below it, so a bottom frame of only 6
    // would fail here.
    EXPECT_EQ(Rgb(framed, 50, 50 + 26), 0xFFFFFFu);    // 7 at the bottom
    EXPECT_EQ(Rgb(framed, 10, 50), 0x0000FFu);         // the back picture
    EXPECT_EQ(gdip::OpenSessions(), 0);
}

// With a target context the routine draws straight into the caller's surface, so the result is
// read from the bitmap and not from a returned picture.
TEST_F(ShowImageTest, DrawsIntoATargetContextWithOffsets) {
    const auto red = WritePng(dir.file("red.png"), 20, 10, kRed, kRed);
    // As in a Windows bitmap header, the negative height stands for rows stored from the top down;
    // the surface itself is 60 x 40.
    auto dib = draw::Dib::Create(60, -40);
    draw::DeviceContext dc(dib);
    // The surface is painted white first, so pixels that the call leaves alone can be told from
    // the red image.
    dc.FillRect(draw::Rect{0, 0, 60, 40}, draw::Brush::Solid(0xFFFFFF));
    ShowImageOptions o;
    o.out_Width = 60;
    o.out_Height = 40;
    // The options hold only a pointer to the context, so the context has to live until ShowImage
    // returns.
    o.out_ToHDC = &dc;
    o.out_ToHDCX = 1;
    o.out_ToHDCY = 1;
    o.out_OffsetX = 10;
    EXPECT_EQ(p->ShowImage(7, red, o), nullptr);  // nothing returned with a target
    // Natural size centred at (20, 15), shifted by 10 + 1 and 1.
    EXPECT_EQ(dib->PixelAt(30, 15) & 0xFFFFFF, 0xFFFFFFu);
    // The image covers columns 31 to 50 and rows 16 to 25. These four samples are its first and
    // last pixel and their diagonal neighbours outside, so a shift by a single pixel in either
    // direction fails.
    EXPECT_EQ(dib->PixelAt(31, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dib->PixelAt(50, 25) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dib->PixelAt(51, 26) & 0xFFFFFF, 0xFFFFFFu);
}

// The format comes from out_Format and not from the file extension. The match is case-sensitive,
// and text that is not recognised falls back to BMP: "JPG" with h.jpg produces a bitmap inside a
// .jpg file.
TEST_F(ShowImageTest, EveryFormatReadsBack) {
    const auto src = WritePng(dir.file("src.png"), 64, 48, kRed, kBlue, 24);
    struct Case {
        const char* format;
        const char* file;
        const char* kind;
    } cases[] = {{"jpg", "a.jpg", "jpeg"}, {"jpeg", "b.jpg", "jpeg"}, {"png", "c.png", "png"},
                 {"gif", "d.gif", "gif"},  {"tif", "e.tif", "tiff"},  {"tiff", "f.tif", "tiff"},
                 {"bmp", "g.bmp", "bmp"},  {"JPG", "h.jpg", "bmp"},   {"what", "i.x", "bmp"}};
    for (const auto& c : cases) {
        ShowImageOptions o;
        o.out_FileName = dir.file(c.file);
        o.out_Format = c.format;
        o.out_DPIx = 300;
        o.out_DPIy = 150;
        // With an output file name the picture goes to the file and the call returns null, so null
        // does not mean failure here.
        EXPECT_EQ(p->ShowImage(0, src, o), nullptr) << c.format;
        // Decode sees only the bytes, so the reported kind comes from the content and an extension
        // that does not fit cannot mislead it.
        auto d = codec::Decode(Bytes(o.out_FileName));
        ASSERT_TRUE(d) << c.format;
        EXPECT_EQ(d->format, c.kind) << c.format;
        EXPECT_EQ(d->width, 64);
        // Pixels are stored row by row, so row 10, column 32 is at 10 * 64 + 32. Rows 10 and 40
        // lie well away from the colour change at row 24, where JPEG would smear the two colours.
        const auto top = d->argb[10 * 64 + 32], bottom = d->argb[40 * 64 + 32];
        // A lower bound is used because JPEG is lossy and does not give back exactly 255.
        EXPECT_GT((top >> 16) & 0xFF, 200u) << c.format;
        EXPECT_GT(bottom & 0xFF, 200u) << c.format;
        // GIF has no field for a resolution in dots per inch, so there is nothing to read back.
        if (std::string(c.kind) != "gif") {
            auto dpi = draw::meta::ReadResolution(Bytes(o.out_FileName));
            ASSERT_TRUE(dpi) << c.format;
            // Different numbers across and down reveal swapped axes. The tolerance of 1 covers
            // formats such as PNG that store whole pixels per metre: 300 dpi is 11811.02 and is
            // stored as 11811.
            EXPECT_NEAR(dpi->first, 300, 1) << c.format;
            EXPECT_NEAR(dpi->second, 150, 1) << c.format;
        }
    }
    // The quality reaches the JPEG encoder.
    ShowImageOptions lo, hi;
    lo.out_FileName = dir.file("lo.jpg");
    lo.lngQuality = 5;
    hi.out_FileName = dir.file("hi.jpg");
    hi.lngQuality = 100;
    const auto noisy = dir.file("noisy.png");
    {
        auto b = gdip::Bitmap::Create(64, 64);
        // Gradients with a fast-changing blue channel give the encoder much detail to drop, so the
        // quality shows in the file size; a flat picture would compress well at either setting.
        // The largest gradient value is 63 * 4 = 252, which fits a byte.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) b->SetPixel(x, y, gdip::MakeArgb(255, x * 4, y * 4, (x * y) & 0xFF));
        ASSERT_EQ(b->Save(noisy, "image/png"), gdip::Status::Ok);
    }
    p->ShowImage(0, noisy, lo);
    p->ShowImage(0, noisy, hi);
    // Only the ratio is tested: quality 5 must give less than half the size of quality 100, which
    // does not depend on exact encoder output.
    EXPECT_LT(fs::file_size(lo.out_FileName) * 2, fs::file_size(hi.out_FileName));
}

// Style -1 passes the picture on without placing it on a canvas. The second half checks that EXIF
// survives even when the picture is resized.
TEST_F(ShowImageTest, StyleMinusOneKeepsThePictureAndItsExif) {
    const auto src = WritePng(dir.file("src.png"), 30, 20, kRed, kBlue, 10);
    ShowImageOptions o;
    o.out_FileName = dir.file("same.png");
    o.out_Format = "png";
    EXPECT_EQ(p->ShowImage(-1, src, o), nullptr);
    auto a = codec::Decode(Bytes(src));
    auto b = codec::Decode(Bytes(o.out_FileName));
    ASSERT_TRUE(a && b);
    // PNG is lossless, so every pixel can be compared exactly, alpha included.
    EXPECT_EQ(a->argb, b->argb);

    // A JPEG with an EXIF segment keeps it when asked to.
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(gdip::Bitmap::FromFile(src)->SaveToBytes("image/jpeg", {}, jpeg), gdip::Status::Ok);
    // The length field 0x0010 is 16 and counts itself and all that follows, but not the two marker
    // bytes, so the array has 18 bytes. A longer or shorter payload needs a new length.
    const std::vector<std::uint8_t> exif = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0,
                                            'M',  'M',  0,    42,   0,   0,   0,   8};
    ASSERT_TRUE(draw::meta::InsertExifSegment(jpeg, exif));
    const auto withExif = dir.file("exif.jpg");
    ASSERT_TRUE(codec::WriteFile(withExif, jpeg));
    ShowImageOptions keep;
    keep.out_FileName = dir.file("kept.jpg");
    keep.out_KeepExif = true;
    // Halving the size forces the picture to be encoded again, so the segment can only be in the
    // output if it was carried over on purpose.
    keep.out_Width = 15;
    keep.out_Height = 10;
    p->ShowImage(1, withExif, keep);
    EXPECT_EQ(draw::meta::ExtractExifSegment(Bytes(keep.out_FileName)), exif);
    // The second run gets its own file name, so the segment kept by the first run cannot be read
    // by mistake.
    keep.out_FileName = dir.file("dropped.jpg");
    keep.out_KeepExif = false;
    p->ShowImage(1, withExif, keep);
    EXPECT_TRUE(draw::meta::ExtractExifSegment(Bytes(keep.out_FileName)).empty());
}

// The PNG is first turned into a GIF, because the transparent format works on an indexed picture.
// The same GIF is then saved once as it is, with style -1, and once placed on a canvas, with style
// 0.
TEST_F(ShowImageTest, TransparentWhiteGifOnlyWhereThePictureIsIndexed) {
    const auto png = WritePng(dir.file("rw.png"), 20, 20, kRed, kWhite, 10);
    ShowImageOptions toGif;
    toGif.out_FileName = dir.file("rw.gif");
    toGif.out_Format = "gif";
    p->ShowImage(-1, png, toGif);
    ShowImageOptions t;
    t.out_FileName = dir.file("clear.gif");
    t.out_Format = "gif_t";
    p->ShowImage(-1, toGif.out_FileName, t);
    auto clear = gdip::Bitmap::FromFile(t.out_FileName);
    ASSERT_TRUE(clear);
    // Column 5, row 15 lies in the lower, white half and row 5 in the upper, red half, so the two
    // checks show that only one colour became transparent.
    EXPECT_EQ(gdip::ArgbAlpha(clear->GetPixel(5, 15)), 0);    // white is transparent
    EXPECT_EQ(gdip::ArgbAlpha(clear->GetPixel(5, 5)), 255);   // red stays
    // Placed on a canvas the picture is no longer indexed: white stays.
    t.out_FileName = dir.file("placed.gif");
    p->ShowImage(0, toGif.out_FileName, t);
    auto placed = gdip::Bitmap::FromFile(t.out_FileName);
    ASSERT_TRUE(placed);
    EXPECT_EQ(gdip::ArgbAlpha(placed->GetPixel(5, 15)), 255);
}

// For bad input the promise is a null result and no output file, not even an empty one.
TEST_F(ShowImageTest, BadInputGivesNothingAndNoFile) {
    const auto good = WritePng(dir.file("good.png"), 20, 20, kRed, kRed);
    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before ShowImage reads the file.
        std::ofstream(dir.file("text.png")) << "not a picture at all";
        auto bytes = Bytes(good);
        // A third of a real PNG starts like a valid file and ends too early, so it gets further
        // into the decoder than plain text does.
        bytes.resize(bytes.size() / 3);
        codec::WriteFile(dir.file("cut.png"), bytes);
        // Opening the stream for writing is enough to create a file of 0 bytes.
        std::ofstream(dir.file("empty.png"));
    }
    for (const char* name : {"text.png", "cut.png", "empty.png", "missing.png"}) {
        EXPECT_EQ(p->ShowImage(0, dir.file(name)), nullptr) << name;
        ShowImageOptions o;
        o.out_FileName = dir.file(std::string(name) + ".out.png");
        o.out_Format = "png";
        // Style -1 and style 6 take the kept path and the placed path. Both write to the same
        // name, so the one check after them covers both.
        p->ShowImage(-1, dir.file(name), o);
        p->ShowImage(6, dir.file(name), o);
        EXPECT_FALSE(fs::exists(o.out_FileName)) << name;
    }
    // Sizes no canvas can take, and a folder that is missing.
    ShowImageOptions huge;
    // 200000 x 200000 is 4 * 10^10 pixels, more than a 32-bit count can hold, so the canvas has to
    // be refused before anything is drawn on it.
    huge.out_Width = 200000;
    huge.out_Height = 200000;
    EXPECT_EQ(p->ShowImage(6, good, huge), nullptr);
    ShowImageOptions nowhere;
    nowhere.out_FileName = dir.file("no/such/folder/x.png");
    nowhere.out_Format = "png";
    p->ShowImage(0, good, nowhere);
    EXPECT_FALSE(fs::exists(nowhere.out_FileName));
    // An animated GIF shows its first frame.
    const std::string gif = dir.file("moving.gif");
    // One second at 5 frames a second gives five frames of 40 x 30. ffmpeg chooses the GIF format
    // from the file extension, and it has to be installed for this test to pass.
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                      "testsrc=size=40x30:rate=5:duration=1", gif}),
              0);
    auto first = p->ShowImage(0, gif);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->WidthPixels(), 40);
    EXPECT_EQ(first->HeightPixels(), 30);
    // A picture object instead of the file.
    ShowImageOptions fromObject;
    // The file name in the call below is empty, so the object is the only source of the picture.
    fromObject.src_StdPicture = draw::Picture::LoadFromFile(good);
    auto copy = p->ShowImage(0, "", fromObject);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Rgb(copy, 10, 10), 0xFF0000u);
    // The count is taken after all the failed calls, so it also shows that the error paths close
    // the sessions they open.
    EXPECT_EQ(gdip::OpenSessions(), 0);
}

// These tests use the placed player of the base fixture, because they look at events, marks and
// redraw calls and not only at a returned picture.
class ShownPicture : public PlayerFixture {
protected:
    TempDir dir;
};

TEST_F(ShownPicture, SettingThePictureResetsAndReports) {
    auto p = Place();
    const auto file = WritePng(dir.file("sunset.png"), 64, 32, kRed, kRed);
    std::vector<std::string> changed;
    int zooms = 0;
    // The handler gets the path by reference and could replace it; this one only records it in the
    // fixture's event list, next to the opened and closed events.
    p->DefaultImageChanged.Connect([&](std::string& f) { events.push_back("Changed " + f); });
    p->ImageZoomChange.Connect([&] { ++zooms; });
    p->SetDefaultImageZoom(1.0f);
    // Offsets are rounded to whole pixels when set, so 10.6 is stored as 11.
    p->SetDefaultImageOffsetX(10.6f);
    EXPECT_FLOAT_EQ(p->DefaultImageOffsetX(), 11);
    p->SetDefaultImageOffsetX(10);
    p->SetDefaultImageZoom(2.0f);
    // The offset scales with the zoom: from 1 to 2, an offset of 10 becomes 20 and the same part
    // of the picture stays in view.
    EXPECT_FLOAT_EQ(p->DefaultImageOffsetX(), 20);
    p->SetDefaultImageZoom(0.1f);
    // The zoom has a lower limit of 0.2, and a smaller value is raised to it.
    EXPECT_FLOAT_EQ(p->DefaultImageZoom(), 0.2f);
    // The three zoom changes raise one event each; the two offset changes between them raise none.
    EXPECT_EQ(zooms, 3);

    // Events, redraw calls and marks are emptied so that the checks below see only what
    // SetDefaultImage does.
    events.clear();
    p->ClearPaintRecord();
    p->ClearMarks();
    p->SetDefaultImage(file);
    // The change event comes first, as it may still alter the path, and the opened event reports
    // the outcome.
    EXPECT_EQ(events, (std::vector<std::string>{"Changed " + file, "Opened"}));
    EXPECT_FLOAT_EQ(p->DefaultImageZoom(), 0.95f);
    EXPECT_FLOAT_EQ(p->DefaultImageOffsetX(), 0);
    EXPECT_EQ(zooms, 3);  // the reset raises nothing
    EXPECT_EQ(p->Marks(), (std::vector<std::string>{"DefaultImage", "mDefaultImageZoom", "mDefaultImageOffsetX",
                                                    "mDefaultImageOffsetY"}));
    // Four properties are marked, yet the player redraws once.
    ASSERT_EQ(p->RedrawCalls().size(), 1u);
    EXPECT_EQ(p->RedrawCalls()[0].transition, 0);
    EXPECT_EQ(p->DefaultImageFileInfo(), "sunset.png ( " + modMain::FormatFileSize(file) + ", 64x32 )");

    // Cleared with a transition chosen: the plain cross-fade, then Closed.
    p->SetImageTransEffects(3);
    events.clear();
    p->ClearPaintRecord();
    p->SetDefaultImage("");
    EXPECT_EQ(events, (std::vector<std::string>{"Changed ", "Closed"}));
    // The chosen effect 3 is not used for clearing; the redraw carries transition 1.
    EXPECT_EQ(p->RedrawCalls().back().transition, 1);
    // A missing file is Closed too, and has no text.
    events.clear();
    p->SetDefaultImage(dir.file("missing.png"));
    EXPECT_EQ(events.back(), "Closed");
    EXPECT_EQ(p->DefaultImageFileInfo(), "");

    // A handler that changes the path changes what is stored and decides the event.
    auto h = p->DefaultImageChanged.Connect([&](std::string& f) { f = file; });
    events.clear();
    p->SetDefaultImage(dir.file("other.png"));
    EXPECT_EQ(p->DefaultImage(), file);
    EXPECT_EQ(events.back(), "Opened");
    // If it stayed connected, the empty path set below would be replaced by the file again and the
    // picture would not be cleared.
    p->DefaultImageChanged.Disconnect(h);

    // A picture object: "StdPicture" and Opened; cleared: "" and Closed.
    events.clear();
    p->SetDefaultImage("");
    // The events of the clearing step are dropped, so the next check sees only those of the
    // picture object.
    events.clear();
    p->SetDefaultStdPicture(draw::Picture::LoadFromFile(file));
    EXPECT_EQ(events, (std::vector<std::string>{"Changed StdPicture", "Opened"}));
    events.clear();
    p->SetDefaultStdPicture(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Changed ", "Closed"}));
}

}  // namespace
