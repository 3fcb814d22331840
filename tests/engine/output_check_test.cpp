// The check of a written output on small files the installed tools make from
// generated clips: each output is made by one line while the check is told
// the line the job asked for, so a file that is short, silent, standing still
// or missing a stream is judged as a tool that wrote it would leave it; whole
// files of every kind (cuts, audio, a picture, a still source, a format libav
// does not know) pass.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/output_check.h"
#include "tests/support/test_media.h"

namespace {

using vyx::engine::CheckToolOutput;
using vyx::engine::OutputCheckJob;
using vyx::testing::TempDir;

using Words = std::vector<std::string>;

struct Case {
    const char* name;
    // clip.mp4 and clip.mkv (4 s of video and audio), avi.avi (MPEG-4 and
    // MP3), still.mp4 (one colour), wav.wav, cover.mp3 (a tone with a cover)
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
    }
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
        // Matroska states no stream's own length: the whole file is judged.
        {"short of Matroska", "clip.mkv", {"-t", "2"}, {}, "short2.mp4", "输出文件不完整：只有 2.0"},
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
    for (const Case& c : cases) {
        const std::string text = Check(c);
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(text, "") << c.name;
        } else {
            EXPECT_NE(text.find(c.fault), std::string::npos) << c.name << ": " << text;
        }
    }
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
