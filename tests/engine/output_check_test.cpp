// The check of a written output on small files the installed tools make from
// generated clips: each output is made by one line while the check is told
// the line the job asked for, so a file that is short, silent, standing still
// or missing a stream is judged as a tool that wrote it would leave it; whole
// files of every kind (cuts, audio, a picture, a still source, a format libav
// does not know, and the awkward sources of awkward_media.h) pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/output_check.h"
#include "tests/support/awkward_media.h"
#include "tests/support/test_media.h"

namespace {

using vyx::engine::CheckToolOutput;
using vyx::engine::OutputCheckJob;
using vyx::testing::TempDir;

using Words = std::vector<std::string>;

struct Case {
    const char* name;
    // clip.mp4 and clip.mkv (4 s of video and audio), avi.avi (MPEG-4 and
    // MP3), still.mp4 (one colour), wav.wav, cover.mp3 (a tone with a cover),
    // and one file of each AwkwardMedia kind (see kAwkward)
    const char* source;
    Words made;          // ffmpeg options that write the output
    Words asked;         // the options of the line the job built
    const char* output;  // the output's file name
    const char* fault;   // a piece of the text; "" for a whole file
};

class OutputCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!vyx::testing::HaveTool("ffmpeg")) return;
        dir_ = new TempDir;
        vyx::testing::ClipSpec clip;
        clip.seconds = 4;
        clip.x264Preset = "veryfast";
        ok_ = vyx::testing::MakeClip(dir_->file("clip.mp4"), clip) && vyx::testing::MakeClip(dir_->file("clip.mkv"), clip);
        vyx::testing::ClipSpec avi;
        avi.seconds = 4;
        ok_ = ok_ && vyx::testing::MakeClip(dir_->file("avi.avi"), avi);
        ok_ = ok_ && vyx::testing::MakeColourClip(dir_->file("still.mp4"), {.colours = {"blue"}, .secondsEach = 4,
                                                                           .width = 160, .height = 120, .rate = 25});
        const std::string cover = dir_->file("cover.png");
        ok_ = ok_ && vyx::testing::RunQuiet({"ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                             "color=c=red:s=64x64", "-frames:v", "1", cover}) == 0;
        ok_ = ok_ && vyx::testing::MakeToneMp3WithCover(dir_->file("cover.mp3"), cover, 4);
        vyx::testing::ClipSpec wav;
        wav.seconds = 4;
        wav.video = false;
        ok_ = ok_ && vyx::testing::MakeClip(dir_->file("wav.wav"), wav);
        for (const auto& [name, kind] : kAwkward) ok_ = ok_ && vyx::testing::MakeAwkwardMedia(dir_->file(name), kind);
    }
    static constexpr std::pair<const char*, vyx::testing::AwkwardMedia> kAwkward[] = {
        {"picture.jpg", vyx::testing::AwkwardMedia::Picture},   {"half.mp4", vyx::testing::AwkwardMedia::HalfSecond},
        {"left.mp4", vyx::testing::AwkwardMedia::StillLeft},    {"dot.mp4", vyx::testing::AwkwardMedia::MovingDot},
        {"vfr.mkv", vyx::testing::AwkwardMedia::Vfr},           {"silence.mp4", vyx::testing::AwkwardMedia::Silence},
        {"rotated.mp4", vyx::testing::AwkwardMedia::Rotated},   {"two.mp4", vyx::testing::AwkwardMedia::TwoAudio},
        {"slides.mkv", vyx::testing::AwkwardMedia::Slideshow},  {"late.mkv", vyx::testing::AwkwardMedia::LateStart},
        {"cutoff.mkv", vyx::testing::AwkwardMedia::CutOff},
    };
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!dir_) GTEST_SKIP() << "ffmpeg missing";
        ASSERT_TRUE(ok_);
    }
    static std::string Source(const std::string& name) { return dir_->file(name); }
    // Writes the output with `made`, then checks it as the output of `asked`.
    static std::string Check(const Case& c) {
        const std::string src = Source(c.source), out = dir_->file(c.output);
        Words run{"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", src};
        run.insert(run.end(), c.made.begin(), c.made.end());
        run.push_back(out);
        EXPECT_EQ(vyx::testing::RunQuiet(run), 0) << c.name;
        OutputCheckJob job;
        job.output = out;
        job.source = src;
        job.args = {"/usr/bin/ffmpeg", "-i", src};
        job.args.insert(job.args.end(), c.asked.begin(), c.asked.end());
        job.args.push_back(out);
        return CheckToolOutput(job);
    }
    template <std::size_t N>
    static void ExpectVerdicts(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            const std::string text = Check(c);
            if (std::string(c.fault).empty()) {
                EXPECT_EQ(text, "") << c.name;
            } else {
                EXPECT_NE(text.find(c.fault), std::string::npos) << c.name << ": " << text;
            }
        }
    }
    static TempDir* dir_;
    static bool ok_;
};
TempDir* OutputCheck::dir_ = nullptr;
bool OutputCheck::ok_ = false;

