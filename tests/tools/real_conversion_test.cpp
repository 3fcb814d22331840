// Built lines of representative format rows converted for real by this
// machine's ffmpeg through the translated vector, the result probed.
#include "platform/process/capture.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "tests/tools/stream_probe.h"
#include "tests/support/test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using vyx::platform::process::CaptureOutput;
using vyx::platform::process::CaptureOptions;
using vyx::testing::ProbeFile;
using vyx::testing::Probe;

// Each row holds the option text of one output format, and the test converts a clip with it and
// compares the codecs, picture size and length of the result with the row. The text goes through
// TranslateFfmpegCommandLine, which makes the argument vector that is run. The suite shares one
// temporary directory and the measured length of its source clip. Without the tools or the clip
// the directory stays null and the rows are skipped.
struct Conversion {
    const char* name;
    const char* options;  // the built line between the input and the output path
    const char* extension;
    // Both names are what ffprobe reports for the stream, not the encoder asked for: libxvid is
    // expected as mpeg4, libmp3lame as mp3.
    const char* videoCodec;  // "" for none
    const char* audioCodec;
    // A width of 0 leaves the picture size unchecked, as in the sound-only rows.
    int width, height;
};

class RealConversion : public ::testing::TestWithParam<Conversion> {
protected:
    // Runs once, so the rows read the same source.avi. Either early return leaves dir_ null, which
    // the test body takes as the sign to skip.
    static void SetUpTestSuite() {
        if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) return;
        dir_ = new vyx::testing::TempDir;
        const vyx::testing::ClipSpec spec = vyx::testing::SizedClip(3.0, 320, 240);
        if (!vyx::testing::MakeClip(dir_->file("source.avi"), spec)) {
            delete dir_;
            dir_ = nullptr;
            return;
        }
        // Measured, not assumed to be the 3.0 seconds asked for, so rows are compared with what
        // the clip really holds.
        sourceDuration_ = ProbeFile(dir_->file("source.avi")).duration;
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static vyx::testing::TempDir* dir_;
    static double sourceDuration_;
};
double RealConversion::sourceDuration_ = 0;

vyx::testing::TempDir* RealConversion::dir_ = nullptr;

TEST_P(RealConversion, ConvertsAndProbesAsAsked) {
    if (!dir_) GTEST_SKIP() << "ffmpeg or ffprobe missing, or no clip could be made";
    const Conversion& c = GetParam();
    // The row's name is the file name too, so names must differ: -y would overwrite an earlier
    // result.
    const std::string out = dir_->file(std::string(c.name) + "." + c.extension);
    const std::string line = "\"ffmpeg\" -v 1 -y -i \"" + dir_->file("source.avi") + "\"" + c.options + " \"" + out + "\"";
    const auto args = vyx::platform::tools::TranslateFfmpegCommandLine(line);
    CaptureOptions options;
    options.timeout = std::chrono::milliseconds(60000);
    const auto run = CaptureOutput(args, options);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.status.code, 0) << line << "\n" << run.output;
    // the engine parses these from the modern tool's output
    EXPECT_NE(run.output.find("Duration:"), std::string::npos);
    EXPECT_NE(run.output.find("time="), std::string::npos);

    const Probe p = ProbeFile(out);
    // A missing stream probes as an empty name, so "" in a row checks that -vn left no video.
    EXPECT_EQ(p.video, c.videoCodec) << line;
    EXPECT_EQ(p.audio, c.audioCodec) << line;
    if (c.width) {
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
    }
    // Checks the reference itself: a match with a clip of the wrong length would prove little.
    EXPECT_NEAR(sourceDuration_, 3.0, 0.1);
    EXPECT_NEAR(p.duration, sourceDuration_, 0.2) << line;
}

// Strings at namespace scope are initialised in the order they stand, so this must stay above
// kH264, which appends it.
const std::string kX264A =
    " -coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 -me_method hex -subq 7 "
    "-me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10 -qmax 51 "
    "-qdiff 4 -bf 3 -refs 3 -directpred 1 -trellis 1 -flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip -wpredp 2";
const std::string kH264 = " -vcodec libx264 -crf 22 -s 320x240 -r 23.976 -acodec libfaac -ab 128K -ac 2 -threads 0" +
                          kX264A;
// Lives as long as the program, so the c_str() pointer kept in the psp row stays valid.
const std::string kPsp = " -vcodec libx264 -crf 22 -s 480x272 -r 23.976 -acodec aac -ab 128K -ar 48000 -ac 2 -threads 2 "
                         "-qmin 10 -qmax 51 -qdiff 4 -me_range 16 -keyint_min 25 -qcomp 0.6 -mbd 2 -coder 1 -cmp 2 -subcmp 2 "
                         "-flags +loop -trellis 2 -partitions parti4x4+parti8x8+partp4x4+partp8x8+partb8x8 -vlevel 13 -f psp";

INSTANTIATE_TEST_SUITE_P(
    Rows, RealConversion,
    ::testing::Values(
        Conversion{"h264_aac", kH264.c_str(), "mp4", "h264", "aac", 320, 240},
        Conversion{"divx_mp3",
                   " -vcodec mpeg4 -qscale 5 -s 320x240 -r 25 -acodec libmp3lame -ab 128K -ac 2 -threads 2 -vtag divx -f avi",
                   "avi", "mpeg4", "mp3", 320, 240},
        Conversion{"xvid_mp3",
                   " -vcodec libxvid -b 400K -bt 400K -s 320x240 -aspect 1.3333 -r 25 -acodec libmp3lame -ab 128K -ac 2 "
                   "-vtag xvid -f avi",
                   "avi", "mpeg4", "mp3", 320, 240},
        Conversion{"flv", " -b 400K -bt 400K -re -ab 128K -ar 44100 -f flv", "flv", "flv1", "mp3", 320, 240},
        Conversion{"h263_3gp", " -b 128K -bt 128K -s 176x144 -r 15 -ab 12.2K -ar 8000 -ac 1 -f 3gp", "3gp", "h263", "aac",
                   176, 144},
        Conversion{"mp3_audio", " -vn -ab 128K -ac 2 -f mp3", "mp3", "", "mp3", 0, 0},
        Conversion{"wav_audio", " -vn -acodec pcm_s16le -ar 22050 -ac 1 -f wav", "wav", "", "pcm_s16le", 0, 0},
        Conversion{"webm_vp8", " -vcodec libvpx -b 400K -bt 400K -r 25 -acodec libvorbis -ab 96K -ac 2 -g 120 -qmax 51 -f webm",
                   "webm", "vp8", "vorbis", 320, 240},
        Conversion{"ogg_vorbis", " -vn -acodec vorbis -ab 96K -ac 2  -f ogg", "ogg", "", "vorbis", 0, 0},
        Conversion{"wmv", " -vcodec wmv2 -b 400K -bt 400K -r 25 -acodec wmav2 -ab 128K -f asf", "wmv", "wmv2", "wmav2",
                   320, 240},
        Conversion{"psp", kPsp.c_str(), "mp4", "h264", "aac", 480, 272},
        Conversion{"border_pad",
                   " -vcodec mpeg4 -s 320x180 -vf pad=320:240:0:30:0x000000 -r 25 -acodec libmp3lame -f avi", "avi",
                   "mpeg4", "mp3", 320, 240},
        Conversion{"manual_crop",
                   " -vcodec mpeg4 -vf crop=10:20:300:200 -r 25 -deinterlace -acodec libmp3lame -f avi", "avi",
                   "mpeg4", "mp3", 300, 200}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
