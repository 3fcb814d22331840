// Picture conversion: every output format read back with its properties,
// the size rules on real pictures, names, and the events of each way out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/draw/draw_switches.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/gif_codec.h"
#include "platform/draw/gdip/image_codec.h"
#include "platform/draw/gdip/picture_metadata.h"
#include "tests/pictures/picture_test_support.h"

using namespace vyx::engine;
using namespace vyx::testing::pictures;
using vyx::testing::TempDir;
namespace gdip = vyx::platform::draw::gdip;
namespace codec = vyx::platform::draw::codec;
namespace meta = vyx::platform::draw::meta;

namespace {

// A 200x100 picture: left half red, right half white, one blue pixel.
void MakePicture(const std::string& path, const char* mime, float dpi = 72) {
    // The ASSERT checks here end only this helper, not its caller: SetUp goes on to build the
    // engine even when the picture could not be written.
    auto b = gdip::Bitmap::Create(200, 100, gdip::pixel_format::Rgb32);
    ASSERT_TRUE(b);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) b->SetPixel(x, y, x < 100 ? 0xFFFF0000u : 0xFFFFFFFFu);
    // The blue pixel lies on row 50 in the white half. The tests that sample that row at columns
    // 20 and 180 miss it, so it can't upset their red and white checks.
    b->SetPixel(150, 50, 0xFF0000FFu);
    // QualityAndResolution relies on the default of 72: it is the value expected back when a
    // conversion keeps the source's resolution.
    b->SetResolution(dpi, dpi);
    ASSERT_EQ(b->Save(path, mime), gdip::Status::Ok);
}

// Gives each test its own folder, source picture, engine and event log. Members are destroyed in
// reverse order, so the log goes before the engine it was attached to, and the folder goes last.
class ConvertImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrivateConfigHome(dir);
        png = dir.file("source.png");
        MakePicture(png, "image/png");
        engine = std::make_unique<FFmpegX>();
        log = std::make_unique<EventLog>(*engine);
    }
    // The switches are set through free functions and outlive the fixture. TearDown also runs
    // after a failed ASSERT, so a test that turned GDI+ off can't affect the next one.
    void TearDown() override { vyx::platform::draw::ResetDrawSwitches(); }

    // Decode gets the bytes and not the path, so the format it reports comes from the data. The
    // tests that write one format under another's extension depend on this.
    std::optional<codec::Decoded> Read(const std::string& path) { return codec::Decode(ReadBytes(path)); }

    TempDir dir;
    std::string png;
    std::unique_ptr<FFmpegX> engine;
    std::unique_ptr<EventLog> log;
};

TEST_F(ConvertImageTest, EveryFormatReadBack) {
    // The last two rows pin the fallback: "GIF" in capitals and the unknown "webp" both give a
    // BMP, so format names are matched by case. Of the depth values only 32 matters; it is passed
    // on and selects the TIFF sample count, while the 8 of the GIF rows is not checked.
    struct Case {
        const char* format;
        const char* file;
        const char* kind;
        int depth;
    } cases[] = {{"jpg", "o.jpg", "jpeg", 24}, {"jpeg", "o2.jpg", "jpeg", 24}, {"png", "o.png", "png", 24},
                 {"gif", "o.gif", "gif", 8},   {"gif_t", "o_t.gif", "gif", 8},  {"tif", "o.tif", "tiff", 24},
                 {"tiff", "o32.tif", "tiff", 32}, {"bmp", "o.bmp", "bmp", 24}, {"GIF", "caps.bmp", "bmp", 24},
                 {"webp", "other.bmp", "bmp", 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = dir.file(c.file);
        ASSERT_TRUE(engine->ConvertImage(png, out, c.format, "", 85, c.depth == 32 ? 32 : 24, 6, 0, 0, true, false));
        auto pic = Read(out);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->format, c.kind);
        EXPECT_EQ(pic->width, 200);
        EXPECT_EQ(pic->height, 100);
        if (std::string(c.kind) == "tiff") {
            EXPECT_EQ(TiffSamplesPerPixel(ReadBytes(out)), c.depth == 32 ? 4 : 3);
        } else if (std::string(c.kind) != "gif") {  // GIF comes back with alpha from the reader
            EXPECT_FALSE(pic->hasAlpha);
        }
        // Pixels are stored row by row, so 50 * 200 + 20 is column 20 of row 50, in the red half,
        // and + 180 is in the white half. The limits are loose because JPEG does not keep exact
        // colours.
        const std::uint32_t left = pic->argb[50 * 200 + 20], right = pic->argb[50 * 200 + 180];
        EXPECT_GT((left >> 16) & 0xFF, 200u);
        EXPECT_LT((left >> 8) & 0xFF, 60u);
        EXPECT_GT(right & 0xFF, 200u);
    }
    const auto bmp = ReadBytes(dir.file("o.bmp"));
    EXPECT_EQ(Le16(bmp, 28), 24);  // bits per pixel
    const auto pngBytes = ReadBytes(dir.file("o.png"));
    // The PNG signature takes 8 bytes, the header chunk's length and type 8 more, and width and
    // height another 8, which puts the bit depth at offset 24 and the colour type right after it.
    EXPECT_EQ(pngBytes[24], 8);  // bit depth
    EXPECT_EQ(pngBytes[25], 2);  // RGB, no alpha
    EXPECT_EQ(JpegFirstQuantValue(ReadBytes(dir.file("o.jpg"))), 5);  // quality 85
    // One event for each row of the table above, so a new row changes this number.
    EXPECT_EQ(log->Count("Complete:"), 10);
}

