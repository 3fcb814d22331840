// The probe's second reading of a file, by libavformat itself: a raw H.264
// stream, whose description says "Duration: N/A", has its frames counted for
// its length; without the tool the reading gives length and picture size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/ffmpegx.h"
#include "platform/media/media_description.h"
#include "tests/support/test_media.h"

namespace {

using vyx::testing::TempDir;

// 2 s of testsrc at 25 frames a second, as a bare stream of the given muxer.
bool MakeRawStream(const std::string& path, const std::string& codec, const std::string& muxer) {
    return vyx::testing::RunQuiet({"ffmpeg", "-v", "quiet", "-y", "-f", "lavfi", "-i",
                                   "testsrc=size=160x120:rate=25:duration=2", "-c:v", codec, "-f", muxer, path}) == 0;
}

TEST(ProbeSecondReading, FillsWhatTheDescriptionLeavesOut) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    TempDir dir;
    ASSERT_TRUE(MakeRawStream(dir.file("raw.264"), "libx264", "h264"));
    ASSERT_TRUE(MakeRawStream(dir.file("raw.m4v"), "mpeg4", "m4v"));
    ASSERT_TRUE(vyx::testing::MakeClip(dir.file("clip.mp4"), vyx::testing::SizedClip(2.0, 160, 120)));
    std::ofstream(dir.file("text.264")) << "no stream in here\n";
    struct Case {
        const char* file;
        const char* core;    // the tool; "" none
        bool inProcess;      // the description made in process or asked of the tool
        float duration;
        int width, height;
        const char* infoTime;  // in FileInfo; "" for no duration part
    } const cases[] = {
        {"raw.264", "/usr/bin/ffmpeg", true, 2.0f, 160, 120, "00:00:02.000"},
        {"raw.264", "/usr/bin/ffmpeg", false, 2.0f, 160, 120, "00:00:02.000"},
        {"raw.m4v", "/usr/bin/ffmpeg", true, 2.0f, 160, 120, "00:00:02.000"},
        {"clip.mp4", "", true, 2.0f, 160, 120, "00:00:02.0"},  // no tool: the reading is all there is
        {"text.264", "/usr/bin/ffmpeg", true, 0.0f, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " core '" + c.core + "'" + (c.inProcess ? " in process" : " asked"));
        vyx::engine::FFmpegX e;
        e.SetToolAnswerFolder(dir.file("answers"));
        e.SetDescribeInProcess(c.inProcess);
        e.SetCore(*c.core ? std::string(c.core) : dir.file("no-tool"));
        e.SetFilename(dir.file(c.file));
        EXPECT_NEAR(e.Duration(), c.duration, 0.05);
        if (c.duration > 0) {
            EXPECT_NEAR(e.Max(), c.duration, 0.05) << "the progress scale of the coming run";
        }
        EXPECT_EQ(e.VideoWidth(), c.width);
        EXPECT_EQ(e.VideoHeight(), c.height);
        if (*c.infoTime) {
            EXPECT_NE(e.FileInfo().find(std::string(", ") + c.infoTime), std::string::npos) << e.FileInfo();
        } else {
            EXPECT_EQ(e.FileInfo().find("00:00:"), std::string::npos) << e.FileInfo();
        }
    }
}

TEST(ProbeSecondReading, ReadsLengthSizeAndRateOrNothing) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    TempDir dir;
    ASSERT_TRUE(MakeRawStream(dir.file("raw.264"), "libx264", "h264"));
    const auto raw = vyx::platform::media::ReadMediaFile(dir.file("raw.264"));
    ASSERT_TRUE(raw);
    EXPECT_NEAR(raw->duration, 2.0, 1e-6) << "50 frames at 25 a second";
    EXPECT_EQ(raw->width, 160);
    EXPECT_EQ(raw->height, 120);
    EXPECT_NEAR(raw->frameRate, 25.0, 1e-6);
    EXPECT_FALSE(vyx::platform::media::ReadMediaFile(dir.file("missing.264")));
    ASSERT_TRUE(vyx::testing::MakeToneMp3(dir.file("tone.mp3"), 1.5));
    const auto tone = vyx::platform::media::ReadMediaFile(dir.file("tone.mp3"));
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->duration, 1.5, 0.1);
    EXPECT_EQ(tone->width, 0);
}

}  // namespace
