// The description made in process is the text the installed ffmpeg prints
// for "-i" (after its banner), so the probe reads the same duration,
// streams, codecs, sizes, rates and titles from it: generated clips with and
// without audio, with two audio streams, a file that is no media and a
// missing one. And the engine takes it only from an ffmpeg on the same
// libavformat.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>

#include "engine/ffmpegx.h"
#include "platform/media/frame_grabber.h"
#include "platform/media/media_description.h"
#include "platform/media/media_survey.h"
#include "platform/process/capture.h"
#include "tests/support/fresh_process.h"
#include "tests/support/test_media.h"

namespace {

using vyx::testing::TempDir;
namespace media = vyx::platform::media;

const char* const kFfmpeg = "/usr/bin/ffmpeg";

// What the tool prints after its banner, context addresses blanked.
std::string ToolDescription(const std::string& path, std::string* banner = nullptr) {
    vyx::platform::process::CaptureOptions o;
    o.spawn.stdinPipe = false;
    const std::string all = vyx::platform::process::CaptureOutput({kFfmpeg, "-i", path}, o).output;
    std::size_t at = 0;
    // The banner: its first line and the indented lines after it.
    if (all.rfind("ffmpeg version", 0) == 0) {
        at = all.find('\n') + 1;
        while (at < all.size() && all.compare(at, 2, "  ") == 0) at = all.find('\n', at) + 1;
    }
    if (banner) *banner = all.substr(0, at);
    return all.substr(at);
}

std::string Blanked(const std::string& text) { return std::regex_replace(text, std::regex("@ 0x[0-9a-f]+"), "@ 0x"); }

}  // namespace

TEST(MediaDescription, IsWhatTheToolPrintsForEachKindOfFile) {
    TempDir dir;
    struct Case {
        const char* name;
        vyx::testing::ClipSpec spec;
        bool clip;
    };
    vyx::testing::ClipSpec withAudio, withoutAudio, twoAudio, mono;
    withoutAudio.audioStreams = 0;
    twoAudio.audioStreams = 2;
    mono.audioChannels = 1;
    const Case cases[] = {
        {"audio.mkv", withAudio, true},   {"silent.mp4", withoutAudio, true}, {"two.mkv", twoAudio, true},
        {"mono.avi", mono, true},         {"text.avi", {}, false},            {"missing.mkv", {}, false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        if (c.clip) { ASSERT_TRUE(vyx::testing::MakeClip(path, c.spec)) << c.name; }
        else if (std::string(c.name) == "text.avi") std::ofstream(path) << "no media in here\n";
        const std::optional<std::string> ours = media::DescribeMediaFile(path);
        ASSERT_TRUE(ours.has_value()) << c.name;
        EXPECT_EQ(Blanked(*ours), Blanked(ToolDescription(path))) << c.name;
        if (c.clip) { EXPECT_NE(ours->find("Stream #0:"), std::string::npos) << c.name; }
    }
}

TEST(MediaDescription, TheEngineReadsTheSameFromItAsFromTheTool) {
    TempDir dir;
    vyx::testing::ClipSpec spec;
    spec.audioStreams = 2;
    const std::string clip = dir.file("two.mkv");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    std::string banner;
    ToolDescription(clip, &banner);
    ASSERT_TRUE(media::BannerUsesLinkedAvformat(banner)) << "the installed ffmpeg runs on another libavformat";
    EXPECT_FALSE(media::BannerUsesLinkedAvformat("ffmpeg version 4\n  libavformat    58. 29.100 / 58. 29.100\n"));
    EXPECT_FALSE(media::BannerUsesLinkedAvformat("MEncoder 1.0\n"));

    // The same tool, described in process and asked.
    vyx::engine::FFmpegX real, told;
    told.SetDescribeInProcess(false);
    for (vyx::engine::FFmpegX* e : {&real, &told}) e->SetToolAnswerFolder(dir.file("answers"));
    for (vyx::engine::FFmpegX* e : {&real, &told}) e->SetCore(kFfmpeg);
    EXPECT_TRUE(real.DescribesInProcess());
    EXPECT_FALSE(told.DescribesInProcess());
    for (vyx::engine::FFmpegX* e : {&real, &told}) e->SetFilename(clip);
    EXPECT_EQ(real.FileInfo(), told.FileInfo());
    EXPECT_EQ(real.StreamInfo(), told.StreamInfo());
    EXPECT_EQ(real.AudioStreamCount(), 2);
    EXPECT_EQ(real.AudioStreamInfo(), told.AudioStreamInfo());
    EXPECT_EQ(real.VideoStreamInfo(), told.VideoStreamInfo());
    EXPECT_FLOAT_EQ(real.Duration(), told.Duration());
    EXPECT_EQ(real.VideoWidth(), told.VideoWidth());
    EXPECT_EQ(real.SourceFormat(), told.SourceFormat());
    EXPECT_EQ(real.DefaultAudioStream(), told.DefaultAudioStream());
}

// Without the media libraries nothing is read in process: the probe asks the
// tool and reads the same, a survey names what is missing, no frame is grabbed.
TEST(MediaDescription, WithoutTheMediaLibrariesTheToolIsAsked) {
    VYX_IN_FRESH_PROCESS({"VYX_MEDIA_LIBRARIES=libvyx-no-such-media.so.7"});
    TempDir dir;
    vyx::testing::ClipSpec spec;
    spec.audioStreams = 2;
    const std::string clip = dir.file("two.mkv");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, spec));
    EXPECT_FALSE(media::DescribeMediaFile(clip).has_value());
    EXPECT_FALSE(media::ReadMediaFile(clip).has_value());
    EXPECT_EQ(media::FrameGrabber::Open(clip), nullptr);
    const media::MediaSurvey survey = media::SurveyMediaFile(clip);
    EXPECT_FALSE(survey.opened);
    EXPECT_EQ(survey.error.rfind("libvyx-no-such-media.so.7", 0), 0u) << survey.error;
    EXPECT_FALSE(media::DefaultMuxerKinds("", dir.file("out.mp4")).known);

    vyx::engine::FFmpegX engine;
    engine.SetToolAnswerFolder(dir.file("answers"));
    engine.SetCore(kFfmpeg);
    EXPECT_FALSE(engine.DescribesInProcess());
    engine.SetFilename(clip);
    EXPECT_EQ(engine.AudioStreamCount(), 2);
    EXPECT_GT(engine.Duration(), 0);
    EXPECT_EQ(engine.VideoWidth(), spec.width);
}

// A source that blocks whoever opens it (a pipe without a writer) holds its
// caller no longer than the wait it was given: the caller gets ffmpeg's
// time-out line, and a later file is described as ever meanwhile.
TEST(MediaDescription, ASourceThatBlocksOnOpenGivesATimeOut) {
    TempDir dir;
    const std::string pipe = dir.file("pipe.mkv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    bool timedOut = false;
    const std::optional<std::string> text = media::DescribeMediaFile(pipe, &timedOut, std::chrono::milliseconds(300));
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(text, pipe + ": Connection timed out\n");
    // The open still waiting does not hold up the next description.
    const std::string clip = dir.file("a.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1}));
    timedOut = true;
    const std::optional<std::string> other = media::DescribeMediaFile(clip, &timedOut);
    EXPECT_FALSE(timedOut);
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(other->find("Input #0"), std::string::npos);
    // A writer that comes and goes lets the waiting open end.
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
}