TEST_F(OutputCheck, FilesThatAreNotWholeAreNamedAndWholeOnesPass) {
    const std::string held = "trim=end_frame=1,tpad=stop_mode=clone:stop_duration=4";
    const Case cases[] = {
        {"whole", "clip.mp4", {"-f", "mp4"}, {"-f", "mp4"}, "whole.mp4", ""},
        {"short", "clip.mp4", {"-t", "2"}, {}, "short.mp4", "输出文件不完整：视频只有 2.00 秒，应有 4.00 秒"},
        // Matroska states no stream's own length: its packets tell each kind's.
        {"short of Matroska", "clip.mkv", {"-t", "2"}, {}, "short2.mp4", "输出文件不完整：视频只有 2.00 秒，应有 4.00 秒"},
        {"whole of Matroska", "clip.mkv", {}, {}, "whole2.mp4", ""},
        {"silent", "clip.mp4", {"-frames:a", "1"}, {}, "silent.mp4", "输出文件不完整：音频只有 1 个数据包"},
        {"standing still", "clip.mp4", {"-vf", held}, {}, "still.mp4", "输出文件有误：视频画面静止不动"},
        {"one picture", "avi.avi", {"-frames:v", "1", "-c:a", "copy"}, {}, "one.avi", "视频只有 1 个数据包"},
        {"no audio", "clip.mp4", {"-an"}, {}, "mute.mp4", "输出文件不完整：没有音频"},
        {"slow", "clip.mp4", {"-vf", "setpts=2*PTS", "-an"}, {"-an"}, "slow.mp4", "输出文件有误：视频长 7.9"},
        {"film rate for DV", "clip.mp4", {"-target", "film-dv"}, {"-target", "film-dv"}, "fdv.dv", "视频只有 3.2"},
        {"asked cut", "clip.mp4", {"-ss", "1", "-t", "2"}, {"-ss", "1", "-t", "2"}, "cut.mp4", ""},
        {"cut short", "clip.mp4", {"-ss", "1", "-t", "2"}, {"-ss", "1", "-t", "3"}, "cut2.mp4", "视频只有 2.00 秒，应有 3.00 秒"},
        {"audio only", "clip.mp4", {"-vn"}, {"-vn"}, "a.mp3", ""},
        {"audio of a wav", "wav.wav", {}, {}, "w.mp3", ""},
        {"a cover made a picture track", "cover.mp3", {"-f", "avi"}, {"-f", "avi"}, "cover.avi", ""},
        {"copy", "avi.avi", {"-vcodec", "copy", "-acodec", "copy"}, {"-vcodec", "copy", "-acodec", "copy"}, "c.avi", ""},
        {"one colour source", "still.mp4", {"-f", "flv"}, {"-f", "flv"}, "s.flv", ""},
        {"held picture of a still source", "still.mp4", {"-vf", held}, {}, "s2.mp4", ""},
        {"a picture", "clip.mp4", {"-vframes", "1", "-an"}, {"-vframes", "1", "-an"}, "p.png", ""},
        {"film DV at its rate", "clip.mp4", {"-target", "film-dv", "-r", "30000/1001"}, {"-target", "film-dv", "-r", "30000/1001"}, "fdv2.dv", ""},
        {"gif", "avi.avi", {"-an", "-f", "gif"}, {"-an", "-f", "gif"}, "g.gif", ""},
    };
    ExpectVerdicts(cases);
}

