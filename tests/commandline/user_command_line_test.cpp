// User command lines: the placeholders filled from the build, and file names
// that cannot add or split an argument.
#include <gtest/gtest.h>

#include "tests/commandline/builder_fixture.h"

namespace vyx::engine::testing {
namespace {

// One fixture serves every row of the table, so each Build has to pick up the new CommandLine and
// carry nothing over from the row before.
TEST(UserCommandLine, PlaceholderValues) {
    struct Case {
        const char* commandLine;
        float padBorder;
        std::string expected(BuilderFixture& f) const;
    };
    BuilderFixture f;
    f.s().ForceFormat = "mp4";
    f.s().FrameRate = 29.97f;
    f.s().AudioQuality = 4;
    f.s().VideoVBR = 0;
    const std::string in = "/v/a.avi";
    const std::string out = f.Out("a.mp4");
    // Each pair is a command line and the text it must become. The test sets no size, bit rate,
    // sample rate or channel count, so 320x240, 800, 128, 44100 and 2 come with the fixture.
    // Placeholder names match by exact case.
    const std::pair<std::string, std::string> cases[] = {
        {"#InputFileName# to #OutputFileName# at #VideoHeight#", in + " to " + out + " at 240"},
        {"#VideoWidth#x#VideoHeight# #VideoBitRate# #VideoVBR# #VideoFrameRate#", "320x240 800 0 29.97"},
        {"#AudioBitRate# #AudioQuality# #AudioSampleRate# #AudioChannels#", "128 4 44100 2"},
        {"#videowidth# #VIDEOWIDTH#", "#videowidth# #VIDEOWIDTH#"},
        {"ffmpeg -i x", "ffmpeg -i x"},
    };
    for (const auto& [commandLine, expected] : cases) {
        f.s().CommandLine = commandLine;
        EXPECT_EQ(f.Build(), expected) << commandLine;
    }
    // PadBorder changes #VideoHeight#, so it is set only after the table: the template that gave
    // 240 there now gives -3.
    f.s().PadBorder = 1.333f;
    f.s().CommandLine = "#InputFileName# to #OutputFileName# at #VideoHeight#";
    EXPECT_EQ(f.Build(), in + " to " + out + " at -3");
}

TEST(UserCommandLine, FileNamesStayOneArgument) {
    BuilderFixture f;
    const std::string folder = f.Out("a|b & \"c\" d");
    ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    const std::string source = f.Out("my \"clip\" & more.avi");
    f.engine.SetFilename(source);
    f.s().OutputDir = folder + "/";
    f.s().ForceFormat = "mp4";
    // The input placeholder stands in quotes and the output one does not, so both ways of writing
    // a path are covered.
    f.s().CommandLine = "ffmpeg -i \"#InputFileName#\" -vf \"scale=#VideoWidth#:#VideoHeight#\" -y #OutputFileName#";
    const std::string line = f.Build();
    const std::string out = folder + "/my \"clip\" & more.mp4";
    EXPECT_EQ(line, "ffmpeg -i \"" + source + "\" -vf \"scale=320:240\" -y " + out);
    // The line keeps the inner quotes as they are, so splitting it again at quotes or spaces would
    // break the paths. The argument list is therefore checked on its own.
    const std::vector<std::string> expected = {"ffmpeg", "-i", source, "-vf", "scale=320:240", "-y", out};
    EXPECT_EQ(f.engine.CommandLineArguments(), expected);
}

TEST(UserCommandLine, BuiltLineKeepsQuotedPathsWhole) {
    BuilderFixture f;
    // "|" joins sources in Filename, so it can only come in through the folder.
    const std::string source = f.Out("x \"y\" & w.avi");
    f.engine.SetFilename(source);
    f.s().OutputDir = f.Out("o | p/");
    f.s().ForceFormat = "mp4";
    f.Build();
    const auto& args = f.engine.CommandLineArguments();
    // The line opens with the core, -v, 1, -y and -i, which puts the source at index 5. The size
    // is asserted first because args[5] must exist.
    ASSERT_GE(args.size(), 6u);
    EXPECT_EQ(args[0], kCore);
    EXPECT_EQ(args[5], source);
    EXPECT_EQ(args.back(), f.Out("o | p/x \"y\" & w.mp4"));
}

}  // namespace
}  // namespace vyx::engine::testing
