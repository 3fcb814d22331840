// Command lines (as the builder writes them for the old tool) and the
// argument vectors the installed ffmpeg gets for them.
#include "platform/tools/ffmpeg_command_translator.h"
#include "platform/tools/tool_log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using vyx::platform::tools::FfmpegCapabilities;
using vyx::platform::tools::TranslateFfmpegCommandLine;

// Builds the capabilities a listing with exactly these encoders would give. The strings must be
// non-null, and a name given twice counts once if encoders is a set, so rows can list names in
// whatever order reads best.
FfmpegCapabilities Caps(std::initializer_list<const char*> encoders) {
    FfmpegCapabilities caps;
    // The flag tells a finished listing that lacks an encoder from no listing at all. Only the
    // first lets a missing encoder be reported, as the last check of the MissingEncoder test shows
    // with a default-constructed value. Without this line the NoXvid and NoMpeg4 rows would no
    // longer describe a tool known to lack something.
    caps.known = true;
    for (const char* e : encoders) caps.encoders.insert(e);
    return caps;
}

// What Debian's build offers of the encoders the rows name.
const FfmpegCapabilities& Debian() {
    // A function-local static is built at the first call, so the table and the tests can ask for
    // it in whichever order they run, and the returned reference stays valid until the program
    // ends.
    static const FfmpegCapabilities caps =
        Caps({"aac", "ac3", "adpcm_ima_wav", "flac", "flv", "gif", "h263", "libmp3lame", "libtheora", "libvorbis",
              "libvpx", "libx264", "libxvid", "mjpeg", "mp2", "mpeg4", "pcm_s16le", "png", "vorbis", "wmav2", "wmv2",
              "mov_text", "ass", "srt"});
    return caps;
}

// A tool that has mpeg4 but not libxvid. With it, -vcodec libxvid has to come out as -c:v mpeg4
// plus -tag:v xvid. The tag is added when the line has none, and a -vtag xvid already in the line
// is not doubled. kRows stores the address of the returned object while the table itself is being
// initialized, so the static inside the function is needed for both the order of construction and
// the lifetime.
const FfmpegCapabilities& NoXvid() {
    static const FfmpegCapabilities caps = Caps({"aac", "libmp3lame", "libx264", "mpeg4"});
    return caps;
}

// Lacks mpeg4, the encoder that -f mp4 otherwise gets written out. The row using it expects no
// -c:v at all: naming an encoder the tool does not have would make a line fail that the tool's own
// default could still serve.
const FfmpegCapabilities& NoMpeg4() {
    static const FfmpegCapabilities caps = Caps({"aac", "libx264"});
    return caps;
}

using Args = std::vector<std::string>;

// Puts the translated form of kHead before the arguments a row expects after its input. The two
// belong together: a change to the options in kHead needs the matching change here, or the rows
// built from the pair fail. Rows with another beginning, such as the pipe input or the split line,
// spell out their whole vector instead.
Args Head(Args rest) {
    // The -v 1 of kHead turns into -loglevel info. The row on loud levels shows the same raise for
    // -loglevel error, while verbose is kept. A line without a level option, like the probe line,
    // gets none added.
    Args args{"/usr/bin/ffmpeg", "-loglevel", "info", "-y", "-i", "/v/a.avi"};
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
}

// One case: an old command line, the exact vector it must become, and the tool it is translated
// for.
struct TranslationRow {
    // Becomes part of the GoogleTest test name, so it may hold only letters, digits and
    // underscores and must differ from the names of the other rows. A leading digit, as in the 3gp
    // row, is fine because the name follows a slash.
    const char* name;
    // Written as one string with quotes round the paths, as in \"/v/a b.mpg\", which must come out
    // as a single argument with the quotes gone. Quotes inside a word go as well: title=\"a (HD)\"
    // becomes title=a (HD).
    std::string line;
    // Argument order counts. Options added for a forced format, and those of extra tracks that the
    // old line put after the output, are expected before the output path. For example, the second
    // -newaudio with -ab 96K becomes -b:a:2 96K there. Extra tracks also bring -map options for
    // the first streams, because ffmpeg stops choosing streams by itself once one -map is given.
    Args expected;
    // Null stands for Debian(), so only rows about a missing encoder need to set it. The row does
    // not own the object and may point only at something that outlives the table.
    const FfmpegCapabilities* caps = nullptr;
};