// Sources unlike an ordinary clip: whole outputs of each pass, and the
// faults the check is for are still found in them.
TEST_F(OutputCheck, AwkwardSourcesAreJudgedByWhatTheyHold) {
    const std::string held = "trim=end_frame=1,tpad=stop_mode=clone:stop_duration=4";
    const Case cases[] = {
        // One packet is all a picture holds.
        {"picture to MP4", "picture.jpg", {}, {}, "pic.mp4", ""},
        {"picture to Matroska", "picture.jpg", {}, {}, "pic.mkv", ""},
        {"picture to AVI", "picture.jpg", {}, {}, "pic.avi", ""},
        {"picture to H.264", "picture.jpg", {"-c:v", "libx264", "-f", "mp4"}, {"-c:v", "libx264", "-f", "mp4"}, "pic2.mp4", ""},
        // A copy holds every packet of the source.
        {"slideshow copy", "slides.mkv", {"-c:v", "copy"}, {"-c:v", "copy"}, "slides-copy.mkv", ""},
        {"slideshow encoded", "slides.mkv", {}, {}, "slides.mp4", ""},
        // The crop keeps the still half; the cut-away half moves.
        {"crop keeps a still area", "left.mp4", {"-vf", "crop=160:120:0:0"}, {"-vf", "crop=160:120:0:0"}, "left1.mp4", ""},
        {"crop keeps a moving area, held", "left.mp4", {"-vf", "crop=160:120:160:0," + held},
         {"-vf", "crop=160:120:160:0"}, "left2.mp4", "视频画面静止不动"},
        {"padded and scaled", "clip.mp4", {"-vf", "scale=80:60,pad=320:240:120:90"}, {"-vf", "scale=80:60,pad=320:240:120:90"}, "pad.mp4", ""},
        {"padded, held", "clip.mp4", {"-vf", "scale=80:60,pad=320:240:120:90," + held},
         {"-vf", "scale=80:60,pad=320:240:120:90"}, "pad2.mp4", "视频画面静止不动"},
        {"half a second", "half.mp4", {}, {}, "half.mkv", ""},
        {"a moving dot", "dot.mp4", {}, {}, "dot.mkv", ""},
        {"variable frame rate", "vfr.mkv", {}, {}, "vfr.mp4", ""},
        {"a silent track", "silence.mp4", {}, {}, "silence.mkv", ""},
        {"a rotation tag", "rotated.mp4", {}, {}, "rotated.mkv", ""},
        {"two audio tracks", "two.mp4", {}, {}, "two.mkv", ""},
        {"timestamps from 30 s to MP4", "late.mkv", {}, {}, "late.mp4", ""},
        {"timestamps from 30 s to Matroska", "late.mkv", {}, {}, "late2.mkv", ""},
        {"timestamps from 30 s, short", "late.mkv", {"-t", "2"}, {}, "late3.mp4", "只有 2.0"},
        {"a cut-off download", "cutoff.mkv", {}, {}, "cutoff.mp4", ""},
        {"a cut-off download, short", "cutoff.mkv", {"-t", "1"}, {}, "cutoff2.mp4", "只有 1.0"},
    };
    ExpectVerdicts(cases);
}

TEST_F(OutputCheck, AFileLibavCannotReadFailsOnlyWhenItsFormatIsKnown) {
    for (const char* name : {"broken.mp4", "broken.vyxunknown"}) {
        std::ofstream(dir_->file(name)) << std::string(4096, 'x');
        OutputCheckJob job;
        job.output = dir_->file(name);
        job.source = Source("clip.mp4");
        job.args = {"/usr/bin/ffmpeg", "-i", job.source, job.output};
        const std::string text = CheckToolOutput(job);
        if (std::string(name) == "broken.mp4") {
            EXPECT_EQ(text.rfind("输出文件无法打开：", 0), 0u) << text;
        } else {
            EXPECT_EQ(text, "") << "a format libav does not know is not judged";
        }
    }
}

