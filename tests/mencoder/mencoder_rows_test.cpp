// Every MEncoder row in every pass, with one set of user values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commandline/command_line_build.h"
#include "tests/mencoder/mencoder_fixture.h"

namespace vyx::engine::testing {
namespace {

// How a row writes its pass option; "{P}" in the expected text stands for it.
enum PassStyle { Lavc, X264, NoPass };

// One expected line shared by several keywords. The tool, input, statistics file and output are
// added by the test, so a row holds only the options between them.
struct RowCase {
    std::vector<std::string> keywords;
    std::string middle;  // between the quoted tool and the input
    PassStyle pass;
    // A "-" stands for no extension at all, which the empty string can't express because it
    // already means the keyword.
    std::string extension;  // "" = the keyword itself
};

// This piece and the next three repeat the values of StandardSettings: 640x480 at 30 frames, 2
// channels at 44100 and audio at 160. A change there must be made here too.
const std::string SF = " -vf scale=640:480,harddup -ofps 30";
const std::string AF = " -channels 2 -srate 44100";
const std::string AAC = " -oac faac -faacopts br=160:mpeg=4:object=2:raw";
const std::string MP3 = " -oac mp3lame -lameopts cbr:br=160";
// The disc presets fix their own audio. The user's 160 and 44100 don't appear; a DVD row has 128
// at 48000.
const std::string DVD_AUDIO =
    " -oac lavc -lavcopts acodec=ac3:abitrate=128 -af volnorm,lavcresample=48000 -srate 48000";
const std::string VCD_AUDIO =
    " -oac lavc -lavcopts acodec=mp2:abitrate=224 -af volnorm,lavcresample=44100 -srate 44100";
const std::string SVCD_AUDIO =
    " -oac lavc -lavcopts acodec=mp2:abitrate=128 -af volnorm,lavcresample=44100 -srate 44100";
// Shared by the PAL DVD and mpeg-ts rows, which differ only in their container options. The marker
// stands at the end of the codec's option list, where a pass is added after a colon.
const std::string PAL_DVD_VIDEO =
    " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=2000:aspect=16/9:trell:mbd=2:keyint=15:vrc_buf_size=1835:"
    "vrc_maxrate=9600:threads=2{P} -vf scale=720:576,harddup -ofps 25";
// Only the bit rate and the thread count come from the user's settings; the rest belongs to the
// row.
const std::string H264 =
    " -ovc x264 -ffourcc H264 -x264encopts bitrate=800:threads=2:level_idc=13:bframes=0:frameref=2:nocabac:"
    "global_header:partitions=all{P}";
const std::string MP4V = " -ovc lavc -lavcopts vcodec=mpeg4:aglobal=1:vglobal=1:vbitrate=800:threads=2{P}";

// The strings above must stay above this table: within one source file such globals are
// initialized in the order of their definition, and the rows copy them. Some rows differ from
// their neighbours on purpose. The mpeg row keeps 25 frames although the user asks for 30, the
// NTSC DVD row uses -vf-add, and the xvid rows write their pass in the x264 form.
const std::vector<RowCase> kRows = {
    {{"pal-dvd", "pal-dv"}, PAL_DVD_VIDEO + DVD_AUDIO + " -of mpeg -mpegopts format=dvd", Lavc, "mpg"},
    {{"ntsc-dvd", "ntsc-dv", "film-dvd", "film-dv"},
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=2000:aspect=16/9:trell:mbd=2:keyint=18:vrc_buf_size=1835:"
     "vrc_maxrate=9600:threads=2{P} -vf-add scale=720:480,harddup -ofps 30000/1001" +
         DVD_AUDIO + " -of mpeg -mpegopts format=dvd",
     Lavc, "mpg"},
    {{"pal-vcd"},
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1152:trell:mbd=2:keyint=15:vrc_buf_size=327:"
     "vrc_minrate=1152:threads=2{P} -vf scale=352:288,harddup -ofps 25" +
         VCD_AUDIO + " -of mpeg -mpegopts format=xvcd",
     Lavc, "mpg"},
    {{"ntsc-vcd", "film-vcd"},
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=1152:trell:mbd=2:keyint=18:vrc_buf_size=327:"
     "vrc_minrate=1152:threads=2{P} -vf scale=352:240,harddup -ofps 30000/1001" +
         VCD_AUDIO + " -of mpeg -mpegopts format=xvcd",
     Lavc, "mpg"},
    {{"pal-svcd"},
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=2000:trell:mbd=2:keyint=15:vrc_buf_size=917:"
     "vrc_minrate=600:vrc_maxrate=2500:threads=2{P} -vf scale=480:576,harddup -ofps 25" +
         SVCD_AUDIO + " -of mpeg -mpegopts format=xsvcd",
     Lavc, "mpg"},
    {{"ntsc-svcd", "film-svcd"},
     " -ovc lavc -lavcopts vcodec=mpeg2video:vbitrate=2000:trell:mbd=2:keyint=18:vrc_buf_size=917:"
     "vrc_minrate=600:vrc_maxrate=2500:threads=2{P} -vf scale=480:480,harddup -ofps 30000/1001" +
         SVCD_AUDIO + " -of mpeg -mpegopts format=xsvcd",
     Lavc, "mpg"},
    {{"mpeg-ts"}, PAL_DVD_VIDEO + DVD_AUDIO + " -of lavf -lavfopts format=mpegts", Lavc, "ts"},

    {{"mp4"}, MP4V + SF + AAC + AF + " -of lavf -lavfopts format=mp4", Lavc, "mp4"},
    {{"3gp"}, MP4V + SF + AAC + AF + " -of lavf -lavfopts format=mp4", Lavc, "3gp"},
    {{"h263"},
     " -ovc lavc -lavcopts vcodec=h263:aglobal=1:vglobal=1:vbitrate=800:threads=1{P}" + SF + AAC + AF +
         " -of lavf -lavfopts format=3gp",
     Lavc, "3gp"},
    {{"mov"}, MP4V + SF + AAC + AF + " -of lavf -lavfopts format=mov", Lavc, "mov"},
    {{"h264"}, H264 + SF + AAC + AF + " -of lavf -lavfopts format=mp4", X264, "mp4"},
    {{"mkv"}, H264 + SF + AAC + AF + " -of lavf -lavfopts format=mkv", X264, "mkv"},
    {{"ipod", "iphone"}, H264 + SF + AAC + AF + " -of lavf -lavfopts format=mp4", X264, "m4v"},
    {{"psp"},
     " -ovc x264 -ffourcc H264 -x264encopts bitrate=800:threads=2:level_idc=3:bframes=3:frameref=2:nopsnr:"
     "nossim{P}" + SF + AAC + AF + " -of lavf -lavfopts format=psp",
     X264, "mp4"},
    {{"avi", "divx", "rmvb", ""},
     " -ovc lavc -ffourcc DX50 -lavcopts vcodec=mpeg4:vbitrate=800:threads=2:turbo{P}" + SF + MP3 + AF, Lavc,
     "avi"},
    {{"xvid"}, " -ovc xvid -xvidencopts bitrate=800:threads=2:turbo{P}" + SF + MP3 + AF, X264, "avi"},
    {{"svi"}, " -ovc xvid -xvidencopts bitrate=800:threads=2:turbo{P}" + SF + MP3 + AF, X264, "svi"},
    {{"flv"},
     " -ovc lavc -lavcopts vcodec=flv:vbitrate=800:threads=1:mbd=2:mv0:trell:v4mv:cbp:last_pred=3{P}" + SF +
         " -oac mp3lame -lameopts abr:br=160" + AF + " -of lavf -lavfopts format=flv",
     Lavc, "flv"},
    {{"wmv"},
     " -ovc lavc -lavcopts vcodec=wmv2:aglobal=1:vglobal=1:vbitrate=800:threads=1{P}" + SF +
         " -oac lavc -lavcopts acodec=wmav2:abitrate=160" + AF + " -of lavf -lavfopts format=wmv",
     Lavc, "wmv"},
    {{"asf"},
     " -ovc lavc -lavcopts vcodec=wmv2:aglobal=1:vglobal=1:vbitrate=800:threads=1{P}" + SF +
         " -oac lavc -lavcopts acodec=wmav2:abitrate=160" + AF + " -of lavf -lavfopts format=asf",
     Lavc, "asf"},
    {{"mjpeg"},
     " -ovc lavc -lavcopts vcodec=mjpeg:vbitrate=800:threads=1{P}" + SF +
         " -oac lavc -lavcopts acodec=pcm_s16le:abitrate=160" + AF,
     Lavc, "avi"},
    {{"mpeg"},
     " -ovc lavc -lavcopts vcodec=mpeg1video:vbitrate=800:threads=2{P} -vf scale=640:480,harddup -ofps 25"
     " -oac lavc -lavcopts acodec=mp2:abitrate=160" + AF + " -of mpeg -mpegopts format=xvcd",
     Lavc, "mpeg"},

    {{"mp3"}, " -ovc frameno" + MP3 + AF + " -of rawaudio", NoPass, "mp3"},
    {{"mp2"}, " -ovc frameno -oac lavc -lavcopts acodec=mp2:abitrate=160" + AF + " -of rawaudio", NoPass, "mp2"},
    {{"aac", "m4a"}, " -ovc frameno -oac faac -faacopts br=160:mpeg=2:object=1" + AF + " -of rawaudio", NoPass, ""},
    {{"ac3"}, " -ovc frameno -oac lavc -lavcopts acodec=ac3:abitrate=160" + AF + " -of rawaudio", NoPass, "ac3"},
    {{"wma"}, " -ovc frameno -oac lavc -lavcopts acodec=wmav2:abitrate=160" + AF + " -of lavf", NoPass, "wma"},
    {{"wav"}, " -ovc frameno -oac pcm", NoPass, "wav"},
    {{"video"}, " -ovc copy -nosound", NoPass, "mkv"},
    {{"audio"}, " -ovc copy -oac copy -of rawaudio", NoPass, "mkv"},
    {{"copy"}, " -ovc copy -oac copy", NoPass, "mkv"},
    {{"flac", "ogg", "gif", "png"}, "", NoPass, "-"},
};

// Puts the pass option in place of the marker. With Lavc and pass 2, "threads=2{P} -vf" becomes
// "threads=2:vpass=2 -vf"; X264 would give ":pass=2". Pass 0 means a single run and just erases
// the marker. The text is taken by value, so the table's row stays as it is for the next pass.
std::string WithPass(std::string text, PassStyle style, int pass) {
    std::string option;
    if (pass > 0 && style == Lavc) option = ":vpass=" + std::to_string(pass);
    if (pass > 0 && style == X264) option = ":pass=" + std::to_string(pass);
    // Rows without a pass option have no marker and come back unchanged. The 3 below is the
    // marker's length.
    const auto at = text.find("{P}");
    if (at != std::string::npos) text.replace(at, 3, option);
    return text;
}

// Builds each keyword once as a single run and once as two passes on a second engine, comparing
// whole lines. Nothing is started, so the outputs exist only where the test creates them.
TEST_F(MencoderLineTest, EveryRowInEveryPass) {
    int keywords = 0;
    for (const RowCase& row : kRows) {
        for (const std::string& keyword : row.keywords) {
            ++keywords;
            FFmpegX e;
            UseEngine(e);
            StandardSettings(e);
            e.SetForceFormat(keyword);
            // For the row of aac and m4a this gives clip.aac and clip.m4a, as each keyword names
            // its own file.
            std::string ext = row.extension.empty() ? keyword : row.extension;
            if (ext == "-") ext.clear();
            // Must run before the Touch below, because an existing clip file would change the name
            // to clip(1).
            const std::string single = e.BuildCommandLine(0);
            EXPECT_EQ(single, Head() + WithPass(row.middle, row.pass, 0) + Tail(ext)) << "keyword " << keyword;
            EXPECT_EQ(e.OutputFileName(), out + "/clip." + ext) << keyword;

            // Two passes: the second writes what the first named, even once it exists.
            FFmpegX two;
            UseEngine(two);
            StandardSettings(two);
            two.SetForceFormat(keyword);
            // Occupies the plain name, so that the first pass has to choose a numbered one.
            Touch(out + "/clip." + ext);
            const std::string first = two.BuildCommandLine(1);
            // Read between the two builds to keep the first pass's choice for comparison with the
            // second.
            const std::string named = two.OutputFileName();
            EXPECT_EQ(named, out + "/clip(1)." + ext) << keyword;
            const std::string second = two.BuildCommandLine(2);
            EXPECT_EQ(two.OutputFileName(), named) << keyword;
            // Rows with a pass option keep the statistics in the temporary folder.
            const std::string log =
                row.pass == NoPass ? std::string() : " -passlogfile \"" + PassLogStem(two.TempFileBase()) + "\"";
            // The statistics option stands between the source and -o. Tail can't be used here,
            // since it knows neither that option nor the numbered name.
            const std::string tail = " \"" + source + "\"" + log + " -o \"" + named + "\"";
            EXPECT_EQ(first, Head() + WithPass(row.middle, row.pass, 1) + tail) << "keyword " << keyword;
            // For rows without a pass option, both passes expect the same line, because there is
            // no marker to fill.
            EXPECT_EQ(second, Head() + WithPass(row.middle, row.pass, 2) + tail) << "keyword " << keyword;
            // The next keyword may use the same extension and needs the plain name to be free
            // again.
            std::filesystem::remove(out + "/clip." + ext);
        }
    }
    // Guards the table itself: a keyword dropped from a row by mistake would otherwise go
    // unnoticed. Adding or removing one means changing this sum.
    EXPECT_EQ(keywords, 45 + 2);  // every keyword, plus rmvb and the empty one
}

TEST_F(MencoderLineTest, CopiesOfSourcesWithoutExtensionTakeTheRowsOwn) {
    // With no extension to take over, a copied video falls back to mpg and a full copy to ac3.
    // With clip.MKV as the source, the same keywords give mkv in the table above.
    for (const auto& [keyword, ext] : {std::pair{"video", "mpg"}, std::pair{"copy", "ac3"}}) {
        FFmpegX e;
        // Has to be set before UseEngine, which hands it to the engine. Searching the whole path
        // for its last dot would find the folder's and give "b/plain" as the extension.
        source = dir.file("a.b/plain");  // a dot in a folder name only
        UseEngine(e);
        StandardSettings(e);
        e.SetForceFormat(keyword);
        e.BuildCommandLine(0);
        EXPECT_EQ(e.OutputFileName(), out + "/plain." + ext) << keyword;
    }
}

}  // namespace
}  // namespace vyx::engine::testing
