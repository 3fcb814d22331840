// The build probes what the tool will read: with the installed ffmpeg and a
// generated clip, the line and the summary follow the clip's real values.
#include <gtest/gtest.h>

#include "engine/ffmpegx.h"
#include "tests/support/test_media.h"

namespace vyx::engine {
namespace {

TEST(RealProbe, LineFollowsTheProbedClip) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    vyx::testing::TempDir dir;
    const std::string clip = dir.file("clip.mkv");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1.0, .width = 160, .height = 120}));
    FFmpegX e;
    e.SetCore("/usr/bin/ffmpeg");
    ASSERT_EQ(e.CoreStatus(), 1);
    e.SetFilename(clip);
    e.SetForceFormat("mp4");
    e.SetVideoSize("50%");
    e.SetUcaseNameSuffix(false);
    const std::string line = e.BuildCommandLine(0);
    EXPECT_EQ(line.rfind("\"/usr/bin/ffmpeg\" -v 1 -y -i \"" + clip + "\" -s 80x60 -re", 0), 0u) << line;
    EXPECT_EQ(e.OutputFileName(), dir.file("clip.mp4"));
    EXPECT_NE(e.OutputInfo().find(", MP4, 80x60, 25fps, 44100Hz, 2ch"), std::string::npos) << e.OutputInfo();
}

}  // namespace
}  // namespace vyx::engine
