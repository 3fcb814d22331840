/*
 * Exercises the picture codecs from the outside: bitmaps are built in memory, encoded to bytes or
 * files, loaded again and compared by pixel, size, resolution, palette or Exif data. Quadrants
 * supplies the usual source, whose flat areas survive lossy and palette formats, while noise and
 * gradients serve where compression or colour reduction has to work hard. The fixture gives each
 * test a directory of its own. The last tests feed damaged or oversized input and unusable
 * targets, and expect a null picture or an error status.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/image_codec.h"
#include "platform/draw/gdip/picture_metadata.h"
#include "platform/draw/picture.h"
#include "draw_test_util.h"

namespace vyx::platform::draw::gdip {
namespace {

// GoogleTest builds a new fixture object for each test and runs TearDown even when an ASSERT ends
// the body early, so the directory is removed in that case too.
class PictureFilesTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::TempDir(); }
    // The single quotes keep a path with spaces together as one shell argument.
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string dir_;
};

// Four flat quadrants of 16 x 16 pixels.
std::unique_ptr<Bitmap> Quadrants(int format = pixel_format::Rgb24) {
    auto b = Bitmap::Create(32, 32, format);
    const Argb colors[4] = {MakeArgb(255, 200, 30, 30), MakeArgb(255, 30, 200, 30), MakeArgb(255, 30, 30, 200),
                            MakeArgb(255, 255, 255, 255)};
    // Integer division picks the quadrant: pixel (20, 4) gives 0 * 2 + 1 = 1, green, and pixel
    // (20, 20) gives 1 * 2 + 1 = 3, white.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) b->SetPixel(x, y, colors[(y / 16) * 2 + x / 16]);
    return b;
}

// Largest difference among red, green and blue. Alpha is left out, so the transparency tests
// compare ArgbAlpha separately.
int MaxChannelError(Argb a, Argb b) {
    return std::max({std::abs(ArgbRed(a) - ArgbRed(b)), std::abs(ArgbGreen(a) - ArgbGreen(b)), std::abs(ArgbBlue(a) - ArgbBlue(b))});
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::vector<std::uint8_t> b;
    codec::ReadFile(path, b);
    return b;
}

TEST_F(PictureFilesTest, EncoderList) {
    // A set makes the comparison independent of the order in which the encoders are listed.
    std::set<std::string> mimes;
    for (const auto& e : GetImageEncoders()) mimes.insert(e.mimeType);
    EXPECT_EQ(mimes, (std::set<std::string>{"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"}));
    EXPECT_FALSE(HasEncoder("image/webp"));
}

TEST_F(PictureFilesTest, SaveAndReloadEveryFormat) {
    auto src = Quadrants();
    struct Case {
        const char* mime;
        const char* file;
        // Largest channel error accepted. The lossless formats must match exactly, and so must
        // GIF, since four colours fit its palette; JPEG is lossy and gets some room.
        int tolerance;
    } cases[] = {{"image/png", "a.png", 0}, {"image/bmp", "a.bmp", 0}, {"image/tiff", "a.tif", 0},
                 {"image/gif", "a.gif", 0}, {"image/jpeg", "a.jpg", 12}};
    for (const Case& c : cases) {
        EncoderParameters params;
        if (std::string(c.mime) == "image/jpeg") params.quality = 90;
        ASSERT_EQ(src->Save(Path(c.file), c.mime, params), Status::Ok) << c.mime;
        // Starts as an error, so the Ok expected below shows that FromFile really wrote the
        // status.
        Status st = Status::GenericError;
        auto back = Bitmap::FromFile(Path(c.file), &st);
        ASSERT_NE(back, nullptr) << c.mime;
        EXPECT_EQ(st, Status::Ok);
        EXPECT_EQ(back->Width(), 32);
        EXPECT_EQ(back->Height(), 32);
        // The four samples fall one in each quadrant. The quadrant edge at 16 lies on JPEG's 8 x 8
        // block grid, so no block mixes two colours.
        for (int y : {4, 20})
            for (int x : {4, 20}) EXPECT_LE(MaxChannelError(back->GetPixel(x, y), src->GetPixel(x, y)), c.tolerance) << c.mime;
    }
}

TEST_F(PictureFilesTest, JpegQualityChangesTheSize) {
    auto noisy = Bitmap::Create(64, 64, pixel_format::Rgb24);
    unsigned seed = 7;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A fixed seed and wrapping unsigned arithmetic give the same noise on each run. Red
            // and green come from the upper bits, as the low bits of such a generator repeat
            // quickly.
            seed = seed * 1103515245u + 12345u;
            noisy->SetPixel(x, y, MakeArgb(255, seed >> 24, (seed >> 16) & 0xFF, (x * 4) & 0xFF));
        }
    std::vector<std::uint8_t> low, high;
    EncoderParameters p;
    p.quality = 10;
    ASSERT_EQ(noisy->SaveToBytes("image/jpeg", p, low), Status::Ok);
    p.quality = 95;
    ASSERT_EQ(noisy->SaveToBytes("image/jpeg", p, high), Status::Ok);
    EXPECT_LT(low.size() * 2, high.size());
    // One past the top of the 0 to 100 quality scale is refused, not clamped.
    p.quality = 101;
    EXPECT_EQ(noisy->SaveToBytes("image/jpeg", p, high), Status::InvalidParameter);
}

TEST_F(PictureFilesTest, ResolutionIsWrittenAndRead) {
    auto src = Quadrants();
    ASSERT_EQ(src->SetResolution(300, 150), Status::Ok);
    // The refused call must leave the 300 x 150 set before it untouched, because the loop below
    // expects those values.
    EXPECT_EQ(src->SetResolution(0, 150), Status::InvalidParameter);
    for (const char* mime : {"image/jpeg", "image/png", "image/tiff", "image/bmp"}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(src->SaveToBytes(mime, {}, bytes), Status::Ok) << mime;
        const auto dpi = meta::ReadResolution(bytes);
        ASSERT_TRUE(dpi.has_value()) << mime;
        // The margin allows for file units: PNG and BMP store whole pixels per metre, so 300 dpi
        // becomes 11811 and reads back as 299.9994.
        EXPECT_NEAR(dpi->first, 300, 0.5) << mime;
        EXPECT_NEAR(dpi->second, 150, 0.5) << mime;
        auto back = Bitmap::FromBytes(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->HorizontalResolution(), 300, 0.5) << mime;
        EXPECT_NEAR(back->VerticalResolution(), 150, 0.5) << mime;
    }
    // GIF has no field for a resolution in dpi, so the loaded bitmap falls back to 96.
    std::vector<std::uint8_t> gif;
    ASSERT_EQ(src->SaveToBytes("image/gif", {}, gif), Status::Ok);
    EXPECT_FLOAT_EQ(Bitmap::FromBytes(gif)->HorizontalResolution(), 96.0f);
}

TEST_F(PictureFilesTest, AlphaAndTiffDepthAndCompression) {
    auto src = Quadrants(pixel_format::Argb32);
    // One fully transparent pixel is enough to tell whether a format kept the alpha channel.
    src->SetPixel(0, 0, MakeArgb(0, 0, 0, 0));
    std::vector<std::uint8_t> png, tiff32, tiff24;
    ASSERT_EQ(src->SaveToBytes("image/png", {}, png), Status::Ok);
    EXPECT_EQ(ArgbAlpha(Bitmap::FromBytes(png)->GetPixel(0, 0)), 0);
    EXPECT_EQ(Bitmap::FromBytes(png)->PixelFormat(), pixel_format::Argb32);
    EncoderParameters p;
    p.colorDepth = 32;
    ASSERT_EQ(src->SaveToBytes("image/tiff", p, tiff32), Status::Ok);
    EXPECT_EQ(ArgbAlpha(Bitmap::FromBytes(tiff32)->GetPixel(0, 0)), 0);
    // At 24 bits there is no room for alpha, so the transparent pixel comes back opaque.
    p.colorDepth = 24;
    ASSERT_EQ(src->SaveToBytes("image/tiff", p, tiff24), Status::Ok);
    EXPECT_EQ(ArgbAlpha(Bitmap::FromBytes(tiff24)->GetPixel(0, 0)), 255);
    // p still holds a colour depth of 24, so these two files differ only in compression and their
    // sizes can be compared. Flat quadrants give LZW long runs to shorten.
    std::vector<std::uint8_t> none, lzw;
    p.compression = tiff_compression::None;
    ASSERT_EQ(src->SaveToBytes("image/tiff", p, none), Status::Ok);
    p.compression = tiff_compression::Lzw;
    ASSERT_EQ(src->SaveToBytes("image/tiff", p, lzw), Status::Ok);
    EXPECT_LT(lzw.size(), none.size());
    EXPECT_EQ(Bitmap::FromBytes(none)->GetPixel(20, 20), src->GetPixel(20, 20));
}

TEST_F(PictureFilesTest, GifQuantisesManyColours) {
    auto src = Bitmap::Create(64, 64, pixel_format::Rgb24);
    // Red and green encode x and y, so all 4096 pixels have different colours, far more than the
    // 256 a GIF palette holds. The largest channel value is 63 * 4 = 252, so nothing overflows a
    // byte.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) src->SetPixel(x, y, MakeArgb(255, x * 4, y * 4, (x + y) * 2));
    std::vector<std::uint8_t> gif;
    ASSERT_EQ(src->SaveToBytes("image/gif", {}, gif), Status::Ok);
    auto back = Bitmap::FromBytes(gif);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PixelFormat(), pixel_format::Indexed8);
    EXPECT_LE(back->GetPalette().entries.size(), 256u);
    std::set<Argb> distinct;
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            distinct.insert(back->GetPixel(x, y));
            worst = std::max(worst, MaxChannelError(back->GetPixel(x, y), src->GetPixel(x, y)));
        }
    EXPECT_LE(distinct.size(), 256u);
    // The lower bound catches a quantiser that stays within the palette limit by merging nearly
    // everything; the worst error below catches badly chosen entries.
    EXPECT_GT(distinct.size(), 64u);
    EXPECT_LE(worst, 24);
}

TEST_F(PictureFilesTest, GifPaletteMakesWhiteTransparent) {
    // The converter's "gif_t": a copy whose palette gives opaque white alpha 0.
    std::vector<std::uint8_t> gif;
    ASSERT_EQ(Quadrants()->SaveToBytes("image/gif", {}, gif), Status::Ok);
    auto pic = Bitmap::FromBytes(gif);
    ASSERT_EQ(pic->PixelFormat(), pixel_format::Indexed8);
    Palette pal = pic->GetPalette();
    ASSERT_LE(pal.ByteSize(), 1032);
    pal.flags |= 1;
    // Only exact opaque white loses its alpha. Other entries keep their colour and are forced
    // opaque, so an entry such as 0xFFC81E1E stays as it is.
    for (Argb& e : pal.entries) e = e == 0xFFFFFFFFu ? 0x00FFFFFFu : (e | 0xFF000000u);
    auto copy = Bitmap::Create(pic->Width(), pic->Height(), pic->PixelFormat());
    ASSERT_NE(copy, nullptr);
    copy->SetPalette(pal);
    BitmapData in;
    ASSERT_EQ(pic->LockBits(0, 0, 32, 32, lock_mode::Read, pixel_format::Indexed8, in), Status::Ok);
    // Copies the description of the locked pixels, not a new picture. With UserInputBuffer the
    // write lock takes its pixels from this caller's buffer, so the palette indices of pic have
    // reached copy once UnlockBits returns.
    BitmapData out = in;
    ASSERT_EQ(copy->LockBits(0, 0, 32, 32, lock_mode::Write | lock_mode::UserInputBuffer, pixel_format::Indexed8, out),
              Status::Ok);
    ASSERT_EQ(copy->UnlockBits(out), Status::Ok);
    std::vector<std::uint8_t> transparent;
    ASSERT_EQ(copy->SaveToBytes("image/gif", {}, transparent), Status::Ok);
    auto back = Bitmap::FromBytes(transparent);
    EXPECT_EQ(ArgbAlpha(back->GetPixel(20, 20)), 0);    // the white quadrant
    EXPECT_EQ(back->GetPixel(4, 4), MakeArgb(255, 200, 30, 30));
}

TEST_F(PictureFilesTest, ExifSegmentIsCarriedOver) {
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(Quadrants()->SaveToBytes("image/jpeg", {}, jpeg), Status::Ok);
    // An APP1 segment: marker FF E1, then a big-endian length of 16 that counts itself but not the
    // marker (2 + 6 for the Exif tag + 8 for the TIFF header). The whole array is 18 bytes.
    const std::vector<std::uint8_t> exif = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0,
                                            'M', 'M', 0, 42, 0, 0, 0, 8};
    ASSERT_TRUE(meta::InsertExifSegment(jpeg, exif));
    ASSERT_TRUE(codec::WriteFile(Path("exif.jpg"), jpeg));
    auto pic = Bitmap::FromFile(Path("exif.jpg"));
    ASSERT_NE(pic, nullptr);
    // The segment is kept whole, marker and length included, so it can be compared with the
    // inserted bytes directly.
    EXPECT_EQ(pic->ExifSegment(), exif);
    ASSERT_EQ(pic->Save(Path("copy.jpg"), "image/jpeg"), Status::Ok);
    EXPECT_EQ(meta::ExtractExifSegment(Bytes(Path("copy.jpg"))), exif);
    EncoderParameters drop;
    // Carrying the Exif data over is the default, as the save above shows; it has to be switched
    // off explicitly.
    drop.keepExif = false;
    ASSERT_EQ(pic->Save(Path("plain.jpg"), "image/jpeg", drop), Status::Ok);
    EXPECT_TRUE(meta::ExtractExifSegment(Bytes(Path("plain.jpg"))).empty());
}

// The bitwise, reflected CRC-32 that PNG uses for its chunks, written out here so the header does
// not depend on the code under test.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A PNG header announcing a picture of w x h pixels, with valid checksums.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG stores its integers big-endian, hence the highest byte first.
    auto be = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be(13);
    // The chunk checksum covers the type and the data but not the length, so it starts after the
    // length: 4 + 13 = 17 bytes.
    const std::size_t start = b.size();
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    be(w);
    be(h);
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    b.insert(b.end(), {8, 2, 0, 0, 0});
    be(Crc32(b.data() + start, b.size() - start));
    return b;
}

TEST_F(PictureFilesTest, BadFilesFailCleanly) {
    std::vector<std::uint8_t> png, jpeg;
    ASSERT_EQ(Quadrants()->SaveToBytes("image/png", {}, png), Status::Ok);
    ASSERT_EQ(Quadrants()->SaveToBytes("image/jpeg", {}, jpeg), Status::Ok);
    std::vector<std::uint8_t> random(4000);
    unsigned seed = 1;
    for (auto& v : random) v = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    std::vector<std::uint8_t> badCrc = png;
    // 8 signature bytes + 4 length + 4 type + 13 data = 29, the first checksum byte. The checksum
    // ends at 33, where the header-only case below cuts the file.
    badCrc[29] ^= 0xFF;  // IHDR checksum
    const std::string text = "This is not a picture at all, just some text.";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"random", random},
        {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 33)},
        {"truncated jpeg", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 200)},
        {"bad checksum", badCrc},
        {"huge png", PngHeader(100000, 100000)},
        {"png signature", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
    };
    for (const Case& c : cases) {
        // Starts as Ok, so the check below fails if the loader returns null without reporting why.
        Status st = Status::Ok;
        EXPECT_EQ(Bitmap::FromBytes(c.bytes, &st), nullptr) << c.name;
        EXPECT_NE(st, Status::Ok) << c.name;
        EXPECT_EQ(Picture::LoadFromBytes(c.bytes), nullptr) << c.name;
        ASSERT_TRUE(codec::WriteFile(Path("bad.bin"), c.bytes));
        EXPECT_EQ(Bitmap::FromFile(Path("bad.bin")), nullptr) << c.name;
    }
    Status st = Status::Ok;
    EXPECT_EQ(Bitmap::FromFile(Path("missing.png"), &st), nullptr);
    EXPECT_EQ(st, Status::FileNotFound);
    EXPECT_EQ(Picture::LoadFromFile(Path("missing.png")), nullptr);
}

TEST_F(PictureFilesTest, SaveFailuresAreReported) {
    auto src = Quadrants();
    EXPECT_EQ(src->Save(Path("a.webp"), "image/webp"), Status::InvalidParameter);
    // Save does not create missing folders.
    EXPECT_NE(src->Save(dir_ + "/no/such/folder/a.png", "image/png"), Status::Ok);
    EXPECT_NE(src->Save(dir_, "image/png"), Status::Ok);  // a folder
}

}  // namespace
}  // namespace vyx::platform::draw::gdip