// Must stay above kRows: both are initialized at run time, in the order they stand in this file,
// and the rows append to this string while the table is being built.
const std::string kHead = "\"/usr/bin/ffmpeg\" -v 1 -y -i \"/v/a.avi\"";

class CommandTranslation : public ::testing::TestWithParam<TranslationRow> {};

// Runs once for each row of kRows. In the first row -b 800K becomes -b:v 800K and -ab 128K becomes
// -b:a 128K, while -s, -r and -ar pass as they are since nothing there needs a filter chain.
// Because -f mp4 is forced and no video codec is named, -c:v mpeg4 is put in just before the
// output path.
TEST_P(CommandTranslation, GivesTheModernArgumentVector) {
    const TranslationRow& row = GetParam();
    // Compares whole vectors, so an argument too many, too few or out of place fails the row. The
    // old line is printed with a failure since the vectors alone do not show what was translated.
    EXPECT_EQ(TranslateFfmpegCommandLine(row.line, row.caps ? *row.caps : Debian()), row.expected) << row.line;
}

// Filter rows hold the least obvious order. The old crop=10:20:300:200 gives x, y, width, height
// and must become crop=300:200:10:20. Once a line has a filter, its -s joins the chain where it
// stood, so a crop before -s 640x480 works on the source picture and one after it on the scaled
// picture. Pads keep their numbers, and -deinterlace goes to the front as yadif. In the palm row a
// bare -trellis gets the value 1, and -aic is merged with +4mv into -flags +mv4+aic.
const TranslationRow kRows[] = {
    {"worked_example_mp4",
     kHead + " -ss 10 -t 60 -b 800K -bt 800K -s 640x480 -r 25 -ab 128K -ar 44100 -ac 2 -threads 2 -f mp4 \"/o/a.mp4\"",
     Head({"-ss", "10", "-t", "60", "-b:v", "800K", "-bt", "800K", "-s", "640x480", "-r", "25", "-b:a", "128K", "-ar",
           "44100", "-ac", "2", "-threads", "2", "-f", "mp4", "-c:v", "mpeg4", "/o/a.mp4"})},
    {"frame_rate_word_alone_after_the_input_is_dropped",
     kHead + " -b 800K -bt 800K -re -ab 128K -f flv \"/o/a.flv\"",
     Head({"-b:v", "800K", "-bt", "800K", "-b:a", "128K", "-f", "flv", "/o/a.flv"})},
    {"x264_constant_quantizer_and_faac",
     kHead + " -vcodec libx264 -cqp 23 -r 25 -acodec libfaac -ab 128K -threads 0 \"/o/a.mp4\"",
     Head({"-c:v", "libx264", "-qp", "23", "-r", "25", "-c:a", "aac", "-b:a", "128K", "-threads", "0", "/o/a.mp4"})},
    {"x264_rate_factor",
     kHead + " -vcodec libx264 -crf 23 -r 23.976 -acodec aac -ab 128K -ac 2 -f matroska \"/o/a.mkv\"",
     Head({"-c:v", "libx264", "-crf", "23", "-r", "23.976", "-c:a", "aac", "-b:a", "128K", "-ac", "2", "-f", "matroska",
           "/o/a.mkv"})},
    {"quality_scales",
     kHead + " -vcodec MPEG4 -qscale 5 -r 25 -acodec LIBMP3LAME -aq 4 -vtag divx -f avi \"/o/a.avi\"",
     Head({"-c:v", "mpeg4", "-q:v", "5", "-r", "25", "-c:a", "libmp3lame", "-q:a", "4", "-tag:v", "divx", "-f", "avi",
           "/o/a.avi"})},
    {"xvid_kept_where_present",
     kHead + " -vcodec libxvid -b 800K -bt 800K -s 640x480 -aspect 1.3333 -r 25 -acodec libmp3lame -vtag xvid -f avi "
             "\"/o/a.avi\"",
     Head({"-c:v", "libxvid", "-b:v", "800K", "-bt", "800K", "-s", "640x480", "-aspect", "1.3333", "-r", "25", "-c:a",
           "libmp3lame", "-tag:v", "xvid", "-f", "avi", "/o/a.avi"})},
    {"xvid_stands_in_as_mpeg4_with_its_tag",
     kHead + " -vcodec libxvid -r 25 -acodec libmp3lame -vtag xvid -f avi \"/o/a.avi\"",
     Head({"-c:v", "mpeg4", "-r", "25", "-c:a", "libmp3lame", "-tag:v", "xvid", "-f", "avi", "/o/a.avi"}), &NoXvid()},
    {"palm_row_without_xvid_gets_the_tag_and_flags",
     kHead + " -vcodec libxvid -acodec aac -r 29.97 -s 428x320 -aspect 4:3 -ar 44100 -ab 80k -ac 2 -maxrate 550k -b 500k "
             "-qmin 3 -qmax 5 -bufsize 4096 -mbd 2 -flags +4mv -trellis -aic -cmp 2 -subcmp 2 -g 300 \"/o/a.mp4\"",
     Head({"-c:v", "mpeg4", "-tag:v", "xvid", "-c:a", "aac", "-r", "29.97", "-s", "428x320", "-aspect", "4:3", "-ar",
           "44100", "-b:a", "80k", "-ac", "2", "-maxrate", "550k", "-b:v", "500k", "-qmin", "3", "-qmax", "5", "-bufsize",
           "4096", "-mbd", "2", "-flags", "+mv4+aic", "-trellis", "1", "-cmp", "2", "-subcmp", "2", "-g", "300",
           "/o/a.mp4"}),
     &NoXvid()},
    {"crop_pad_size_and_border_make_one_chain",
     kHead + " -vf crop=10:20:300:200 -vf pad=340:260:20:30:0x000000 -s 640x480 -vf pad=640:484:0:2:0x000000 -r 25 "
             "-f avi \"/o/a.avi\"",
     Head({"-filter:v", "crop=300:200:10:20,pad=340:260:20:30:0x000000,scale=640:480,pad=640:484:0:2:0x000000", "-r",
           "25", "-f", "avi", "/o/a.avi"})},
    {"automatic_crop_after_the_size",
     kHead + " -s 640x480 -vf crop=0:60:640:360 -aspect 1.7778 -r 25 -vtag xvid -f avi \"/o/a.avi\"",
     Head({"-filter:v", "scale=640:480,crop=640:360:0:60", "-aspect", "1.7778", "-r", "25", "-tag:v", "xvid", "-f",
           "avi", "/o/a.avi"})},
    {"deinterlace_goes_first_in_the_chain",
     kHead + " -s 320x240 -r 25 -deinterlace -f mp4 \"/o/a.mp4\"",
     Head({"-r", "25", "-filter:v", "yadif,scale=320:240", "-f", "mp4", "-c:v", "mpeg4", "/o/a.mp4"})},
    {"animated_gif",
     kHead + " -s 160x120 -r 10 -an -pix_fmt rgb24 -loop_output 0 -f gif \"/o/a.gif\"",
     Head({"-s", "160x120", "-r", "10", "-an", "-pix_fmt", "rgb24", "-loop", "0", "-f", "gif", "/o/a.gif"})},
    {"picture_of_a_sizeless_source", kHead + " -an -vframes 1 \"/o/a.png\"",
     Head({"-an", "-frames:v", "1", "/o/a.png"})},
    {"strictness_words",
     kHead + " -strict inofficial -strict -1 -strict experimental \"/o/a.avi\"",
     Head({"-strict", "unofficial", "-strict", "-1", "-strict", "experimental", "/o/a.avi"})},
    {"psp_row",
     kHead + " -vcodec libx264 -r 23.976 -acodec aac -mbd 2 -coder 1 -cmp 2 -subcmp 2 -flags +loop -trellis 2 "
             "-partitions parti4x4+parti8x8+partp4x4+partp8x8+partb8x8 -vlevel 13 -f psp \"/o/a.mp4\"",
     Head({"-c:v", "libx264", "-r", "23.976", "-c:a", "aac", "-mbd", "2", "-coder", "1", "-cmp", "2", "-subcmp", "2",
           "-flags", "+loop", "-trellis", "2", "-partitions", "i4x4,i8x8,p4x4,p8x8,b8x8", "-level", "13", "-f", "psp",
           "/o/a.mp4"})},
    {"x264_main_pass_string",
     kHead + " -vcodec libx264 -crf 22 -coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 "
             "-me_method hex -subq 7 -me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 "
             "-qcomp 0.6 -qmin 10 -qmax 51 -qdiff 4 -bf 3 -refs 3 -directpred 1 -trellis 1 "
             "-flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip -wpredp 2 \"/o/a.mkv\"",
     Head({"-c:v", "libx264", "-crf", "22", "-coder", "1", "-flags", "+loop", "-cmp", "+chroma", "-partitions",
           "i8x8,i4x4,p8x8,b8x8", "-me_method", "hex", "-subq", "7", "-me_range", "16", "-g", "250", "-keyint_min", "25",
           "-sc_threshold", "40", "-i_qfactor", "0.71", "-b_strategy", "1", "-qcomp", "0.6", "-qmin", "10", "-qmax", "51",
           "-qdiff", "4", "-bf", "3", "-refs", "3", "-direct-pred", "1", "-trellis", "1", "-b-pyramid", "normal",
           "-mixed-refs", "1", "-weightb", "1", "-8x8dct", "1", "-fast-pskip", "1", "-wpredp", "2", "/o/a.mkv"})},
    {"x264_presets", kHead + " -vcodec libx264 -vpre hq -vpre main -vpre slow_firstpass \"/o/a.mp4\"",
     Head({"-c:v", "libx264", "-preset", "slow", "-profile:v", "main", "-preset", "slow", "/o/a.mp4"})},
    {"subtitle_group",
     kHead + " -scodec mov_text -slang chi -stag tx3g -sbsf mov2textsub -f mp4 \"/o/a.mp4\"",
     Head({"-c:s", "mov_text", "-metadata:s:s:0", "language=chi", "-tag:s", "tx3g", "-bsf:s", "mov2textsub", "-f", "mp4",
           "-c:v", "mpeg4", "/o/a.mp4"})},
    {"two_extra_audio_tracks",
     kHead + " -acodec libmp3lame -ab 128K -f avi \"/o/a.avi\" -newaudio -acodec libmp3lame -ab 128K -ar 44100 "
             "-newaudio -acodec libmp3lame -ab 96K",
     Head({"-map", "0:v:0?", "-map", "0:a:0?", "-map", "0:a:1?", "-map", "0:a:2?", "-c:a", "libmp3lame", "-b:a", "128K",
           "-f", "avi", "-c:a:1", "libmp3lame", "-b:a:1", "128K", "-ar:a:1", "44100", "-c:a:2", "libmp3lame", "-b:a:2",
           "96K", "/o/a.avi"})},
    {"extra_video_and_subtitle_tracks",
     kHead + " -vcodec mpeg4 -s 320x240 -r 25 -scodec copy -f matroska \"/o/a.mkv\" -newvideo -vcodec mpeg4 -s 320x240 "
             "-r 25 -newsubtitle -scodec copy",
     Head({"-map", "0:v:0?", "-map", "0:a:0?", "-map", "0:s:0?", "-map", "0:v:1?", "-map", "0:s:1?", "-c:v", "mpeg4",
           "-s", "320x240", "-r", "25", "-c:s", "copy", "-f", "matroska", "-c:a", "aac", "-c:v:1", "mpeg4", "-s:v:1", "320x240",
           "-r:v:1", "25", "-c:s:1", "copy", "/o/a.mkv"})},
    {"first_pass_leaves_the_extra_audio_out",
     kHead + " -vcodec libx264 -an -sn -f mp4 -pass 1 \"/o/a.mp4\" -newaudio -acodec aac",
     Head({"-map", "0:v:0?", "-c:v", "libx264", "-an", "-sn", "-f", "mp4", "-pass", "1", "/o/a.mp4"})},
    {"stream_maps_of_the_media_page",
     kHead + " -vcodec mpeg4 -map 0.0:0.0 -map 0.2:0.1 -f avi \"/o/a.avi\"",
     Head({"-c:v", "mpeg4", "-map", "0:0", "-map", "0:2", "-f", "avi", "/o/a.avi"})},
    {"extras",
     kHead + " -threads 2 -timestamp 12:30:00 -metadata comment=\"c\" -metadata title=\"a (HD)\" -metadata author=\"me\" "
             "-vol 384 -copyts -f mp4 \"/o/a.mp4\"",
     Head({"-threads", "2", "-timestamp", "12:30:00", "-metadata", "comment=c", "-metadata", "title=a (HD)", "-metadata",
           "author=me", "-vol", "384", "-copyts", "-f", "mp4", "-c:v", "mpeg4", "/o/a.mp4"})},
    {"old_metadata_options", kHead + " -title T -author A \"/o/a.mp4\"",
     Head({"-metadata", "title=T", "-metadata", "author=A", "/o/a.mp4"})},
    {"ogg_takes_the_library_vorbis", kHead + " -vn -acodec vorbis -ab 128K -ac 2 -f ogg \"/o/a.ogg\"",
     Head({"-vn", "-c:a", "libvorbis", "-b:a", "128K", "-ac", "2", "-f", "ogg", "/o/a.ogg"})},
    {"3gp_without_an_amr_encoder_gets_aac",
     kHead + " -b 128K -bt 128K -s 176x144 -r 15 -ab 12.2K -ar 8000 -ac 1 -f 3gp \"/o/a.3gp\"",
     Head({"-b:v", "128K", "-bt", "128K", "-s", "176x144", "-r", "15", "-b:a", "12.2K", "-ar", "8000", "-ac", "1", "-f",
           "3gp", "-c:a", "aac", "/o/a.3gp"})},
    {"disc_target", kHead + " -s 720x576 -target pal-dvd \"/o/a.mpg\"",
     Head({"-s", "720x576", "-target", "pal-dvd", "/o/a.mpg"})},
    {"user_options_we_do_not_know_pass_unchanged", kHead + " -foo bar -shortest \"/o/a.mp4\"",
     Head({"-foo", "bar", "-shortest", "/o/a.mp4"})},
    {"options_after_the_output_without_a_track_do_nothing", kHead + " -f mp4 \"/o/a.mp4\" -ab 64K",
     Head({"-f", "mp4", "-c:v", "mpeg4", "/o/a.mp4"})},
    // A forced format whose installed default encoder is not the described one
    // gets the described encoder; a line that names its codec, or leaves the
    // stream out, or whose tool lacks the encoder, stays as it is.
    {"mp4_row_names_mpeg4_video", kHead + " -b 800K -bt 800K -r 25 -ab 128K -f mp4 \"/o/a.mp4\"",
     Head({"-b:v", "800K", "-bt", "800K", "-r", "25", "-b:a", "128K", "-f", "mp4", "-c:v", "mpeg4", "/o/a.mp4"})},
    {"mov_row_names_mpeg4_video", kHead + " -r 25 -f mov \"/o/a.mov\"",
     Head({"-r", "25", "-f", "mov", "-c:v", "mpeg4", "/o/a.mov"})},
    {"mkv_row_names_aac_audio", kHead + " -b 800K -bt 800K -r 25 -ab 128K -f matroska \"/o/a.mkv\"",
     Head({"-b:v", "800K", "-bt", "800K", "-r", "25", "-b:a", "128K", "-f", "matroska", "-c:a", "aac", "/o/a.mkv"})},
    {"format_taken_from_the_name_keeps_the_default", kHead + " -r 25 \"/o/a.mp4\"", Head({"-r", "25", "/o/a.mp4"})},
    {"named_codecs_stay", kHead + " -vcodec libx264 -f mp4 \"/o/a.mp4\"",
     Head({"-c:v", "libx264", "-f", "mp4", "/o/a.mp4"})},
    {"stream_copy_in_a_form_the_rules_do_not_know_stays", kHead + " -c copy -f matroska \"/o/a.mkv\"",
     Head({"-c", "copy", "-f", "matroska", "/o/a.mkv"})},
    {"stream_specifier_forms_stay", kHead + " -codec:v:0 libx264 -c:1 mp2 -f mp4 \"/o/a.mp4\"",
     Head({"-codec:v:0", "libx264", "-c:1", "mp2", "-f", "mp4", "/o/a.mp4"})},
    {"audio_only_mp4_names_no_video", kHead + " -vn -ab 128K -f mp4 \"/o/a.m4a\"",
     Head({"-vn", "-b:a", "128K", "-f", "mp4", "/o/a.m4a"})},
    {"mkv_without_audio_names_no_audio", kHead + " -vcodec libx264 -an -f matroska \"/o/a.mkv\"",
     Head({"-c:v", "libx264", "-an", "-f", "matroska", "/o/a.mkv"})},
    {"missing_described_encoder_leaves_the_default", kHead + " -f mp4 \"/o/a.mp4\"", Head({"-f", "mp4", "/o/a.mp4"}),
     &NoMpeg4()},
    {"direct_split_line",
     "\"/usr/bin/ffmpeg\" -y -ss 12 -t 30 -i \"/v/a b.mpg\" -vcodec copy -acodec copy -f mpeg \"/o/a b_1.mpg\"",
     {"/usr/bin/ffmpeg", "-y", "-ss", "12", "-t", "30", "-i", "/v/a b.mpg", "-c:v", "copy", "-c:a", "copy", "-f", "mpeg",
      "/o/a b_1.mpg"}},
    {"input_read_from_a_pipe", "\"/usr/bin/ffmpeg\" -v 1 -y -i - -vcodec copy -acodec copy \"/o/disc.mpg\"",
     {"/usr/bin/ffmpeg", "-loglevel", "info", "-y", "-i", "-", "-c:v", "copy", "-c:a", "copy", "/o/disc.mpg"}},
    {"loud_log_levels_stay", "\"/usr/bin/ffmpeg\" -v verbose -loglevel error -i \"/v/a.avi\"",
     {"/usr/bin/ffmpeg", "-loglevel", "verbose", "-loglevel", "info", "-i", "/v/a.avi"}},
    {"probe_line_has_no_output", "\"/usr/bin/ffmpeg\" -i \"/v/a.avi\"", {"/usr/bin/ffmpeg", "-i", "/v/a.avi"}},
};

