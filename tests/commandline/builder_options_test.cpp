// Options of the FFmpeg line that depend on single settings: rates, threads,
// volume, strictness, metadata, time range, passes, extra tracks, disc
// sources, AviSynth input, the output summary and bad input.
#include <gtest/gtest.h>

#include <functional>

#include "platform/process/command_line.h"
#include "platform/runtime/vb.h"
#include "engine/commandline/command_line_build.h"
#include "platform/files/temp_files.h"
#include "tests/commandline/builder_fixture.h"

namespace vyx::engine::testing {
namespace {

// Tests here build the whole tool line from a BuilderFixture and look for pieces of text in it.
// The table tests hand their rows to RunCases, which gives each row its own fixture, lets the row
// change settings and then builds one line. The other tests drive the engine directly, because
// they compare several passes, the argument vector, the output name or the summary. Those results
// are filled in by Build, so each check of them comes after the call it belongs to.
bool Has(const std::string& line, const std::string& piece) { return line.find(piece) != std::string::npos; }

// The pieces are plain substrings, so their blanks matter. The absent piece " -r " needs its
// closing blank: without it, " -re" would count as a frame rate.
struct OptionCase {
    const char* name;
    std::function<void(BuilderFixture&)> set;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Each case gets a new fixture, so no setting leaks into the next row. The EXPECT checks let the
// remaining pieces and rows run after a failure, and the case name in the message tells which row
// it was.
void RunCases(const std::vector<OptionCase>& cases, int pass = 0) {
    for (const OptionCase& c : cases) {
        BuilderFixture f;
        c.set(f);
        const std::string line = f.Build(pass);
        for (const std::string& p : c.present) EXPECT_TRUE(Has(line, p)) << c.name << ": no \"" << p << "\" in " << line;
        for (const std::string& p : c.absent) EXPECT_FALSE(Has(line, p)) << c.name << ": \"" << p << "\" in " << line;
    }
}

// One quality number takes three forms: VideoVBR 23 becomes -crf for x264, -cqp when
// x264QualityMode is 1, and -qscale for mpeg4, each time in place of the fixture's -b 800K. The
// word h264 counts as x264 even with no VideoCodec set. For sound, AudioQuality wins over the 128K
// bit rate. The format can override a setting too: ogg turns 6 channels into 2, ac3 turns 44100
// into 48000, and wav drops the bit rate.
TEST(BuilderOptions, Rates) {
    RunCases({
        {"crf for x264", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().VideoCodec = "libx264"; f.s().VideoVBR = 23; },
         {" -vcodec libx264 -crf 23 -s 320x240"}, {" -b 800K"}},
        {"cqp for x264", [](auto& f) { f.s().ForceFormat = "h264"; f.s().VideoVBR = 23; f.s().x264QualityMode = 1; },
         {" -cqp 23"}, {" -crf"}},
        {"qscale", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().VideoCodec = "mpeg4"; f.s().VideoVBR = 23; },
         {" -qscale 23"}, {" -crf", " -b 800K"}},
        {"no bit rate", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().VideoBitRate = 0; },
         {" -t 60 -s 320x240 -r 25"}, {" -b "}},
        {"frame rate 0", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().FrameRate = 0; },
         {" -s 320x240 -re -ab 128K"}, {" -r "}},
        {"fractional rates", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().FrameRate = 29.97f; f.s().VideoBitRate = 1500.5f; },
         {" -b 1500.5K -bt 1500.5K", " -r 29.97"}, {}},
        {"quality before bit rate", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().AudioQuality = 4; },
         {" -aq 4 -ar 44100"}, {" -ab "}},
        {"ogg keeps two channels", [](auto& f) { f.s().ForceFormat = "ogg"; f.s().AudioChannels = 6; },
         {" -ac 2  -threads"}, {" -ac 6"}},
        {"ac3 at 48000", [](auto& f) { f.s().ForceFormat = "ac3"; }, {" -ar 48000"}, {" -ar 44100"}},
        {"wav without a rate", [](auto& f) { f.s().ForceFormat = "wav"; }, {" -vn -ar 44100 -ac 2"}, {" -ab", " -aq"}},
        {"no audio values", [](auto& f) {
             // With all three sound values at 0 nothing stands between the frame rate and the
             // thread count, which the joined piece " -r 25 -threads 2" shows.
             f.s().ForceFormat = "mp4"; f.s().AudioBitRate = 0; f.s().AudioSampleRate = 0; f.s().AudioChannels = 0; },
         {" -r 25 -threads 2"}, {" -ab", " -ar", " -ac"}},
    });
}

