// Failures name their cause: sources and entries through the real task run
// with the real ffmpeg and MEncoder on small generated media. Each failing
// row ends in one "发生错误" whose words say why; a row that can give a
// whole file ends 完成 with it.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/process/capture.h"
#include "taskrun_fixture.h"

namespace taskruntest {
namespace {

// The streams of a file as ffprobe lists them: "kind codec", one a stream.
std::vector<std::string> Streams(const std::string& path) {
    const auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name", "-of", "csv=p=0", path});
    std::vector<std::string> out;
    for (const auto& line : vyx::vb::Split(r.output, "\n")) {
        const auto comma = line.find(',');
        if (comma != std::string::npos) out.push_back(line.substr(comma + 1) + " " + line.substr(0, comma));
    }
    return out;
}

double Duration(const std::string& path) {
    const auto r = vyx::platform::process::CaptureOutput(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    return std::atof(r.output.c_str());
}

class FailureWords : public TaskRunTest {
protected:
    std::vector<std::string> statuses;
    std::string wav, cover, clip;

    void SetUp() override {
        TaskRunTest::SetUp();
        if (!vyx::testing::HaveTool("ffmpeg") || !vyx::testing::HaveTool("ffprobe")) GTEST_SKIP() << "ffmpeg missing";
        RealEngineIntoOut(statuses);
        wav = dir.file("in/tone.wav");
        vyx::testing::ClipSpec sound;
        sound.video = false;
        ASSERT_TRUE(vyx::testing::MakeClip(wav, sound));
        const std::string picture = dir.file("in/front.png");
        ASSERT_EQ(vyx::testing::RunQuiet({"ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                          "testsrc=s=64x64", "-frames:v", "1", picture}),
                  0);
        cover = dir.file("in/song.mp3");
        ASSERT_TRUE(vyx::testing::MakeToneMp3WithCover(cover, picture, 2));
        clip = dir.file("in/clip.avi");
        ASSERT_TRUE(vyx::testing::MakeClip(clip, {.seconds = 1}));
    }

    // Runs one task of `source` into `entry`: the info lines and the comment
    // of the one error line ("" when none).
    struct Outcome {
        std::vector<std::string> lines;
        std::vector<std::string> errors;  // the comments of the "发生错误" lines
        std::string done;                 // the output of a "完成" line
    };
    Outcome RunOne(const std::string& source, const std::string& entry) {
        infoList->Clear();
        taskList->Clear();
        statuses.clear();
        taskList->AddItem({.ListKey = "", .Text = "t", .TextOther = "", .TextPath = source});
        run->RunTaskList(entry);
        Outcome o;
        o.lines = InfoTexts();
        for (int i = 0; i < infoList->ListCount(); ++i) {
            if (infoList->List(i) == "发生错误") o.errors.push_back(infoList->ListComment(i));
            if (infoList->List(i).rfind("完成 | ", 0) == 0) o.done = infoList->List(i).substr(std::string("完成 | ").size());
        }
        return o;
    }
};

TEST_F(FailureWords, EachFailureNamesItsCause) {
    const std::string dvReason =
        "转换程序出错退出，退出代码: 1（Can't initialize DV format! Make sure that you supply exactly two streams: "
        "video: 25fps or 29.97fps, audio: 2ch/48|44|32kHz/PCM (50Mbps allows an optional second audio stream)）";
    const struct {
        const std::string* source;
        const char* entry;
        std::string error;
    } rows[] = {
        // The muxer's reason, not the encoder's statistics or the header
        // failure after it (which reads as a permission problem), without
        // the component's address.
        {&wav, "psp", "转换程序出错退出，退出代码: 1（PSP mode need one video and one audio stream）"},
        {&wav, "pal-dv", dvReason},
        {&wav, "ntsc-dv", dvReason},
        {&wav, "film-dv", dvReason},
        // What the source lacks, before the tool runs.
        {&wav, "jpg", "来源文件没有视频画面，无法生成 JPG 图片"},
        {&wav, "tif", "来源文件没有视频画面，无法生成 TIF 图片"},
        {&wav, "bmp", "来源文件没有视频画面，无法生成 BMP 图片"},
        {&wav, "amv", "AMV 格式需要一个视频流和一个音频流，来源文件没有视频流"},
        {&clip, "jpeg+thm", "JPEG+THM 只能由图片文件生成，来源文件不是图片"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entry);
        const Outcome o = RunOne(*row.source, row.entry);
        EXPECT_TRUE(o.done.empty()) << o.done;
        EXPECT_EQ(o.errors, std::vector<std::string>{row.error})
            << testing::PrintToString(o.lines) << testing::PrintToString(statuses);
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
            ADD_FAILURE() << "left behind: " << entry.path();
    }
}

// A cover is a picture the old tools took for a one-picture video: MP4 and
// MOV get it as their video beside the whole sound, as AVI does; a WAV gives
// the sound alone.
TEST_F(FailureWords, AnAudioSourceWithACoverGivesAWholeFile) {
    const struct {
        const std::string* source;
        const char* entry;
        std::vector<std::string> streams;
    } rows[] = {
        {&cover, "mp4", {"video mpeg4", "audio aac"}},
        {&cover, "mov", {"video mpeg4", "audio aac"}},
        {&cover, "avi", {"video mpeg4", "audio mp2"}},
        {&wav, "mp4", {"audio aac"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.entry) + " from " + *row.source);
        const Outcome o = RunOne(*row.source, row.entry);
        EXPECT_TRUE(o.errors.empty()) << testing::PrintToString(o.errors) << testing::PrintToString(statuses);
        ASSERT_FALSE(o.done.empty()) << testing::PrintToString(o.lines);
        EXPECT_EQ(Streams(o.done), row.streams);
        EXPECT_NEAR(Duration(o.done), 2.0, 0.2);
        std::filesystem::remove(o.done);
    }
}

// The MEncoder rows whose codecs Debian's MEncoder lacks are refused before
// the run with the codec's name. Its codec lists are asked once: a wrapper
// that logs its arguments shows a single listing run for sixteen tasks.
TEST_F(FailureWords, MEncoderRowsItCannotEncodeAreRefusedBeforeTheRun) {
    if (!vyx::testing::HaveTool("mencoder")) GTEST_SKIP() << "mencoder missing";
    const std::string probe = vyx::platform::process::CaptureOutput({"mencoder", "-oac", "help"}).output;
    if (probe.find(" faac ") != std::string::npos) GTEST_SKIP() << "this MEncoder has faac";
    const std::string log = dir.file("mencoder.log");
    const std::string wrapper = dir.file("tools/mencoder");
    std::ofstream(wrapper) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << log << "'\nexec /usr/bin/mencoder \"$@\"\n";
    ASSERT_EQ(::chmod(wrapper.c_str(), 0755), 0);
    modMain::Program().ToolPaths.MEncoderPath = wrapper;
    const std::string mp4 = dir.file("in/clip.mp4");
    ASSERT_TRUE(vyx::testing::MakeClip(mp4, {.seconds = 1}));
    const std::string* sources[] = {&clip, &mp4};
    for (const std::string* source : sources) {
        for (const char* entry : {"mkv/me", "h264/me", "mp4/me", "mov/me", "psp/me", "ipod/me", "iphone/me", "m4a/me"}) {
            SCOPED_TRACE(std::string(entry) + " from " + *source);
            const Outcome o = RunOne(*source, entry);
            EXPECT_TRUE(o.done.empty()) << o.done;
            EXPECT_EQ(o.errors, std::vector<std::string>{"安装的 MEncoder 没有 faac 音频编码器，无法转换为这种格式"})
                << testing::PrintToString(o.lines) << testing::PrintToString(statuses);
        }
    }
    std::vector<std::string> runs;
    {
        std::ifstream in(log);
        for (std::string l; std::getline(in, l);) runs.push_back(l);
    }
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "-oac help -ovc help"), 1) << testing::PrintToString(runs);
    // No conversion was started.
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const std::string& l) { return l.find(" -o ") != std::string::npos; }),
              0)
        << testing::PrintToString(runs);
}

}  // namespace
}  // namespace taskruntest