TEST_F(ConvertImageTest, QualityAndResolution) {
    for (int q : {100, 50, 85}) {
        // Each quality gets its own name because a conversion does not overwrite by default; with
        // one shared name the later results would land in numbered files and the first would be
        // read three times.
        const std::string out = dir.file("q" + std::to_string(q) + ".jpg");
        ASSERT_TRUE(engine->ConvertImage(png, out, "jpg", "", q));
        // The usual JPEG scaling of the standard table's first entry, 16: quality 50 leaves it at
        // 16, quality 85 scales by 200 - 2 * 85 = 30 percent to 4.8, rounded to 5, and quality 100
        // would give 0, which is raised to 1.
        EXPECT_EQ(JpegFirstQuantValue(ReadBytes(out)), q == 100 ? 1 : q == 50 ? 16 : 5);
    }
    for (const char* f : {"jpg", "png", "tif", "bmp"}) {
        SCOPED_TRACE(f);
        const std::string out = dir.file(std::string("dpi.") + f);
        ASSERT_TRUE(engine->ConvertImage(png, out, f, "", 85, 24, 6, 300, 150, true, true));
        auto dpi = meta::ReadResolution(ReadBytes(out));
        ASSERT_TRUE(dpi);
        // The tolerance covers formats that store whole pixels per metre: 150 dpi is 5905.5 per
        // metre, and 5906 reads back as about 150.01.
        EXPECT_NEAR(dpi->first, 300, 1);
        EXPECT_NEAR(dpi->second, 150, 1);
        // One of the two at 0 keeps the source's resolution.
        const std::string kept = dir.file(std::string("kept.") + f);
        ASSERT_TRUE(engine->ConvertImage(png, kept, f, "", 85, 24, 6, 300, 0, true, true));
        auto k = meta::ReadResolution(ReadBytes(kept));
        ASSERT_TRUE(k);
        EXPECT_NEAR(k->first, 72, 1);
    }
}

TEST_F(ConvertImageTest, SizeRulesOnRealPictures) {
    // The source is 200x100. "100max" limits the longer side, a 0 is worked out from the other
    // side (80 * 100 / 200 = 40), and two sides are taken as given. Text that is no size, the tiny
    // "2x2" and a maximum above the source all leave the picture at 200x100.
    struct Case {
        const char* size;
        int w, h;
    } cases[] = {{"100max", 100, 50}, {"50%", 100, 50}, {"80x0", 80, 40}, {"0x20", 40, 20},
                 {"64x64", 64, 64},   {"big", 200, 100}, {"2x2", 200, 100}, {"400max", 200, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string out = dir.file(std::string("s_") + c.size + ".png");
        ASSERT_TRUE(engine->ConvertImage(png, out, "png", c.size));
        auto pic = Read(out);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->width, c.w);
        EXPECT_EQ(pic->height, c.h);
    }
    // 64x64 covers the canvas, centred: red on the left, white on the right, no white border.
    auto sq = Read(dir.file("s_64x64.png"));
    ASSERT_TRUE(sq);
    // Covering 64x64 scales the source to 128x64 and cuts 32 columns from each side. Column 0 then
    // shows source column 50, still red, and column 63 about column 149, still white.
    EXPECT_GT((sq->argb[32 * 64 + 0] >> 16) & 0xFF, 200u);
    EXPECT_LT(sq->argb[32 * 64 + 0] & 0xFF, 60u);
    EXPECT_GT(sq->argb[32 * 64 + 63] & 0xFF, 200u);
}

TEST_F(ConvertImageTest, TransparentWhiteGif) {
    const std::string gif = dir.file("palette.gif");
    ASSERT_TRUE(engine->ConvertImage(png, gif, "gif"));
    const std::string t = dir.file("clear.gif");
    ASSERT_TRUE(engine->ConvertImage(gif, t, "gif_t"));
    auto plain = vyx::platform::draw::gif::ReadPalette(ReadBytes(gif));
    auto clear = vyx::platform::draw::gif::ReadPalette(ReadBytes(t));
    ASSERT_TRUE(plain && clear);
    // Counts palette entries whose alpha byte is 0. The plain GIF must have none and the "gif_t"
    // one exactly one, so no second colour is lost along with white.
    auto transparent = [](const std::vector<std::uint32_t>& p) {
        int n = 0;
        for (auto e : p) n += (e >> 24) == 0;
        return n;
    };
    EXPECT_EQ(transparent(*plain), 0);
    EXPECT_EQ(transparent(*clear), 1);
    auto pic = Read(t);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->argb[50 * 200 + 180] >> 24, 0u);    // white is gone
    EXPECT_EQ(pic->argb[50 * 200 + 20] >> 24, 255u);   // red stays
}