// A count of 1 is not written, and flv and mjpeg take no count at all, even with 4 set. x264
// differs in two ways: 0 is written as -threads 0, and the codec outweighs the container, so
// libx264 in flv does get its -threads 4.
TEST(BuilderOptions, Threads) {
    RunCases({
        {"flv", [](auto& f) { f.s().ForceFormat = "flv"; f.s().MaxThreads = 4; }, {}, {" -threads"}},
        {"mjpeg", [](auto& f) { f.s().ForceFormat = "mjpeg"; f.s().MaxThreads = 4; }, {}, {" -threads"}},
        {"one thread", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().MaxThreads = 1; }, {}, {" -threads"}},
        {"four", [](auto& f) { f.s().ForceFormat = "mp4"; f.s().MaxThreads = 4; }, {" -threads 4 -f mp4"}, {}},
        {"x264 zero", [](auto& f) { f.s().ForceFormat = "h264"; f.s().MaxThreads = 0; }, {" -threads 0"}, {}},
        {"x264 one", [](auto& f) { f.s().ForceFormat = "h264"; f.s().MaxThreads = 1; }, {}, {" -threads"}},
        {"x264 in flv", [](auto& f) { f.s().ForceFormat = "flv"; f.s().VideoCodec = "libx264"; f.s().MaxThreads = 4; },
         {" -threads 4"}, {}},
    });
}

// Volume is a percentage of 256 with the fraction dropped: 150 gives 384, 33 gives 84.48 and so
// 84, and -50 gives -128. A volume of 0 writes no option. A Strict value without a word, such as
// 9, writes none either.
TEST(BuilderOptions, Extras) {
    RunCases({
        {"volume 150", [](auto& f) { f.s().AudioVolume = 150; }, {" -vol 384"}, {}},
        {"volume 100", [](auto& f) { f.s().AudioVolume = 100; }, {" -vol 256"}, {}},
        {"volume 33", [](auto& f) { f.s().AudioVolume = 33; }, {" -vol 84"}, {}},
        {"volume -50", [](auto& f) { f.s().AudioVolume = -50; }, {" -vol -128"}, {}},
        {"volume 0", [](auto& f) { f.s().AudioVolume = 0; }, {}, {" -vol"}},
        {"strict 4", [](auto& f) { f.s().Strict = 4; }, {" -strict inofficial"}, {}},
        {"strict 5", [](auto& f) { f.s().Strict = 5; }, {" -strict experimental"}, {}},
        {"strict 9", [](auto& f) { f.s().Strict = 9; }, {}, {" -strict"}},
        {"in order", [](auto& f) {
             // The settings are assigned in another order than the one expected, so the line's
             // order comes from the builder alone. The expected text is one joined piece, which
             // fails if two options swap or another gets between them. The user's own options come
             // after the builder's and before -f. Volume 50 gives 128.
             f.s().ForceFormat = "mp4"; f.s().Deinterlace = true; f.s().CopyTimeStamps = true; f.s().Strict = 1;
             f.s().AudioVolume = 50; f.s().MetaData_Comment = "c"; f.s().MetaData_Title = "t";
             f.s().MetaData_Author = "a"; f.s().MetaData_Copyright = "r"; f.s().AdditionalScripts = "-g 250"; },
         {" -threads 2 -metadata comment=\"c\" -metadata title=\"t\" -metadata author=\"a\" -metadata copyright=\"r\""
          " -deinterlace -vol 128 -copyts -strict very -g 250 -f mp4"}, {}},
        {"title with the base name", [](auto& f) { f.s().MetaData_Title = "%FileName% (HD)"; },
         {" -metadata title=\"a (HD)\""}, {}},
        {"subtitle group", [](auto& f) {
             // The subtitle options sit between the sound group and the thread count, so both
             // neighbours are part of the expected piece.
             f.s().SubtitleCodec = "mov_text"; f.s().SubtitleLanguage = "chi"; f.s().SubtitleFourccTag = "tx3g";
             f.s().SubtitleBitstreamFilter = "x"; },
         {" -ac 2 -scodec mov_text -slang chi -stag tx3g -sbsf x -threads 2"}, {}},
        {"disabled streams", [](auto& f) {
             // A disabled stream loses its whole group and leaves only its switch: the fixture's
             // size, rates and channels are still set, yet -vn -an -sn follows the time range
             // directly.
             f.s().DisableVideo = true; f.s().DisableAudio = true; f.s().DisableSubtitle = true; },
         {" -t 60 -vn -an -sn -threads 2"}, {" -b 800K"}},
    });
    // The time stamp holds the clock time of the build, so it can't be a fixed piece in the table
    // above and is matched by its shape.
    BuilderFixture f;
    f.s().TimeStamp = true;
    const std::string line = f.Build();
    // This text is 23 characters long, so at + 23 is the first character of the time.
    const auto at = line.find(" -threads 2 -timestamp ");
    // The test must stop here when the text is missing, because the offset below would then be
    // computed from npos.
    ASSERT_NE(at, std::string::npos) << line;
    // Ten characters cover the eight of hh:mm:ss, a blank and the quote that opens the output
    // path. Each # stands for one digit.
    EXPECT_TRUE(vb::Like(line.substr(at + 23, 10), "##:##:## \"")) << line;
}

