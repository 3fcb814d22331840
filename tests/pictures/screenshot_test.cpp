// Screenshots and thumbnail sheets of real clips through the engine, with
// their events, busy state and failure paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/engine_file_services.h"
#include "platform/draw/gdip/gdip_bitmap.h"
#include "platform/draw/gdip/image_codec.h"
#include "platform/draw/picture.h"
#include "tests/pictures/colour_clip.h"
#include "tests/pictures/picture_test_support.h"

using namespace vyx::engine;
using namespace vyx::testing::pictures;
using vyx::testing::TempDir;
namespace gdip = vyx::platform::draw::gdip;
namespace codec = vyx::platform::draw::codec;

namespace {

std::optional<codec::Decoded> ReadPicture(const std::string& path) { return codec::Decode(ReadBytes(path)); }

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrivateConfigHome(dir);
        clip = dir.file("clip.mp4");
        ASSERT_TRUE(MakeColourClip(clip, {"red", "lime", "blue", "yellow"}, {"-c:v", "mpeg4", "-g", "5"}, 160, 120));
        engine = std::make_unique<FFmpegX>();
        log = std::make_unique<EventLog>(*engine);
    }
    // Busy as the job leaves it before it calls the service.
    void Busy() { FFmpegXTestAccess::SetProcessing(*engine, true); }

    TempDir dir;
    std::string clip;
    std::unique_ptr<FFmpegX> engine;
    std::unique_ptr<EventLog> log;
};

TEST_F(ScreenshotTest, OneFrameWithEventsInOrder) {
    Busy();
    std::string out = dir.file("still.png");
    ASSERT_TRUE(engine->Screenshot(out, clip, 2.5, "png", 100, 1, 1, 0, 0, 0, 0, 0, 0xFFFFFF, "", false));
    EXPECT_EQ(out, dir.file("still.png"));
    EXPECT_FALSE(engine->Processing());
    const std::vector<std::string> expected = {"Starting:", "Processing:", "CreateThumb:" + clip, "Progress:1/1",
                                               "Complete:" + out, "Progress:0/100"};
    EXPECT_EQ(log->lines, expected);
    auto pic = ReadPicture(out);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 160);
    EXPECT_EQ(pic->height, 120);
    const std::uint32_t p = pic->argb[60 * 160 + 80];
    EXPECT_EQ(Dominant(p), 'b');  // the third second
}

TEST_F(ScreenshotTest, SheetGeometryCellsAndBands) {
    Busy();
    std::string out = dir.file("sheet.bmp");
    // 2x2 cells of 80x60 with 4 pixels between them, a comment band, times printed.
    ASSERT_TRUE(engine->Screenshot(out, clip, 5, "bmp", 100, 2, 2, 4, 80, 0, 0, 0x202020, 0xFFFFFF, "comment", true));
    auto pic = ReadPicture(out);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, (80 + 4) * 2 + 4);
    EXPECT_EQ(pic->height, 120 + 30 + 4 + (60 + 4) * 2);
    // Four times over 4 s: 0.8, 1.6, 2.4, 3.2 s -> red, green, blue, yellow, row by row.
    auto at = [&](int x, int y) { return pic->argb[static_cast<std::size_t>(y) * pic->width + x] & 0xFFFFFF; };
    EXPECT_EQ(Dominant(at(4 + 20, 124 + 40)), 'r');
    EXPECT_EQ(Dominant(at(88 + 20, 124 + 40)), 'g');
    EXPECT_EQ(Dominant(at(4 + 20, 188 + 40)), 'b');
    const std::uint32_t yellow = at(88 + 20, 188 + 40);
    EXPECT_GT((yellow >> 16) & 0xFF, 180u);
    EXPECT_GT((yellow >> 8) & 0xFF, 180u);
    // The gap between cells keeps the background.
    EXPECT_EQ(at(1, 170), 0xFFFFFFu);
    // The header runs from the darker shade down to the background; the
    // footer from the background down to the darker shade.
    EXPECT_EQ(at(1, 0), 0xC6C6C6u);
    EXPECT_EQ(at(1, pic->height - 1), 0xC6C6C6u);
    EXPECT_EQ(log->Count("Progress:"), 4 + 1);
    EXPECT_EQ(log->Count("Complete:"), 1);
    EXPECT_EQ(log->Count("Error:"), 0);
}

