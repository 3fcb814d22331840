// A picture drawn on a DIB is written as the GDI+ bitmap made from it would
// write it: the JPEG taken straight from the rows has the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/pictures/picture_files.h"
#include "platform/files/whole_file.h"
#include "tests/support/test_media.h"

namespace vyx::engine::pictures {
namespace {

namespace draw = platform::draw;
namespace gdip = platform::draw::gdip;

// Noise, flat stretches and a fourth byte that is anything.
draw::DibPtr Pattern(int w, int h, bool alpha = false) {
    auto dib = draw::Dib::Create(w, h, alpha);
    unsigned seed = 7;
    for (int y = 0; y < dib->Height(); ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const std::uint32_t v = (x + y) % 5 < 2 ? 0x3060A0u : (seed >> 4) & 0xFFFFFFu;
            dib->SetPixelAt(x, y, alpha ? (v & 0x7F7F7Fu) | 0x80000000u : v | (seed & 0xFF000000u));
        }
    dib->MarkDirty();
    return dib;
}

std::string Written(const std::string& path) { return platform::files::ReadFileBytes(path).value_or(""); }

TEST(SaveDibPicture, SameBytesAsTheBitmapOfTheDib) {
    testing::TempDir dir;
    const struct {
        int w, h;  // a positive height is a bottom-up DIB
        bool alpha;
        const char* format;
        int quality;
    } cases[] = {{37, -21, false, "jpg", 85}, {64, 33, false, "jpeg", 10}, {1, -1, false, "jpg", 100},
                 {48, -16, true, "jpg", 85},  {30, -20, false, "png", 85}, {19, -7, false, "bmp", 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " " << c.format << " q" << c.quality);
        const auto dib = Pattern(c.w, c.h, c.alpha);
        const EncoderChoice enc = ScreenshotEncoder(c.format, c.quality);
        const std::string mine = dir.file("mine" + std::to_string(n)), theirs = dir.file("theirs" + std::to_string(n));
        ++n;
        ASSERT_TRUE(SaveDibPicture(*dib, mine, enc));
        auto bitmap = gdip::Bitmap::FromDib(*dib);
        ASSERT_TRUE(bitmap);
        ASSERT_TRUE(SavePicture(*bitmap, theirs, enc.mime, enc.params));
        const std::string bytes = Written(mine);
        EXPECT_GT(bytes.size(), 20u);
        EXPECT_EQ(bytes, Written(theirs));
    }
}

// Rows of a width whose pixels do not fill four-byte groups are padded with
// zeros, not with whatever the encoder's buffer held.
TEST(SaveDibPicture, BmpRowPaddingIsZero) {
    testing::TempDir dir;
    for (int w : {1, 2, 19}) {
        const auto dib = Pattern(w, -5);
        const std::string path = dir.file("pad" + std::to_string(w) + ".bmp");
        ASSERT_TRUE(SaveDibPicture(*dib, path, ScreenshotEncoder("bmp", 0)));
        const std::string b = Written(path);
        ASSERT_GT(b.size(), 54u);
        auto le32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
        };
        const std::size_t offset = le32(10), bits = static_cast<unsigned char>(b[28]);
        ASSERT_EQ(bits, 24u) << w;
        const std::size_t used = static_cast<std::size_t>(w) * 3, stride = (used + 3) & ~std::size_t{3};
        ASSERT_GE(b.size(), offset + 5 * stride) << w;
        for (std::size_t r = 0; r < 5; ++r)
            for (std::size_t i = used; i < stride; ++i)
                EXPECT_EQ(b[offset + r * stride + i], '\0') << "width " << w << " row " << r << " byte " << i;
    }
}

TEST(SaveDibPicture, FailuresLeaveTheTargetAlone) {
    testing::TempDir dir;
    const auto dib = Pattern(8, -8);
    const std::string target = dir.file("kept.jpg");
    ASSERT_TRUE(platform::files::WriteFileAtomically(target, "old", 0644));
    // A quality the encoder refuses, and a folder for a name.
    for (int quality : {-1, 101}) EXPECT_FALSE(SaveDibPicture(*dib, target, ScreenshotEncoder("jpg", quality)));
    EXPECT_EQ(Written(target), "old");
    EXPECT_FALSE(SaveDibPicture(*dib, dir.path() + "/", ScreenshotEncoder("jpg", 85)));
    EXPECT_FALSE(SaveDibPicture(*dib, dir.file("no/such/folder.jpg"), ScreenshotEncoder("jpg", 85)));
}

}  // namespace
}  // namespace vyx::engine::pictures