// The argument vector holds each text as the tool should receive it, without the quoting the line
// needs. The inner quotes, the ampersand and the bar stay inside one element, so the bar here does
// not split the command as the separate "|" of a disc source does.
TEST(BuilderOptions, MetadataTextsStayWholeArguments) {
    BuilderFixture f;
    f.s().MetaData_Comment = "say \"hi\" & go | now";
    f.s().MetaData_Author = "Zhang San";
    f.Build();
    const auto& args = f.engine.CommandLineArguments();
    EXPECT_NE(std::find(args.begin(), args.end(), "comment=say \"hi\" & go | now"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "author=Zhang San"), args.end());
    // The output path closes the vector, also without quotes.
    EXPECT_EQ(args.back(), f.Out("a.avi"));
}

// For x264 the first pass replaces AdditionalScripts with AdditionalPass1Scripts and drops sound
// and subtitles. The second pass brings the sound back and uses the common options. Both lines
// must name the same statistics stem, as the second pass reads what the first one wrote.
TEST(BuilderOptions, PassesAndUserOptions) {
    BuilderFixture f;
    f.s().ForceFormat = "h264";
    f.s().Twopass = true;
    f.s().AdditionalScripts = "-bf 3";
    f.s().AdditionalPass1Scripts = "-fastfirstpass 1";
    const std::string first = f.Build(1);
    // Both passes keep their statistics under one stem in the temporary folder.
    const std::string log = " -passlogfile \"" + PassLogStem(f.engine.TempFileBase()) + "\" \"";
    // The prefix is checked with its slash, so a sibling folder whose name merely begins the same
    // way would not pass.
    ASSERT_TRUE(PassLogStem(f.engine.TempFileBase()).starts_with(vyx::platform::files::PrivateTempFolder() + "/"));
    EXPECT_TRUE(Has(first, " -r 25 -an -sn -threads 2 -fastfirstpass 1 -pass 1" + log)) << first;
    EXPECT_FALSE(Has(first, "-bf 3"));
    const std::string second = f.Build(2);
    EXPECT_TRUE(Has(second, " -ab 128K -ar 44100 -ac 2 -threads 2 -bf 3 -pass 2" + log)) << second;
    // The status follows the pass number of the latest Build, so it has to be read before the
    // single-pass build below.
    EXPECT_EQ(f.engine.TwoPassStatus(), "2");
    EXPECT_TRUE(f.engine.Processing());
    // Twopass is still true here. The argument 0 alone keeps the statistics file out of the line.
    EXPECT_FALSE(Has(f.Build(0), "-passlogfile"));

    BuilderFixture g;  // not x264: pass 1 keeps the common user options
    g.s().ForceFormat = "mp4";
    g.s().AdditionalScripts = "-bf 3";
    g.s().AdditionalPass1Scripts = "-fastfirstpass 1";
    EXPECT_TRUE(Has(g.Build(1), " -bf 3 -f mp4 -pass 1"));
    EXPECT_EQ(g.engine.TwoPassStatus(), "1");
}

