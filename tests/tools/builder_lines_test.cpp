// Lines of the engine's own command-line builder, translated and run on this
// machine's ffmpeg for a few format words.
#include "platform/process/capture.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "tests/commandline/builder_fixture.h"
#include "tests/tools/stream_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// One format to try. The test builds a command line for it, translates that into arguments, runs
// ffmpeg and examines the file. A row with the format alone is judged by exit code and file size.
struct BuilderRow {
    // Serves both as the ForceFormat setting and as the test's name. GoogleTest wants names that
    // are unique and made of letters and digits, so two rows cannot share a format.
    const char* format;
    // What the format's description names, where the test checks it ("" skips).
    const char* videoCodec = "";
    const char* audioCodec = "";
};

class BuilderLines : public ::testing::TestWithParam<BuilderRow> {};

TEST_P(BuilderLines, RunOnTheInstalledTool) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    vyx::engine::testing::BuilderFixture f;
    const std::string source = f.dir.file("clip.avi");
    const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(3, 320, 240);
    ASSERT_TRUE(vyx::testing::MakeClip(source, spec));
    f.engine.SetFilename(source);
    f.s().Core = "ffmpeg";
    // Size and duration repeat the clip made above by hand. Change them together with the
    // SizedClip arguments, or the builder works from facts that do not fit its source.
    f.s().VideoWidth = 320;
    f.s().VideoHeight = 240;
    f.s().Duration = 3;
    f.s().TimeStartPoint = 0;
    f.s().TimeEndPoint = 0;
    f.s().VideoSize = "176x144";
    f.s().FrameRate = 25;  // MPEG-1 takes only the standard rates
    f.s().VideoBitRate = 200;
    f.s().AudioSampleRate = 22050;
    const BuilderRow& row = GetParam();
    f.s().ForceFormat = row.format;
    const std::string line = f.Build(0);
    ASSERT_FALSE(line.empty());
    const auto args = vyx::platform::tools::TranslateFfmpegCommandLine(line);
    vyx::platform::process::CaptureOptions options;
    // Bounds the run at 60 seconds, so an ffmpeg that hangs cannot stall the whole suite.
    options.timeout = std::chrono::milliseconds(60000);
    const auto run = vyx::platform::process::CaptureOutput(args, options);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status.code, 0) << line << "\n" << run.output;
    // Relies on ffmpeg's usual order, with the output file as the last argument.
    const std::string output = args.back();
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(output, ec), 1024u) << line;
    // Without ffprobe the test ends here and still counts as passed on the checks above; only a
    // missing ffmpeg skips it.
    if (!vyx::testing::HaveTool("ffprobe")) return;
    const vyx::testing::Probe p = vyx::testing::ProbeFile(output);
    if (*row.videoCodec) {
        EXPECT_EQ(p.video, row.videoCodec) << line;
    }
    if (*row.audioCodec) {
        EXPECT_EQ(p.audio, row.audioCodec) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BuilderLines,
                         ::testing::Values(BuilderRow{"mp4", "mpeg4", "aac"}, BuilderRow{"avi"}, BuilderRow{"flv"}, BuilderRow{"3gp"},
                                           BuilderRow{"mkv", "h264", "aac"}, BuilderRow{"mov", "mpeg4", "aac"}, BuilderRow{"mp3"},
                                           BuilderRow{"wav"}, BuilderRow{"wmv"}, BuilderRow{"mpeg"}, BuilderRow{"xvid"}),
                         [](const auto& info) { return std::string(info.param.format); });

}  // namespace
