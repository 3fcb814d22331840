// The values that change an MEncoder line: rates, size and padding, passes,
// drive sources, time ranges, several sources, switches, subtitles, naming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/commandline/command_line_build.h"
#include "tests/mencoder/mencoder_fixture.h"

namespace vyx::engine::testing {
namespace {

// A plain substring search, so blanks, colons and quotes at the ends of a part count. Many parts
// below end in one to prove that a number or an option list stops there.
bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

TEST_F(MencoderLineTest, SinglePassMp4Line) {
    StandardSettings(engine);
    // The rate and the audio bit rate differ from the 30 and 160 of StandardSettings, so the line
    // must show the later values.
    engine.SetFrameRate(25);
    engine.SetAudioBitRate(128);
    engine.SetForceFormat("mp4");
    EXPECT_EQ(engine.BuildCommandLine(0),
              Head() +
                  " -ovc lavc -lavcopts vcodec=mpeg4:aglobal=1:vglobal=1:vbitrate=800:threads=2"
                  " -vf scale=640:480,harddup -ofps 25 -oac faac -faacopts br=128:mpeg=4:object=2:raw"
                  " -channels 2 -srate 44100 -of lavf -lavfopts format=mp4" +
                  Tail("mp4"));
    // Paths are whole arguments of the vector the tool starts with.
    const auto& args = engine.CommandLineArguments();
    // The indexes below count back from the unsigned size and would wrap round on a shorter
    // vector, so the test has to stop here.
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args.front(), kCore);
    // The vector ends with source, -o and output. Its paths carry no quotes; those belong only to
    // the text form of the line.
    EXPECT_EQ(args[args.size() - 3], source);
    EXPECT_EQ(args[args.size() - 2], "-o");
    EXPECT_EQ(args.back(), out + "/clip.mp4");
}

TEST_F(MencoderLineTest, PaddingAndScaling) {
    StandardSettings(engine);
    engine.SetFrameRate(25);
    engine.SetForceFormat("mp4");
    // At a width of 640, a 16:9 frame is 640 / (16 / 9) = 360 high. The picture is therefore
    // scaled to width 640 and expanded to 640:360, and the requested height of 480 no longer
    // appears.
    engine.SetPadBorder(16.0f / 9.0f);
    EXPECT_TRUE(Has(engine.BuildCommandLine(0), ":threads=2 -vf scale=640:-3,expand=640:360:::1,harddup -ofps 25 -oac"));

    // No requested size: no scale or padding, the frame rate stays.
    engine.SetVideoSize("");
    // The border ratio is still set, but without a size the whole -vf option goes, harddup
    // included.
    const std::string line = engine.BuildCommandLine(0);
    EXPECT_FALSE(Has(line, "scale=")) << line;
    EXPECT_FALSE(Has(line, "expand=")) << line;
    EXPECT_TRUE(Has(line, ":threads=2 -ofps 25 -oac")) << line;
}

// A quality value above 0 is written as crf, fixed_quant or vqscale, depending on the encoder.
// With quality 0 the bit rate is written, and with both at 0 neither appears, as in the first h264
// case.
TEST_F(MencoderLineTest, RateControlForms) {
    struct Case {
        const char* keyword;
        float bitRate;
        int vbr;
        const char* expected;
    } cases[] = {
        {"h264", 0, 0, "-x264encopts threads=2:level_idc=13"},
        {"h264", 0, 23, "-x264encopts crf=23:threads=2:"},
        {"mkv", 900.5f, 0, "-x264encopts bitrate=900.5:threads=2:"},
        {"xvid", 0, 4, "-xvidencopts fixed_quant=4:max_bframes=0:threads=2:turbo -vf"},
        {"svi", 1200, 0, "-xvidencopts bitrate=1200:threads=2:turbo -vf"},
        {"avi", 0, 5, "vcodec=mpeg4:vqscale=5:threads=2:turbo -vf"},
        {"flv", 0, 0, "vcodec=flv:threads=1:mbd=2"},
        {"mpeg", 700, 0, "vcodec=mpeg1video:vbitrate=700:threads=2 -vf"},
        // The disc presets keep their own rates.
        {"pal-dvd", 700, 3, "keyint=15:vrc_buf_size=1835:vrc_maxrate=9600:threads=2 -vf scale=720:576"},
    };
    for (const Case& c : cases) {
        FFmpegX e;
        UseEngine(e);
        StandardSettings(e);
        e.SetForceFormat(c.keyword);
        // Both values must be set after StandardSettings, which would put them back to 800 and 0.
        e.SetVideoBitRate(c.bitRate);
        e.SetVideoVBR(c.vbr);
        const std::string line = e.BuildCommandLine(0);
        EXPECT_TRUE(Has(line, c.expected)) << c.keyword << ": " << line;
    }
}

TEST_F(MencoderLineTest, XvidTwoPasses) {
    StandardSettings(engine);
    engine.SetForceFormat("xvid");
    // The bit rate of 800 from StandardSettings is still there; the quality value takes its place
    // in the line.
    engine.SetVideoVBR(4);
    const std::string first = engine.BuildCommandLine(1);
    EXPECT_TRUE(Has(first, " -ovc xvid -xvidencopts fixed_quant=4:max_bframes=0:threads=2:turbo:pass=1 -vf")) << first;
    const std::string name = engine.OutputFileName();
    // Leaves the file that a real first pass would have written. The second build must keep this
    // name and not move on to a free one.
    Touch(name);
    const std::string second = engine.BuildCommandLine(2);
    EXPECT_TRUE(Has(second, ":turbo:pass=2 -vf")) << second;
    EXPECT_TRUE(second.ends_with(" -passlogfile \"" + PassLogStem(engine.TempFileBase()) + "\" -o \"" + name + "\""))
        << second;
    // The stem is read after the second build, so this match also shows that both passes share one
    // statistics file.
    EXPECT_TRUE(Has(first, " -passlogfile \"" + PassLogStem(engine.TempFileBase()) + "\" -o ")) << first;
}

TEST_F(MencoderLineTest, SingleThreadRowsIgnoreMaxThreads) {
    for (const char* keyword : {"h263", "wmv", "asf", "flv", "mjpeg"}) {
        FFmpegX e;
        UseEngine(e);
        StandardSettings(e);
        // Differs from the 2 of StandardSettings and from the expected 1, so the thread count can
        // only come from the row.
        e.SetMaxThreads(8);
        e.SetForceFormat(keyword);
        const std::string line = e.BuildCommandLine(0);
        EXPECT_TRUE(Has(line, ":threads=1")) << line;
        EXPECT_FALSE(Has(line, "threads=8")) << line;
    }
}

// A drive letter becomes lower case with a slash, E: to e:/, while a device path stays as it is.
// Time range and subtitle are switched on to show that a single drive source drops both; only the
// deinterlace filter gets through.
TEST_F(MencoderLineTest, DriveSources) {
    struct Case {
        const char* drive;
        const char* keyword;
        const char* device;
        const char* ext;
    } cases[] = {
        {"E:", "pal-dvd", " -dvd-device e:/ dvd://1", "mpg"},
        {"E:", "video", " -dvd-device e:/ dvd://1", "mpg"},
        {"E:", "copy", " -dvd-device e:/ dvd://1", "ac3"},
        {"/dev/sr0", "audio", " -dvd-device /dev/sr0 dvd://1", "ac3"},
    };
    for (const Case& c : cases) {
        FFmpegX e;
        // UseEngine isn't called because it would name the fixture's file as the source; its
        // remaining settings are repeated here.
        FFmpegXTestAccess::Settings(e).Core = kCore;
        FFmpegXTestAccess::Settings(e).CoreStatus = 2;
        e.SetFilename(c.drive);
        e.SetOutputDir(out);
        e.SetUcaseNameSuffix(false);
        // Supplies the stem of the output name, disc, in place of one taken from a source file.
        e.SetCustomFileName("disc");
        e.SetForceFormat(c.keyword);
        e.SetDeinterlace(true);
        e.SetTimeStartPoint(30);
        e.SetTimeEndPoint(90);
        e.SetMencEnableSubtitle(true);
        const std::string line = e.BuildCommandLine(0);
        const std::string expectedEnd = std::string(" -vf-add yadif") + c.device + " -o \"" + out + "/disc." + c.ext + "\"";
        EXPECT_TRUE(line.ends_with(expectedEnd)) << line;
        EXPECT_FALSE(Has(line, " -ss ")) << line;
        EXPECT_FALSE(Has(line, " -sub ")) << line;
    }
}

TEST_F(MencoderLineTest, TimeRangeAndSeveralSources) {
    StandardSettings(engine);
    engine.SetForceFormat("avi");
    engine.SetTimeStartPoint(30);
    engine.SetTimeEndPoint(90);
    // -endpos takes a length, not a position: 90 - 30 = 60.
    EXPECT_TRUE(engine.BuildCommandLine(0).ends_with(" -ss 30 -endpos 60" + Tail("avi")));

    engine.SetTimeStartPoint(1.5f);
    engine.SetTimeEndPoint(2.7f);
    // The float difference isn't exactly 1.2, yet it must be written that way. The blank and quote
    // after it prove that no further digits follow.
    EXPECT_TRUE(Has(engine.BuildCommandLine(0), " -ss 1.5 -endpos 1.2 \""));

    // An end of 0 switches the range off altogether, so the start of 30 isn't written either.
    engine.SetTimeEndPoint(0);
    engine.SetTimeStartPoint(30);
    EXPECT_FALSE(Has(engine.BuildCommandLine(0), " -ss "));

    FFmpegX e;
    UseEngine(e);
    const std::string b = dir.file("b clip.avi"), c = dir.file("c.avi");
    e.SetFilename(source + "|" + b + "|" + c + "|F:");
    e.SetForceFormat("avi");
    e.SetTimeStartPoint(10);
    e.SetTimeEndPoint(15);
    const std::string line = e.BuildCommandLine(0);
    EXPECT_TRUE(Has(line, " -ss 10 -endpos 5 \"" + source + "\" -ss 10 -endpos 5 \"" + b + "\" -ss 10 -endpos 5 \"" +
                              c + "\" -ss 10 -endpos 5 -dvd-device f:/ dvd:// -o \""))
        << line;
    // A blank inside a source path does not split its argument.
    const auto& args = e.CommandLineArguments();
    EXPECT_NE(std::find(args.begin(), args.end(), b), args.end());
}

TEST_F(MencoderLineTest, SwitchesAndAdditionalOptions) {
    StandardSettings(engine);
    engine.SetForceFormat("mp3");
    // For an audio row this removes the codec, bit rate, channels and sample rate, leaving
    // -nosound and the container.
    engine.SetDisableAudio(true);
    EXPECT_EQ(engine.BuildCommandLine(0), Head() + " -ovc frameno -nosound -of rawaudio" + Tail("mp3"));

    FFmpegX e;
    UseEngine(e);
    StandardSettings(e);
    e.SetForceFormat("avi");
    // Codec, size and frame rate give way to -ovc frameno, but the deinterlace filter is still
    // added through -vf-add.
    e.SetDisableVideo(true);
    e.SetDeinterlace(true);
    // Outer blanks are trimmed, and the text goes after the output path, separated by one blank.
    e.SetAdditionalScripts("  -noskip -mc 0 ");
    EXPECT_EQ(e.BuildCommandLine(0), Head() + " -ovc frameno" + " -oac mp3lame -lameopts cbr:br=160" +
                                         " -channels 2 -srate 44100 -vf-add yadif" + Tail("avi") + " -noskip -mc 0");
}

TEST_F(MencoderLineTest, SubtitleBesideTheSource) {
    const std::string sub = dir.file("clip.chs.ass");
    // The subtitle must exist before the line is built, since it is looked up on disk by the
    // source's stem.
    Touch(sub);
    // The alignment picks a height by rows of three: 1 to 3 give 90, 4 and 6 give 45, 7 to 9 give
    // 10. Values outside the range, here 0 and 12, fall back to 90.
    struct Case {
        std::int16_t align;
        const char* position;
    } cases[] = {{1, "90"}, {2, "90"}, {3, "90"}, {4, "45"}, {6, "45"}, {7, "10"}, {8, "10"}, {9, "10"}, {0, "90"}, {12, "90"}};
    for (const Case& c : cases) {
        FFmpegX e;
        UseEngine(e);
        e.SetForceFormat("avi");
        e.SetMencEnableSubtitle(true);
        e.SetMencSubtitleFontFileName("/usr/share/fonts/SimHei.ttf");
        e.SetMencSubtitleFontSize(4);
        e.SetMencSubtitleAlign(c.align);
        const std::string line = e.BuildCommandLine(0);
        EXPECT_TRUE(Has(line, std::string(" -sub \"") + sub +
                                  "\" -font \"/usr/share/fonts/SimHei.ttf\" -subfont-text-scale 4 -subfont-outline 1"
                                  " -subfont-blur 2 -subpos " + c.position + " -subdelay 0 -subcp CP936" + Tail("avi")))
            << line;
    }
    // Switched off: no subtitle piece.
    StandardSettings(engine);
    // The subtitle still lies beside the source, so only the switch keeps it out of the line.
    EXPECT_FALSE(Has(engine.BuildCommandLine(0), " -sub "));
}

TEST_F(MencoderLineTest, ExtensionRules) {
    engine.SetForceFormat("copy");
    // Copying takes the source's own extension, and this setting gives it in capitals.
    engine.SetUcaseNameSuffix(true);
    engine.BuildCommandLine(0);
    EXPECT_EQ(engine.OutputFileName(), out + "/clip.MKV");

    FFmpegX e;
    UseEngine(e);
    e.SetForceFormat("copy");
    e.SetUcaseNameSuffix(true);
    // An explicit suffix wins over the source's extension and is written as given, even with
    // capitals switched on.
    e.SetFileNameSuffix("m4v");
    e.BuildCommandLine(0);
    EXPECT_EQ(e.OutputFileName(), out + "/clip.m4v");

    FFmpegX f;
    UseEngine(f);
    // A keyword without options gives just the tool, the source and the output. The output name
    // then ends in a bare dot, as Tail does with an empty extension.
    f.SetForceFormat("ogg");
    EXPECT_EQ(f.BuildCommandLine(0), Head() + Tail(""));
}

}  // namespace
}  // namespace vyx::engine::testing
