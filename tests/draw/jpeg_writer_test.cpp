// The direct JPEG writer gives GdkPixbuf's bytes for the same pixels,
// quality and resolution, and fails cleanly on sizes no JPEG holds.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/draw/gdip/image_codec.h"
#include "platform/draw/gdip/jpeg_writer.h"

namespace vyx::platform::draw::codec {
namespace {

std::vector<std::uint8_t> PixbufJpeg(int w, int h, const std::vector<std::uint32_t>& argb, int quality, int dpi) {
    GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, w, h);
    const int stride = gdk_pixbuf_get_rowstride(pb);
    guint8* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = argb[static_cast<std::size_t>(y) * w + x];
            guint8* p = px + static_cast<std::size_t>(y) * stride + x * 3;
            p[0] = static_cast<guint8>(v >> 16);
            p[1] = static_cast<guint8>(v >> 8);
            p[2] = static_cast<guint8>(v);
        }
    std::string q = std::to_string(quality), d = std::to_string(dpi);
    char* keys[] = {const_cast<char*>("quality"), const_cast<char*>("x-dpi"), const_cast<char*>("y-dpi"), nullptr};
    char* values[] = {q.data(), d.data(), d.data(), nullptr};
    gchar* buffer = nullptr;
    gsize size = 0;
    std::vector<std::uint8_t> out;
    if (gdk_pixbuf_save_to_bufferv(pb, &buffer, &size, "jpeg", keys, values, nullptr))
        out.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    g_object_unref(pb);
    return out;
}

TEST(JpegWriter, SameBytesAsThePixbufSaver) {
    // Odd sizes (partial blocks), noise and flat areas, the fourth byte set
    // to anything, qualities from low to high.
    const struct {
        int w, h, quality, dpi;
    } cases[] = {{37, 21, 85, 96}, {64, 64, 10, 300}, {1, 1, 100, 72}, {129, 17, 50, 96}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " q" << c.quality);
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(c.w) * c.h);
        unsigned seed = 11;
        for (std::size_t i = 0; i < argb.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            argb[i] = (i % 7 < 3) ? 0xFF2040C0u : (seed & 0xFFFFFFFFu);
        }
        std::vector<std::uint8_t> mine;
        ASSERT_TRUE(WriteJpeg(c.w, c.h, argb.data(), c.quality, std::make_pair(c.dpi, c.dpi), mine));
        const std::vector<std::uint8_t> theirs = PixbufJpeg(c.w, c.h, argb, c.quality, c.dpi);
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(mine, theirs);
    }
}

TEST(JpegWriter, RefusesWhatNoJpegHolds) {
    std::vector<std::uint8_t> out{1, 2, 3};
    const std::uint32_t px[4] = {};
    EXPECT_FALSE(WriteJpeg(0, 1, px, 85, std::nullopt, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(WriteJpeg(2, 2, nullptr, 85, std::nullopt, out));
    // Wider than a JPEG may be: refused before any pixel is read.
    EXPECT_FALSE(WriteJpeg(70000, 1, px, 85, std::nullopt, out));
    EXPECT_TRUE(WriteJpeg(2, 2, px, 85, std::nullopt, out));
    EXPECT_GT(out.size(), 100u);
}

}  // namespace
}  // namespace vyx::platform::draw::codec

namespace vyx::platform::draw::codec {
namespace {

// A resolution a JPEG header cannot hold (0 is allowed, meaning "unknown";
// negative, too large or not a number) writes the picture without one
// instead of failing the save.
TEST(JpegWriter, ResolutionsOutsideTheHeaderAreLeftOut) {
    const std::vector<std::uint32_t> px(4, 0xFF808080u);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& dpi :
         std::vector<std::pair<float, float>>{{0, 0}, {-5, 96}, {96, 70000}, {1e12f, 96}, {nan, 96}, {96, inf}}) {
        SCOPED_TRACE(::testing::Message() << dpi.first << "," << dpi.second);
        EncodeOptions o;
        o.quality = 85;
        o.dpi = dpi;
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(Encode("image/jpeg", 2, 2, px, o, out));
        auto back = Decode(out);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 2);
    }
}

}  // namespace
}  // namespace vyx::platform::draw::codec
