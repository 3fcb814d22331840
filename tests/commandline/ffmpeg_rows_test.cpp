// Every output format row of the FFmpeg option set, with one probe result and
// one set of settings.
#include <gtest/gtest.h>

#include "platform/process/command_line.h"
#include "tests/commandline/builder_fixture.h"

namespace vyx::engine::testing {
namespace {

// Compares the full line of each listed format word with the text expected for it. Rows() puts
// that text together from shared fragments, and the main test sets the word on a new fixture,
// builds, and checks the line, the stored output name and the argument vector against it. The
// smaller tests below cover what a fixed row can't show: how codec settings, the tool's codec list
// and the source's extension change a row.
struct RowCase {
    std::string word;
    std::string middle;  // between the head and the output path
    std::string leaf;    // output file name
};

// The fragments spell out the fixture's values and each starts with its own blank, so they can be
// joined without separators. A change to the fixture's rates, size or threads has to be repeated
// here.
const std::string VF = " -b 800K -bt 800K -s 320x240 -r 25";
// The ratio comes from the requested size, 320 / 240 = 1.3333, and stands between size and frame
// rate. The xvid and svi rows use it.
const std::string VFA = " -b 800K -bt 800K -s 320x240 -aspect 1.3333 -r 25";
const std::string AF = " -ab 128K -ar 44100 -ac 2";
const std::string T = " -threads 2";

const char* const kPsp =
    " -mbd 2 -coder 1 -cmp 2 -subcmp 2 -flags +loop -trellis 2 "
    "-partitions parti4x4+parti8x8+partp4x4+partp8x8+partb8x8 -vlevel 13 -f psp";
// Both palm sizes end with these options and differ only in the rates and limits before them.
const char* const kPalmTail = " -bufsize 4096 -mbd 2 -flags +4mv -trellis -aic -cmp 2 -subcmp 2 -g 300";

// A row holds only the middle of the line. The test adds the common head before it and the quoted
// output path after it.
std::vector<RowCase> Rows() {
    // This is the usual shape of picture, sound, threads and then the format's own tail. Rows that
    // leave out a group, such as flv without threads, are written out in full instead.
    auto full = [](const std::string& tail) { return VF + AF + T + tail; };
    std::vector<RowCase> rows;
    auto add = [&](const std::string& word, std::string middle, const std::string& leaf) {
        rows.push_back(RowCase{word, std::move(middle), leaf});
    };
    // A -target word brings its own rates and sound values, so only the size and the thread count
    // of the settings remain.
    for (const char* w : {"pal-dvd", "ntsc-dvd", "film-dvd", "pal-vcd", "ntsc-vcd", "film-vcd", "pal-svcd",
                          "ntsc-svcd", "film-svcd", "pal-dv", "ntsc-dv"})
        add(w, " -s 320x240" + T + " -target " + w, "a.mpg");
    // DV of 480 lines plays 29.97 frames a second, film or not.
    add("film-dv", " -s 320x240" + T + " -target film-dv -r 30000/1001", "a.mpg");
    add("mp4", full(" -f mp4"), "a.mp4");
    add("avi", VF + " -acodec mp2" + AF + T + " -f avi", "a.avi");
    add("flv", VF + AF + " -f flv", "a.flv");
    add("mov", full(" -f mov"), "a.mov");
    add("mkv", full(" -f matroska"), "a.mkv");
    add("divx", full(" -vtag divx -f avi"), "a.avi");
    add("xvid", VFA + AF + T + " -vtag xvid -f avi", "a.avi");
    add("3gp", VF + AF + " -f 3gp", "a.3gp");
    add("h263", VF + AF + " -f 3gp", "a.3gp");
    // This row has no -f; the mp4 extension of the output name is all that tells the container.
    add("h264", full(""), "a.mp4");
    add("wmv", VF + AF + " -f asf", "a.wmv");
    add("asf", VF + AF + " -f asf", "a.asf");
    add("wma", " -vn" + AF, "a.wma");
    add("mp4s", full(" -vtag MP4S -f asf"), "a.asf");
    add("psp", full(kPsp), "a.mp4");
    add("ipod", full(" -f ipod"), "a.m4v");
    add("iphone", full(" -f ipod"), "a.m4v");
    add("svi", VFA + AF + T + " -f avi", "a.svi");
    for (const char* w : {"mp3", "mp2", "flac", "amr"})
        add(w, " -vn" + AF + T + " -f " + w, std::string("a.") + w);
    // The sample rate is the row's own 48000, not the 44100 of the settings.
    add("ac3", " -vn -ab 128K -ar 48000 -ac 2" + T + " -f ac3", "a.ac3");
    add("aac", " -vn" + AF + T + " -f mp4", "a.aac");
    add("m4a", " -vn" + AF + T + " -f mp4", "a.m4a");
    add("wav", " -vn -ar 44100 -ac 2" + T + " -f wav", "a.wav");
    // The two blanks before -threads are part of the expected line, since the comparison is exact.
    add("ogg", " -vn -ab 128K -ar 44100 -ac 2 " + T + " -f ogg", "a.ogg");
    add("gif", VF + " -an" + T + " -pix_fmt rgb24 -loop_output 0 -f gif", "a.gif");
    add("mpeg-ts", full(" -f mpegts"), "a.ts");
    add("mjpeg", VF + AF + " -strict -1 -f avi", "a.avi");
    add("mpeg", full(" -f mpeg"), "a.mpeg");
    add("png", " -s 320x240 -an" + T + " -vframes 1", "a.png");
    // A copied stream is not encoded again, so size, rates and codec values are left out. The
    // output keeps the source's extension, avi.
    add("video", " -vcodec copy -an" + T, "a.avi");
    add("audio", " -vn -acodec copy" + T, "a.avi");
    // Size, rates and sound values are fixed by the row. Of the fixture's values only the thread
    // count shows up.
    add("palm(428x320)",
        " -vcodec libxvid -r 29.97 -s 428x320 -aspect 4:3 -acodec aac -ar 44100 -ab 80k -ac 2" + T +
            " -maxrate 550k -b 500k -qmin 3 -qmax 5" + kPalmTail,
        "a.mp4");
    add("palm(480x320)",
        " -vcodec libxvid -r 29.97 -s 480x320 -aspect 3:2 -acodec aac -ar 44100 -ab 80k -ac 2" + T +
            " -maxrate 450k -b 430k -qmin 3 -qmax 5" + kPalmTail,
        "a.mp4");
    add("copy", " -vcodec copy -acodec copy" + T, "a.avi");
    add("", full(""), "a.avi");
    add("webm", full(" -f webm"), "a.webm");
    // The 160x128 picture and the single 22050 Hz channel replace what the settings ask for.
    add("amv", " -b 800K -bt 800K -s 160x128 -r 25 -ac 1 -ar 22050 -block_size 882" + T + " -f amv", "a.amv");
    return rows;
}

// The whole line is compared, so an extra or misplaced option fails as well as a missing one. Each
// row has a new fixture with an empty folder of its own, so no output name is taken and none gets
// a number.
TEST(FFmpegRows, EveryFormatWordGivesItsLine) {
    for (const RowCase& row : Rows()) {
        BuilderFixture f;
        f.s().ForceFormat = row.word;
        const std::string line = f.Build();
        SCOPED_TRACE("ForceFormat \"" + row.word + "\"");
        EXPECT_EQ(line, BuilderFixture::Head() + row.middle + " \"" + f.Out(row.leaf) + "\"");
        EXPECT_EQ(f.s().OutputFileName, f.Out(row.leaf));
        // Nothing in these values needs quoting: the vector is the text split.
        EXPECT_EQ(f.engine.CommandLineArguments(), platform::process::SplitCommandLine(line));
    }
}

TEST(FFmpegRows, PalmTakesLibfaacWhenTheToolHasIt) {
    BuilderFixture f;
    f.s().ForceFormat = "palm(428x320)";
    // The list is in upper case with bars between the names, while the codec is written in lower
    // case. Without this entry the palm rows use aac.
    f.s().CoreAudioCodec = "COPY|LIBFAAC|LIBMP3LAME";
    EXPECT_NE(f.Build().find(" -acodec libfaac -ar 44100"), std::string::npos);
}

// A set codec replaces the row's own, and an empty one keeps it: in the copy row only the picture
// changes to libx264 while the sound is still copied. The mp4 row has no codecs of its own, so
// there the set ones are added in front of their rates. The palm pair appears twice because its
// two pieces are not adjacent in the line.
TEST(FFmpegRows, CodecSettingsReplaceTheRowsCodecs) {
    struct Case {
        const char* word;
        const char* videoCodec;
        const char* audioCodec;
        const char* expected;
    } cases[] = {
        {"copy", "libx264", "", " -vcodec libx264 -acodec copy -threads 2"},
        {"palm(480x320)", "mpeg4", "libmp3lame", " -vcodec mpeg4 -r 29.97"},
        {"palm(480x320)", "mpeg4", "libmp3lame", " -acodec libmp3lame -ar 44100 -ab 80k"},
        {"mp4", "mpeg4", "aac", " -vcodec mpeg4 -b 800K -bt 800K -s 320x240 -r 25 -acodec aac -ab 128K"},
    };
    for (const Case& c : cases) {
        BuilderFixture f;
        f.s().ForceFormat = c.word;
        f.s().VideoCodec = c.videoCodec;
        f.s().AudioCodec = c.audioCodec;
        EXPECT_NE(f.Build().find(c.expected), std::string::npos) << c.word << " / " << c.expected;
    }
}

// A picture's encoder is its format's own: the codec an earlier video format
// left in the settings is not written, nor its quality form.
TEST(FFmpegRows, PictureRowsTakeNoVideoCodecOfAnEarlierFormat) {
    for (const char* word : {"gif", "png"}) {
        BuilderFixture f;
        f.s().ForceFormat = word;
        f.s().VideoCodec = "libx264";
        // Together with libx264 this number would give -crf in a video format, so the check below
        // also covers the quality option.
        f.s().VideoVBR = 22;
        const std::string line = f.Build();
        EXPECT_EQ(line.find("libx264"), std::string::npos) << line;
        EXPECT_EQ(line.find(" -crf"), std::string::npos) << line;
    }
}

// The extension is taken from the source path and written in lower case, while the base name keeps
// its case. The fixture's probed format is still avi, so mov and mkv can only come from the path.
TEST(FFmpegRows, SourceExtensionForKeptContainers) {
    struct Case {
        const char* source;
        const char* word;
        const char* leaf;
    } cases[] = {
        {"/v/Clip.MOV", "", "Clip.mov"},
        {"/v/Clip.MOV", "video", "Clip.mov"},
        {"/v/b.mkv", "audio", "b.mkv"},
        {"/v/b.mkv", "copy", "b.mkv"},
    };
    for (const Case& c : cases) {
        BuilderFixture f;
        f.engine.SetFilename(c.source);
        f.s().ForceFormat = c.word;
        f.Build();
        EXPECT_EQ(f.s().OutputFileName, f.Out(c.leaf)) << c.source << " " << c.word;
    }
}

}  // namespace
}  // namespace vyx::engine::testing