// The first stream belongs to the main output, so a count of 3 gives two -newaudio groups and a
// count of 1 gives no -newvideo. Each group repeats the codec and the sound values.
TEST(BuilderOptions, ExtraTracksAfterTheOutput) {
    BuilderFixture f;
    f.s().ForceFormat = "mkv";
    f.s().MultiAudioTrackSupport = true;
    f.s().MultiVideoTrackSupport = true;
    f.s().AudioStreamCount = 3;
    f.s().VideoStreamCount = 1;
    f.s().AudioCodec = "mp3";
    const std::string line = f.Build(1);  // in pass 1 too
    const std::string tail = "\"" + f.Out("a.mkv") + "\" -newaudio -acodec mp3 -ab 128K -ar 44100 -ac 2"
                             " -newaudio -acodec mp3 -ab 128K -ar 44100 -ac 2";
    // Comparing the end of the line shows that the groups follow the output path and that nothing
    // comes after them.
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    EXPECT_FALSE(Has(line, "-newvideo"));
}

// A drive has no file to open, so MEncoder copies the title to its standard output (-o -) and
// FFmpeg reads it from standard input (-i -). The drive letter is written in lower case for the
// device but keeps its case in the output name.
TEST(BuilderOptions, DiscDriveSourcePipesThroughMEncoder) {
    BuilderFixture f;
    f.engine.SetFilename("D:");
    f.s().ForceFormat = "";
    const std::string line = f.Build();
    const std::string head = "\"/t/mencoder.exe\" -dvd-device d:/ dvd://1 -really-quiet -oac copy -ovc copy -o -|"
                             "\"/t/ffmpeg.exe\" -v 1 -y -i - -ss 10 -t 60";
    EXPECT_EQ(line.substr(0, head.size()), head);
    EXPECT_EQ(f.s().OutputFileName, f.Out("D.mpg"));
    const auto& args = f.engine.CommandLineArguments();
    // The checks below index up to 12, so a shorter vector must end the test first.
    ASSERT_GE(args.size(), 14u);
    EXPECT_EQ(args[0], "/t/mencoder.exe");
    EXPECT_EQ(args[10], "-");
    // The bar is an element of its own and marks where the first program's arguments end and the
    // second's begin.
    EXPECT_EQ(args[11], "|");
    EXPECT_EQ(args[12], "/t/ffmpeg.exe");

    // From a disc, sound alone gets the extension ac3, as there is no source extension to keep.
    BuilderFixture g;
    g.engine.SetFilename("E:");
    g.s().ForceFormat = "audio";
    g.Build();
    EXPECT_EQ(g.s().OutputFileName, g.Out("E.ac3"));

    BuilderFixture h;  // the drive's device path
    h.engine.SetFilename("/dev/sr0");
    h.s().ForceFormat = "video";
    const std::string device = h.Build();
    EXPECT_EQ(device.rfind("\"/t/mencoder.exe\" -dvd-device /dev/sr0 dvd://1 -really-quiet", 0), 0u) << device;
    EXPECT_EQ(h.s().OutputFileName, h.Out("sr0.mpg")) << "the device name alone, not its folders";
}

// The fixture's range of 10 s to 70 s is still set, but with a script as input neither -ss nor -t
// is written. Rotating by 90 degrees swaps the sides, so 640x480 is written as 480x640.
TEST(BuilderOptions, AviSynthInputHasNoTimeRange) {
    BuilderFixture f;
    f.s().AVSEnabled = true;
    f.s().AVSVideoRotate = 90;
    f.s().VideoSize = "640x480";
    f.s().ForceFormat = "mp4";
    const std::string line = f.Build();
    const std::string script = f.engine.TempFileBase() + ".avs";
    // Everything before the bit rate is compared as a whole, so a leftover -t would fail here too.
    EXPECT_EQ(line.substr(0, line.find(" -b ")), "\"/t/ffmpeg.exe\" -v 1 -y -i \"" + script + "\"");
    EXPECT_FALSE(Has(line, " -ss "));
    EXPECT_TRUE(Has(line, " -s 480x640 "));
    EXPECT_EQ(f.engine.ToolInputFile(), script);
}