// MEncoder from an MPEG-4/MP3 AVI writes one decodable picture, every later
// frame a dropped one: its own line is read as written.
TEST_F(OutputCheck, MEncodersHeldPictureFails) {
    if (!vyx::testing::HaveTool("mencoder")) GTEST_SKIP() << "mencoder missing";
    const std::string src = Source("avi.avi"), out = dir_->file("me.avi");
    const Words line{"mencoder", src, "-ovc", "lavc", "-ffourcc", "DX50", "-lavcopts", "vcodec=mpeg4",
                     "-oac", "mp3lame", "-o", out};
    ASSERT_EQ(vyx::testing::RunQuiet(line), 0);
    OutputCheckJob job;
    job.output = out;
    job.source = src;
    job.args = line;
    const std::string text = CheckToolOutput(job);
    EXPECT_NE(text.find("视频只有 1 个数据包"), std::string::npos) << text;
}

// MEncoder's rows whose file is not what its name says, and two whose file is.
TEST_F(OutputCheck, AnMEncoderFileMustBeWhatItsNameSays) {
    if (!vyx::testing::HaveTool("mencoder")) GTEST_SKIP() << "mencoder missing";
    struct Row {
        const char* name;
        const char* source;
        Words options;
        const char* output;
        const char* fault;
    };
    const Row rows[] = {
        {"WMA", "avi.avi", {"-ovc", "frameno", "-oac", "lavc", "-lavcopts", "acodec=wmav2:abitrate=128", "-of", "lavf"},
         "me.WMA", "输出文件有误：含有无法读取的视频流"},
        {"WAV", "avi.avi", {"-ovc", "frameno", "-oac", "pcm"}, "me.WAV", "文件内容是 AVI 格式，与文件名 .wav 不符"},
        {"VIDEO", "clip.mp4", {"-ovc", "copy", "-nosound"}, "me.MP4", "文件内容是 AVI 格式，与文件名 .mp4 不符"},
        {"AUDIO", "avi.avi", {"-ovc", "copy", "-oac", "copy", "-of", "rawaudio"}, "me.AVI", "文件内容是 MP3 格式"},
        {"MP3", "avi.avi", {"-ovc", "frameno", "-oac", "mp3lame", "-of", "rawaudio"}, "me.MP3", ""},
        {"COPY", "avi.avi", {"-ovc", "copy", "-oac", "copy"}, "me2.AVI", ""},
    };
    for (const Row& r : rows) {
        const std::string src = Source(r.source), out = dir_->file(r.output);
        Words line{"mencoder"};
        line.insert(line.end(), r.options.begin(), r.options.end());
        line.insert(line.end(), {src, "-o", out});
        ASSERT_EQ(vyx::testing::RunQuiet(line), 0) << r.name;
        OutputCheckJob job;
        job.output = out;
        job.source = src;
        job.args = line;
        const std::string text = CheckToolOutput(job);
        if (std::string(r.fault).empty()) {
            EXPECT_EQ(text, "") << r.name;
        } else {
            EXPECT_NE(text.find(r.fault), std::string::npos) << r.name << ": " << text;
        }
    }
}

// A line the task run gave (a copy that cuts at keyframes) is not held to a
// length; a stream with a token of packets still fails it.
TEST_F(OutputCheck, AGivenLineIsJudgedByItsStreamsAlone) {
    const std::string src = Source("clip.mp4");
    const std::string cut = dir_->file("given.mp4"), silent = dir_->file("given-silent.mp4");
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-y", "-loglevel", "error", "-ss", "1", "-t", "1", "-i", src, "-c",
                                      "copy", cut}),
              0);
    ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-y", "-loglevel", "error", "-i", src, "-c:v", "copy",
                                      "-frames:a", "1", silent}),
              0);
    OutputCheckJob job;
    job.source = src;
    job.builtLine = false;
    job.output = cut;
    job.args = {"/usr/bin/ffmpeg", "-y", "-ss", "1", "-t", "3", "-i", src, "-vcodec", "copy", "-acodec", "copy", cut};
    EXPECT_EQ(CheckToolOutput(job), "");
    job.output = silent;
    job.args.back() = silent;
    EXPECT_NE(CheckToolOutput(job).find("音频只有 1 个数据包"), std::string::npos);
}

}  // namespace
