// Real conversions of a generated clip with the installed MEncoder, for the
// rows whose encoders it has. Skipped when MEncoder or ffmpeg is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/process/capture.h"
#include "platform/tools/mencoder_arguments_translator.h"
#include "platform/tools/mencoder_capabilities.h"
#include "tests/mencoder/mencoder_fixture.h"

namespace vyx::engine::testing {
namespace {

// The words mv0 and cbp leave the option list and return at its end as o=mpv_flags=+mv0+cbp_rd.
// The other words keep their order; v4mv stays although it contains similar letters.
TEST(MencoderArgumentsTranslator, MovesRemovedLavcWords) {
    using platform::tools::TranslateMencoderArguments;
    const std::vector<std::string> flv = {
        "mencoder", "-ovc", "lavc", "-lavcopts", "vcodec=flv:vbitrate=800:threads=1:mbd=2:mv0:trell:v4mv:cbp:last_pred=3",
        "-o", "cbp"};
    const auto out = TranslateMencoderArguments(flv);
    EXPECT_EQ(out[4], "vcodec=flv:vbitrate=800:threads=1:mbd=2:trell:v4mv:last_pred=3:o=mpv_flags=+mv0+cbp_rd");
    EXPECT_EQ(out[6], "cbp");  // only option lists are touched
    // The last -lavcopts has no value after it, so the translator must not read past the end. A
    // list without removed words comes back unchanged.
    const std::vector<std::string> plain = {"mencoder", "-lavcopts", "vcodec=mpeg4:vbitrate=800", "-lavcopts"};
    EXPECT_EQ(TranslateMencoderArguments(plain), plain);
}

TEST(MencoderCapabilities, TheTwoCodecListsAndTheFirstCodecALineLacks) {
    using namespace platform::tools;
    // Both lists have the same heading, so only their order tells them apart: audio first, then
    // video. Names such as lavc occur in both.
    const std::string listing =
        "MEncoder UNKNOWN-12 (C) 2000-2023 MPlayer Team\n\nAvailable codecs:\n"
        "   copy     - frame copy, without re-encoding (useful for AC3)\n   mp3lame  - cbr/abr/vbr MP3 using libmp3lame\n"
        "   lavc     - FFmpeg audio encoder (MP2, AC3, ...)\n\n\nAvailable codecs:\n"
        "   copy     - frame copy, without re-encoding. Doesn't work with filters.\n"
        "   lavc     - libavcodec codecs - best quality!\n   x264     - H.264 encoding\n\n";
    const MencoderCapabilities caps = ParseMencoderEncoderListing(listing);
    ASSERT_TRUE(caps.known);
    EXPECT_EQ(caps.audio, (std::set<std::string>{"copy", "mp3lame", "lavc"}));
    EXPECT_EQ(caps.video, (std::set<std::string>{"copy", "lavc", "x264"}));
    // An empty name means that nothing is missing, and audio is then false. The first row has x264
    // in the video list but no faac in the audio list, so it reports faac with audio true.
    const struct {
        std::vector<std::string> args;
        std::string name;
        bool audio;
    } rows[] = {
        {{"mencoder", "a.avi", "-ovc", "x264", "-oac", "faac", "-o", "b.mp4"}, "faac", true},
        {{"mencoder", "a.avi", "-ovc", "xvid", "-oac", "mp3lame", "-o", "b.avi"}, "xvid", false},
        {{"mencoder", "a.avi", "-ovc", "lavc", "-oac", "mp3lame", "-o", "b.avi"}, "", false},
    };
    for (const auto& row : rows) {
        const MissingMencoderCodec m = MissingMencoderEncoder(row.args, caps);
        EXPECT_EQ(m.name, row.name);
        EXPECT_EQ(m.audio, row.audio) << row.name;
    }
    // A listing without both lists knows nothing: every codec counts as present.
    const MencoderCapabilities half = ParseMencoderEncoderListing(listing.substr(0, listing.find("\n\n\n")));
    EXPECT_FALSE(half.known);
    // The same arguments reported faac above, so the empty name comes from the unknown listing.
    EXPECT_TRUE(MissingMencoderEncoder(rows[0].args, half).name.empty());
}

// Adds a real clip to the line fixture, because here the tool does run. The checks for the tools
// come first: a skip returns from SetUp at once, and the test body isn't run.
class MencoderRealRun : public MencoderLineTest {
protected:
    void SetUp() override {
        if (!vyx::testing::HaveTool("mencoder") || !vyx::testing::HaveTool("ffmpeg"))
            GTEST_SKIP() << "mencoder or ffmpeg is not installed";
        // The base version has to be called by hand, as it creates the output folder used below.
        MencoderLineTest::SetUp();
        clip = dir.file("clip.avi");
        vyx::testing::ClipSpec spec;
        // Long enough to hold the range from 0.5 to 1.5 seconds that the test converts.
        spec.seconds = 2;
        ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    }
    std::string clip;
};

TEST_F(MencoderRealRun, RowsItCanEncode) {
    // Debian's MEncoder has no faac, and its libavcodec audio encoders other
    // than wmav2 refuse the channel layout it passes; x264 crashes in it;
    // its MJPEG encoder hangs.
    for (const char* keyword : {"avi", "divx", "xvid", "svi", "wmv", "asf", "flv", "mp3", "wma", "wav", "copy", "video", "audio"}) {
        FFmpegX e;
        // The installed tool replaces the fixture's path, which can't be started.
        FFmpegXTestAccess::Settings(e).Core = "/usr/bin/mencoder";
        FFmpegXTestAccess::Settings(e).CoreStatus = 2;
        e.SetFilename(clip);
        e.SetOutputDir(out);
        e.SetUcaseNameSuffix(false);
        e.SetForceFormat(keyword);
        e.SetVideoBitRate(400);
        e.SetMaxThreads(1);
        e.SetVideoSize("80x60");
        e.SetAudioBitRate(96);
        e.SetAudioSampleRate(44100);
        e.SetTimeStartPoint(0.5f);
        e.SetTimeEndPoint(1.5f);
        e.BuildCommandLine(0);
        const std::string output = e.OutputFileName();
        platform::process::CaptureOptions opt;
        // An encoder that hangs ends as a timeout for its keyword instead of blocking the whole
        // test run.
        opt.timeout = std::chrono::seconds(60);
        // Files that the tool writes under a relative name land in the temporary folder.
        opt.spawn.workingFolder = dir.path();
        const auto r = platform::process::CaptureOutput(
            platform::tools::TranslateMencoderArguments(e.CommandLineArguments()), opt);
        // Without a started process the exit status and the output mean nothing, so this stops the
        // test; the checks after it mostly let the remaining keywords run.
        ASSERT_TRUE(r.started) << keyword;
        EXPECT_FALSE(r.timedOut) << keyword;
        EXPECT_EQ(r.status.Number(), 0) << keyword << "\n" << r.output;
        ASSERT_TRUE(std::filesystem::exists(output)) << keyword << "\n" << r.output;
        // A file that holds little more than a header would exist too, so its size is checked as
        // well.
        EXPECT_GT(std::filesystem::file_size(output), 1000u) << keyword;
        // Several keywords write clip.avi. Removing it gives the next one the plain name again and
        // keeps an old result from passing as a new one.
        std::filesystem::remove(output);
    }
}

}  // namespace
}  // namespace vyx::engine::testing