// With both time points at 0 the full 60 s of the source are reported. A set PadBorder is shown
// behind the size.
TEST(BuilderOptions, OutputSummary) {
    BuilderFixture f;
    f.s().ForceFormat = "mp4";
    f.s().VideoSize = "640x360";
    f.s().VideoWidth = 1280;
    f.s().VideoHeight = 720;
    f.s().TimeEndPoint = 0;
    f.s().TimeStartPoint = 0;
    f.s().VideoCodec = "libx264";
    f.s().AudioCodec = "libfaac";
    f.s().PadBorder = 1.7778f;
    f.Build();
    EXPECT_EQ(f.engine.OutputInfo(), "00:01:00.000, MP4, libx264, 640x360 -> 1.7778, 25fps, libfaac, 44100Hz, 2ch");

    BuilderFixture g;  // source values where no output value is set; crop and pad in the size
    g.s().ForceFormat = "";
    g.s().FrameRate = 0;
    g.s().AudioSampleRate = 0;
    g.s().AudioChannels = 0;
    g.src().FrameRate = 29.97f;
    g.s().VideoCropLeft = 10;
    g.s().VideoPadTop = 8;
    g.Build();
    // The size is the requested 320x240 less 10 for the crop and plus 8 for the pad, hence
    // 310x248. The rate, sample rate and channels come from the source because their settings are
    // 0. No codec is set, so no codec name appears.
    EXPECT_EQ(g.engine.OutputInfo(), "00:01:00.000, AVI, 310x248, 29.97fps, 44100Hz, 2ch");
}

// The manual filters work on the probed 640x480: cropping 2 from the top leaves 478 lines, and 4
// on the left makes 644 columns. Scaling comes next, and only then the automatic border, which
// works on the scaled picture: 640 / 1.7778 is 360 lines, so 120 go, 60 of them from the top.
// Swapping these steps would apply the numbers to a picture of another size.
TEST(BuilderOptions, PictureGroupOrder) {
    BuilderFixture f;
    f.s().ForceFormat = "xvid";
    f.s().VideoSize = "640x480";
    f.s().PadBorder = 1.7778f;
    f.s().VideoCropTop = 2;
    f.s().VideoPadLeft = 4;
    f.s().VideoPadColor = "336699";
    EXPECT_TRUE(Has(f.Build(), " -bt 800K -vf crop=0:2:640:478 -vf pad=644:480:4:0:0x996633 -s 640x480"
                               " -vf crop=0:60:640:360 -aspect 1.7778 -r 25"));
}

// Values that can't be used drop their own option and leave the rest of the line intact. A size of
// "big" loses only -s, and negative crops give no filter. An unknown format word is passed on to
// -f as it is, blanks included.
TEST(BuilderOptions, BadInputKeepsDefaults) {
    RunCases({
        {"no source size and a border", [](auto& f) {
             // With no probed and no requested size there is nothing to compute a border or a
             // ratio from, so even xvid, which otherwise writes -aspect, goes without.
             f.s().VideoWidth = 0; f.s().VideoHeight = 0; f.s().VideoSize = ""; f.s().PadBorder = 1.5f;
             f.s().ForceFormat = "xvid"; },
         {" -b 800K -bt 800K -r 25"}, {" -vf", " -aspect", " -s "}},
        {"size text without numbers", [](auto& f) { f.s().VideoSize = "big"; }, {" -bt 800K -r 25"}, {" -s "}},
        {"negative crop", [](auto& f) { f.s().VideoCropLeft = -20; f.s().VideoCropRight = -4; }, {}, {" -vf"}},
        {"unknown word with blanks", [](auto& f) { f.s().ForceFormat = "my fmt"; }, {" -f my fmt \""}, {}},
    });
}

}  // namespace
}  // namespace vyx::engine::testing