// The generator names each test after its row, so a failure or a test filter shows the case rather
// than an index. Two rows with one name would clash when the tests are registered.
INSTANTIATE_TEST_SUITE_P(BuiltLines, CommandTranslation, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The translator reports through the process-wide tool logger, with one message for a whole line
// however many options changed in it.
TEST(CommandTranslationLog, ReportsWhatChangedAndNothingForAnUnchangedLine) {
    std::vector<std::string> messages;
    // The lambda keeps a reference to the local vector, so it must not remain installed after this
    // test has ended.
    vyx::platform::tools::SetToolLogger([&](const std::string& m) { messages.push_back(m); });
    // Makes two kinds of change at once: libfaac is replaced by aac, and the lone -re after the
    // input is dropped. Both have to appear in the same message.
    TranslateFfmpegCommandLine(kHead + " -acodec libfaac -re \"/o/a.mp4\"", Debian());
    // An ASSERT, because the lines below read messages[0] and must not run on an empty vector.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("libfaac"), std::string::npos);
    EXPECT_NE(messages[0].find("-re"), std::string::npos);
    messages.clear();
    // Written out instead of using kHead, whose -v 1 is itself rewritten. Nothing here has a newer
    // spelling, and a forced avi gets no codec added, so the vector equals the line and no message
    // may come.
    TranslateFfmpegCommandLine("\"/usr/bin/ffmpeg\" -y -i \"/v/a.avi\" -f avi \"/o/a.avi\"", Debian());
    EXPECT_TRUE(messages.empty());
    // Differs from the quiet line only in the format. The options given are untouched, yet the
    // added -c:v mpeg4 is a change and must be reported.
    TranslateFfmpegCommandLine("\"/usr/bin/ffmpeg\" -y -i \"/v/a.avi\" -f mp4 \"/o/a.mp4\"", Debian());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("-c:v mpeg4"), std::string::npos) << messages[0];
    vyx::platform::tools::SetToolLogger(nullptr);
}