// Cells are drawn as their frames come in, which varies from run to run;
// the sheet stays the same, also where the time texts reach out of small
// cells over their neighbours (those cells wait for their turn).
TEST_F(ScreenshotTest, SheetIsTheSameWhateverOrderTheFramesCome) {
    const struct {
        int columns, rows, spacing, width;
    } cases[] = {{4, 3, 6, 120}, {5, 4, 0, 24}, {6, 2, 2, 36}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.columns << "x" << c.rows << " width " << c.width);
        std::vector<std::uint8_t> first;
        for (int run = 0; run < 3; ++run) {
            std::string out = dir.file("order" + std::to_string(n++) + ".png");
            ASSERT_TRUE(engine->Screenshot(out, clip, 5, "png", 100, c.columns, c.rows, c.spacing, c.width, 0, 0,
                                           0x202020, 0x7090B0, "", true));
            const std::vector<std::uint8_t> bytes = ReadBytes(out);
            ASSERT_FALSE(bytes.empty());
            if (run == 0) first = bytes;
            else EXPECT_TRUE(bytes == first) << "run " << run;
        }
    }
}

TEST_F(ScreenshotTest, ExistingOutputIsKept) {
    Busy();
    std::string out = dir.file("clip.mp4.Thumb.jpg");
    std::ofstream(out) << "keep";
    ASSERT_TRUE(engine->Screenshot(out, clip, 1, "jpg", 90));
    EXPECT_NE(out, dir.file("clip.mp4.Thumb.jpg"));
    EXPECT_EQ(out.rfind(dir.file("clip.mp4.Thumb_"), 0), 0u) << out;
    EXPECT_EQ(out.size(), dir.file("clip.mp4.Thumb_").size() + 6 + 4);
    EXPECT_EQ(ReadBytes(dir.file("clip.mp4.Thumb.jpg")).size(), 4u);
    EXPECT_EQ(log->Count("Complete:" + out), 1);
}

TEST_F(ScreenshotTest, FormatsAndQuality) {
    struct Case {
        const char* format;
        const char* file;
        const char* kind;
    } cases[] = {{"jpg", "a.jpg", "jpeg"}, {"jpeg", "b.jpg", "jpeg"}, {"png", "c.png", "png"},
                 {"tif", "d.tif", "tiff"}, {"tiff", "e.tif", "tiff"}, {"JPG", "f.bmp", "bmp"}, {"gif", "g.bmp", "bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Busy();
        std::string out = dir.file(c.file);
        ASSERT_TRUE(engine->Screenshot(out, clip, 0.5, c.format, 50));
        auto pic = ReadPicture(out);
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->format, c.kind);
        if (std::string(c.kind) == "tiff") {
            EXPECT_EQ(TiffSamplesPerPixel(ReadBytes(out)), 3);  // 24 bits
        } else {
            EXPECT_FALSE(pic->hasAlpha);
        }
    }
    EXPECT_EQ(JpegFirstQuantValue(ReadBytes(dir.file("a.jpg"))), 16);  // quality 50
    Busy();
    std::string best = dir.file("best.jpg");
    ASSERT_TRUE(engine->Screenshot(best, clip, 0.5, "jpg", 100));
    EXPECT_EQ(JpegFirstQuantValue(ReadBytes(best)), 1);
}

struct FailCase {
    const char* name;
    std::string reason;
};

TEST_F(ScreenshotTest, FailuresClearBusyAndSayWhy) {
    const std::string audio = dir.file("tone.wav");
    ASSERT_TRUE(vyx::testing::MakeClip(audio, {.seconds = 1, .video = false}));
    ::mkdir(dir.file("locked").c_str(), 0555);
    const bool rootCanWrite = ::access(dir.file("locked").c_str(), W_OK) == 0;
    struct Case {
        const char* name;
        std::string src, out;
        int forceW;
        std::string reason;
    } cases[] = {
        {"missing source", dir.file("none.mp4"), dir.file("x1.jpg"), 0, "不能找到原始来源文件!"},
        {"no video", audio, dir.file("x2.jpg"), 0, "图像获取失败"},
        {"folder missing", clip, dir.file("nowhere/x3.jpg"), 0, "无法正确创建文件"},
        {"absurd size", clip, dir.file("x4.jpg"), 100000, "无法正确创建文件"},
        {"folder not writable", clip, dir.file("locked/x5.jpg"), 0, "无法正确创建文件"},
    };
    for (const auto& c : cases) {
        if (rootCanWrite && std::string(c.name) == "folder not writable") continue;
        SCOPED_TRACE(c.name);
        log->lines.clear();
        Busy();
        std::string out = c.out;
        EXPECT_FALSE(engine->Screenshot(out, c.src, 1, "jpg", 90, 1, 1, 0, 0, c.forceW, 0));
        EXPECT_FALSE(engine->Processing());
        EXPECT_EQ(log->Count("Error:" + c.reason), 1);
        EXPECT_EQ(log->Count("Complete:"), 0);
        EXPECT_EQ(engine->Status(), Error);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Nothing half-written is left beside the target.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".vyxpic"), std::string::npos);
    ::chmod(dir.file("locked").c_str(), 0755);
    // The engine takes the next job.
    Busy();
    std::string out = dir.file("after.jpg");
    EXPECT_TRUE(engine->Screenshot(out, clip, 1, "jpg", 90));
}