TEST_F(ConvertImageTest, NamesSuffixAndOverwrite) {
    auto& s = FFmpegXTestAccess::Settings(*engine);
    const std::string existing = dir.file("photo.png");
    std::ofstream(existing) << "keep";
    s.FileNameSuffix = "png";
    // The suffix turns photo.jpg into photo.png, which is taken, so the number is added to that
    // name: photo(1).png. Checking for a free name before the suffix was applied would have
    // replaced the existing file.
    ASSERT_TRUE(engine->ConvertImage(png, dir.file("photo.jpg"), "jpg"));
    // The suffix came first, so the existing file under it is kept.
    EXPECT_EQ(ReadBytes(existing).size(), 4u);
    EXPECT_EQ(engine->LastImageOutput(), dir.file("photo(1).png"));
    auto pic = Read(engine->LastImageOutput());
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->format, "jpeg");  // the data follow the format, not the name
    EXPECT_EQ(log->Count("Complete:" + dir.file("photo(1).png")), 1);
    s.FileNameSuffix.clear();

    // The final true allows overwriting, so this time photo.png itself is replaced and no number
    // is added.
    ASSERT_TRUE(engine->ConvertImage(png, existing, "bmp", "", 85, 24, 6, 0, 0, true, true));
    EXPECT_EQ(Read(existing)->format, "bmp");
    // A missing folder is made.
    ASSERT_TRUE(engine->ConvertImage(png, dir.file("new/deeper/x.png"), "png"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("new/deeper/x.png")));
}

TEST_F(ConvertImageTest, EventsOfEachWayOut) {
    ::mkdir(dir.file("locked").c_str(), 0555);
    // Root may write to a folder of mode 0555, so the case that expects a failure there has to be
    // left out when access reports it writable.
    const bool rootCanWrite = ::access(dir.file("locked").c_str(), W_OK) == 0;
    {
        // The file begins with a valid PNG signature, so it looks like a PNG until it is decoded.
        // The block closes the stream, which puts the bytes on disk before the conversion reads
        // them.
        std::ofstream bad(dir.file("broken.png"), std::ios::binary);
        bad << "\x89PNG\r\n\x1a\n garbage";
    }
    // The events are the complete list in order, so an extra event fails too. A missing input is
    // refused before "Starting" and gives none. The result also says whether the output file must
    // exist afterwards.
    struct Case {
        const char* name;
        std::string in, out, size;
        bool gdipOff;
        std::vector<std::string> events;
        bool result;
    } cases[] = {
        {"success", png, dir.file("ok.png"), "", false,
         {"Starting:" + png, "Processing:" + png, "Complete:" + dir.file("ok.png")}, true},
        {"missing input", dir.file("none.png"), dir.file("n.png"), "", false, {}, false},
        {"no GDI+", png, dir.file("g.png"), "", true,
         {"Starting:" + png, "Processing:" + png, "Error:无法启动 GDIPLUS"}, false},
        {"unreadable picture", dir.file("broken.png"), dir.file("b.png"), "", false,
         {"Starting:" + dir.file("broken.png"), "Processing:" + dir.file("broken.png"), "Error:无法正确创建文件"}, false},
        {"absurd size", png, dir.file("huge.png"), "70000x70000", false,
         {"Starting:" + png, "Processing:" + png, "Error:无法正确创建文件"}, false},
        {"folder not writable", png, dir.file("locked/x.png"), "", false,
         {"Starting:" + png, "Processing:" + png, "Error:无法正确创建文件"}, false},
    };
    for (const auto& c : cases) {
        if (rootCanWrite && std::string(c.name) == "folder not writable") continue;
        SCOPED_TRACE(c.name);
        log->lines.clear();
        vyx::platform::draw::SetGdiPlusUnavailable(c.gdipOff);
        EXPECT_EQ(engine->ConvertImage(c.in, c.out, "png", c.size), c.result);
        vyx::platform::draw::SetGdiPlusUnavailable(false);
        EXPECT_EQ(log->lines, c.events);
        EXPECT_FALSE(engine->Processing());
        EXPECT_EQ(std::filesystem::exists(c.out), c.result);
        // Checked after failures as well as success, so an early return that leaves a GDI+ session
        // open is caught in the case that caused it.
        EXPECT_EQ(gdip::OpenSessions(), 0);
    }
    ::chmod(dir.file("locked").c_str(), 0755);
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".vyxpic"), std::string::npos);
    // No Complete when the caller reports it itself.
    log->lines.clear();
    EXPECT_TRUE(engine->ConvertImage(png, dir.file("quiet.png"), "png", "", 85, 24, 6, 0, 0, false));
    EXPECT_EQ(log->Count("Complete:"), 0);
}

}  // namespace