// ffmpeg ends a run cleanly when it reads q on its standard input, and -nostdin switches that
// reading off. An added -nostdin would therefore leave such a stop request without effect.
TEST(CommandTranslationLog, NeverAddsNostdinSinceTheEngineStopsTheToolThroughStdin) {
    // Uses Debian() for all rows, even those with their own capabilities, since only the absence
    // of one word is checked and not the expected vector.
    for (const auto& row : kRows)
        for (const auto& arg : TranslateFfmpegCommandLine(row.line, Debian())) EXPECT_NE(arg, "-nostdin") << row.line;
}

// Covers the two shortest inputs: no text gives an empty vector without even a program name, and a
// quoted program path alone gives that path as the single argument.
TEST(CommandTranslationEdges, EmptyLineGivesNothing) {
    EXPECT_TRUE(TranslateFfmpegCommandLine("", Debian()).empty());
    EXPECT_EQ(TranslateFfmpegCommandLine("\"/usr/bin/ffmpeg\"", Debian()), Args{"/usr/bin/ffmpeg"});
}

}  // namespace

namespace {

using vyx::platform::tools::MissingEncoder;

// The encoder a translated line needs and the tool lacks, known before the run.
TEST(MissingEncoder, NamesTheOutputsEncoderOrTheForcedFormatsDefault) {
    // The rows take translated vectors, not command lines. A named encoder is looked up first.
    // With none named, the forced format decides: -f amr needs libopencore_amrnb, unless -an
    // leaves the audio out. In the last row h264_cuvid is absent from Debian() too, but it stands
    // before -i and so names a decoder for the input; treating it as an encoder would report it
    // wrongly.
    const struct {
        const char* what;
        Args args;
        // The encoder name expected back, or an empty string when nothing the output needs is
        // missing.
        const char* missing;
    } rows[] = {
        {"all present", Head({"-c:v", "libx264", "-c:a", "aac", "-f", "mp4", "/o/a.mp4"}), ""},
        {"a named encoder", Head({"-c:v", "libx265", "-f", "matroska", "/o/a.mkv"}), "libx265"},
        {"the old option words", Head({"-acodec", "libopencore_amrnb", "/o/a.3gp"}), "libopencore_amrnb"},
        {"a copy is no encoder", Head({"-c:v", "copy", "-c:a", "copy", "/o/a.avi"}), ""},
        {"amr's default", Head({"-vn", "-ar", "8000", "-f", "amr", "/o/a.amr"}), "libopencore_amrnb"},
        {"amr with an encoder named", Head({"-c:a", "libvo_amrwbenc", "-f", "amr", "/o/a.amr"}), "libvo_amrwbenc"},
        {"amr without audio", Head({"-an", "-f", "amr", "/o/a.amr"}), ""},
        {"a decoder before the input is no encoder",
         Args{"/usr/bin/ffmpeg", "-c:v", "h264_cuvid", "-i", "/v/a.mp4", "-c:v", "mpeg4", "/o/a.avi"}, ""},
    };
    for (const auto& row : rows) EXPECT_EQ(MissingEncoder(row.args, Debian()), row.missing) << row.what;
    // Encoders that were never listed count as present.
    EXPECT_EQ(MissingEncoder(Head({"-f", "amr", "/o/a.amr"}), FfmpegCapabilities{}), "");
}

}  // namespace