TEST_F(ScreenshotTest, CancelBetweenCellsWritesNothing) {
    // The host cancels when the second cell is drawn (window messages also
    // run while the cells' frames are decoded, so pumps are not counted).
    int cells = 0;
    engine->ProgressChange.Connect([&](int value, int, int, const std::string&, const std::string&, bool) {
        if (value > 0 && ++cells == 2) FFmpegXTestAccess::RequestCancel(*engine);
    });
    Busy();
    std::string out = dir.file("canceled.jpg");
    EXPECT_FALSE(engine->Screenshot(out, clip, 5, "jpg", 90, 3, 3, 2));
    EXPECT_FALSE(engine->Processing());
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(log->Count("Canceled:"), 1);
    EXPECT_EQ(log->Count("Complete:"), 0);
    EXPECT_EQ(log->Count("Error:"), 0);
    EXPECT_EQ(log->Count("Progress:"), 2 + 1);
    EXPECT_EQ(log->lines.back(), "Progress:0/100");
}

TEST_F(ScreenshotTest, SheetNextToAConvertedOutput) {
    auto& s = FFmpegXTestAccess::Settings(*engine);
    s.VistrelThumbMatrix = "2x3";
    s.VistrelThumbSpacing = 2;
    s.VistrelMaxWidth = 40;
    s.VistrelBackColor = "FF0000";  // blue-green-red digits: blue
    s.VistrelCommentString = "";
    Busy();
    std::string out = clip + ".Thumb.jpg";
    ASSERT_TRUE(engine->VistrelScreenshot(out, clip, 5, "jpg", engine->ImageQuality()));
    EXPECT_EQ(out, dir.file("clip.mp4.Thumb.jpg"));
    auto pic = ReadPicture(out);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 42 * 2 + 2);
    EXPECT_EQ(pic->height, 120 + 2 + 32 * 3);
    const std::uint32_t gap = pic->argb[static_cast<std::size_t>(pic->height - 1) * pic->width] & 0xFFFFFF;
    EXPECT_GT(gap & 0xFF, 150u);       // blue
    EXPECT_LT((gap >> 16) & 0xFF, 60u);  // no red
}

TEST_F(ScreenshotTest, GetVideoFrameSizesAndErrors) {
    auto native = engine->GetVideoFrame(clip, 3.5);
    ASSERT_TRUE(native);
    EXPECT_EQ(native->WidthPixels(), 160);
    EXPECT_EQ(native->HeightPixels(), 120);
    auto narrow = engine->GetVideoFrame(clip, 99, 50);  // past the end: the last frame
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->WidthPixels(), 50);
    EXPECT_EQ(narrow->HeightPixels(), 38);  // 37.5 to the even neighbour
    EXPECT_TRUE(engine->GetVideoFrame(clip));  // a random frame
    EXPECT_FALSE(engine->GetVideoFrame(dir.file("none.mp4")));
    EXPECT_TRUE(log->lines.empty());
}

// A header text too long for a narrow sheet runs down over the cells; it
// is drawn after them, so it stays readable on top of the pictures.
TEST_F(ScreenshotTest, HeaderTextReachingTheCellsIsDrawnOverThem) {
    auto sheetOf = [&](const std::string& name) {
        const std::string source = dir.file(name);
        std::filesystem::copy_file(clip, source);
        Busy();
        std::string out = dir.file("narrow.bmp");
        std::filesystem::remove(out);
        // Two cells of the clip's own 160x120 side by side under the header band.
        EXPECT_TRUE(engine->Screenshot(out, source, 5, "bmp", 100, 2, 1, 4, 320, 0, 0, 0x202020, 0xFFFFFF, "", false));
        return ReadPicture(out);
    };
    auto plain = sheetOf("a.mp4");
    auto crowded = sheetOf(std::string(60, 'W') + ".mp4");
    ASSERT_TRUE(plain && crowded);
    ASSERT_EQ(plain->width, (160 + 4) * 2 + 4);
    ASSERT_EQ(crowded->height, plain->height);
    // The first cell: 160x120 at (4, 124). Its picture is one flat colour.
    auto far = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 60)
                return true;
        return false;
    };
    const std::uint32_t centre = plain->argb[static_cast<std::size_t>(124 + 60) * plain->width + 4 + 80];
    int covered = 0, stray = 0;
    for (int y = 124 + 2; y < 124 + 118; ++y)
        for (int x = 4 + 2; x < 4 + 158; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * plain->width + x;
            const std::uint32_t a = plain->argb[at], b = crowded->argb[at];
            stray += far(a, centre);
            covered += far(a, b);
        }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(covered, 20);
}

}  // namespace
