// Per-format defaults of the ten conversion settings, by format, variant and
// the encoders the tool offers; and string A running on the installed ffmpeg.
#include <filesystem>

#include "engine/ffmpegx.h"
#include "panels/settings/format_defaults.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "settings_fixture.h"

namespace {

using namespace modMain;
using modCore::FormatDefaults;
using modCore::GetFormatDefaults;
using settings_test::CodecLists;

// Expected as VideoOptions for MKV. It differs from kB in four options: hex search, subq 7, refs 3
// and trellis 1 here, against dia, 2, 1 and 0 there.
const std::string kA =
    "-coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 -me_method hex -subq 7 "
    "-me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10 -qmax 51 "
    "-qdiff 4 -bf 3 -refs 3 -directpred 1 -trellis 1 -flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip -wpredp 2";
const std::string kB =
    "-coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 -me_method dia -subq 2 "
    "-me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10 -qmax 51 "
    "-qdiff 4 -bf 3 -refs 1 -directpred 1 -trellis 0 -flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip -wpredp 2";
// Expected in both option fields of the PSP, iPhone and iPod formats; it names neither B-frames
// nor a coder.
const std::string kDevice = "-qmin 10 -qmax 51 -qdiff 4 -me_range 16 -keyint_min 25 -qcomp 0.6";

// Fills only the two encoder lists; whatever else CodecLists holds keeps its default.
CodecLists Core(std::string video, std::string audio) {
    CodecLists c;
    c.video = std::move(video);
    c.audio = std::move(audio);
    return c;
}

TEST(FormatDefaults, TableOfFormatsVariantsAndEncoders) {
    // The three lists drive the choice: rich offers each preferred encoder, vpxOnly just the
    // second choices, and none offers nothing.
    const CodecLists rich = Core("COPY|LIBX264|LIBVPX_VP8|LIBVPX", "COPY|LIBFAAC|AAC|LIBVORBIS");
    const CodecLists vpxOnly = Core("COPY|LIBVPX", "COPY|AAC");
    const CodecLists none = Core("", "");
    struct Case {
        const char* format;
        std::int32_t variant;
        const CodecLists* core;
        FormatDefaults expected;
    };
    // Format names match whole and without regard to case: mkv equals MKV, but "mkv/me" falls to
    // the general defaults. AAC takes over when LIBFAAC is not offered, even with an empty list,
    // while WEBM tries LIBVPX_VP8, then LIBVPX, and leaves the codec empty when neither is there.
    // LIBX264 is not checked against the list: h264 gets it from the empty one. HandsetVariant has
    // its own rules: 3gp gets "16" in place of "12.2" and no 8000, and MKV gets no codecs.
    const std::vector<Case> cases = {
        {"MKV", MainVariant, &rich, {"LIBX264", "LIBFAAC", kA, kB, "22vbr", "", "23.976", "128", "", "2"}},
        {"mkv", MainVariant, &rich, {"LIBX264", "LIBFAAC", kA, kB, "22vbr", "", "23.976", "128", "", "2"}},
        {"h264", TrimVariant, &none, {"LIBX264", "AAC", kA, kB, "22vbr", "", "23.976", "128", "", "2"}},
        {"WEBM", MainVariant, &rich, {"LIBVPX_VP8", "LIBVORBIS", "-g 120 -qmax 51", "-g 120 -qmax 51", "5vbr", "",
                                      "23.976", "128", "", "2"}},
        {"webm", SegmentVariant, &vpxOnly, {"LIBVPX", "", "-g 120 -qmax 51", "-g 120 -qmax 51", "5vbr", "", "23.976",
                                            "128", "", "2"}},
        {"WebM", MainVariant, &none, {"", "", "-g 120 -qmax 51", "-g 120 -qmax 51", "5vbr", "", "23.976", "128", "",
                                      "2"}},
        {"PSP", CompactVariant, &rich, {"LIBX264", "LIBFAAC", kDevice, kDevice, "22vbr", "480x272", "23.976", "128",
                                        "48000", "2"}},
        {"iphone", KaraokeVariant, &vpxOnly, {"LIBX264", "AAC", kDevice, kDevice, "22vbr", "", "23.976", "128", "",
                                              "2"}},
        {"IPOD", TailoredVariant, &none, {"LIBX264", "AAC", kDevice, kDevice, "22vbr", "", "23.976", "128", "", "2"}},
        {"divx", MainVariant, &rich, {"MPEG4", "LIBMP3LAME", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"XVID", MainVariant, &none, {"LIBXVID", "LIBMP3LAME", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"svi", MainVariant, &none, {"LIBXVID", "LIBMP3LAME", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"wmv", MainVariant, &none, {"WMV2", "WMAV2", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"ASF", MainVariant, &none, {"WMV2", "WMAV2", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"mjpeg", MainVariant, &none, {"MJPEG", "PCM_S16LE", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"MP4S", MainVariant, &none, {"MPEG4", "ADPCM_IMA_WAV", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"wma", MainVariant, &none, {"", "WMAV2", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"ac3", MainVariant, &none, {"", "AC3", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"ogg", MainVariant, &none, {"", "VORBIS", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"WAV", MainVariant, &none, {"", "PCM_S16LE", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"png", MainVariant, &none, {"PNG", "", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"FLV", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "128", "44100", ""}},
        {"3GP", MainVariant, &rich, {"", "", "", "", "128", "176x144", "15", "12.2", "8000", "1"}},
        {"h263", MainVariant, &rich, {"", "", "", "", "128", "176x144", "15", "12.2", "8000", "1"}},
        {"3gp", HandsetVariant, &rich, {"", "", "", "", "128", "176x144", "15", "16", "", "1"}},
        {"MKV", HandsetVariant, &rich, {"", "", "", "", "22vbr", "", "23.976", "128", "", "2"}},
        {"AMR", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "12.2", "8000", "1"}},
        {"MP4", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"MKV|H264", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "128", "", "2"}},
        {"mkv/me", MainVariant, &rich, {"", "", "", "", "5vbr", "", "23.976", "128", "", "2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFormatDefaults(c.format, *c.core, c.variant), c.expected) << c.format << " in " << c.variant;
    // These variants have no defaults: the result equals FormatDefaults{} even for MKV, and the
    // plain numbers 6 and -1 fare the same. An unknown format in MainVariant differs, as it still
    // gets 5vbr, 23.976, 128 and 2.
    for (std::int32_t v : {RealMediaVariant, AudioOnlyVariant, BackdropVariant, CaptionFormatsVariant,
                           CaptionTimingVariant, ThumbnailVariant, 6, -1})
        for (const char* f : {"MKV", "3GP", "FLV", "MP4"})
            EXPECT_EQ(GetFormatDefaults(f, rich, v), FormatDefaults{}) << f << " in " << v;
}

TEST(FormatDefaults, OfferedIsASubstringOfTheWholeList) {
    // "LIBFAACX" holds "libfaac"; the separators play no part.
    EXPECT_EQ(GetFormatDefaults("MKV", Core("", "COPY|LIBFAACX"), MainVariant).AudioCodec, "LIBFAAC");
    // The bar is searched like any other character, so it breaks LIBVPX in two and nothing is
    // found. The next line shows that the search ignores case and accepts a longer name that holds
    // the word.
    EXPECT_EQ(GetFormatDefaults("WEBM", Core("LIB|VPX", ""), MainVariant).VideoCodec, "");
    EXPECT_EQ(GetFormatDefaults("WEBM", Core("copy|libvpx-vp9", ""), MainVariant).VideoCodec, "LIBVPX");
}

TEST(FormatDefaults, InstalledFfmpegThroughTheEngine) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    vyx::engine::FFmpegX engine;
    engine.SetCore("/usr/bin/ffmpeg");
    // The codec lists below come from this tool, so the test stops here unless the engine accepted
    // it.
    ASSERT_EQ(engine.CoreStatus(), 1);
    // Hands the engine's codec lists to GetFormatDefaults through the CoreCodecSource interface.
    // It keeps a reference, so the engine must outlive it, and each call asks the engine anew.
    struct EngineLists : CoreCodecSource {
        const vyx::engine::FFmpegX& e;
        explicit EngineLists(const vyx::engine::FFmpegX& engine) : e(engine) {}
        std::string CoreVideoCodec() const override { return e.CoreVideoCodec(); }
        std::string CoreAudioCodec() const override { return e.CoreAudioCodec(); }
        std::string CoreSubtitleCodec() const override { return e.CoreSubtitleCodec(); }
        std::string CoreFormats() const override { return e.CoreFormats(); }
    } lists(engine);
    const FormatDefaults mkv = GetFormatDefaults("mkv", lists, MainVariant);
    EXPECT_EQ(mkv.VideoCodec, "LIBX264");
    // Debian's ffmpeg has the native AAC encoder and no libfaac.
    EXPECT_EQ(mkv.AudioCodec, engine.CoreAudioCodec().find("LIBFAAC") != std::string::npos ? "LIBFAAC" : "AAC");
    EXPECT_EQ(mkv.VideoOptions, kA);
    const FormatDefaults webm = GetFormatDefaults("webm", lists, MainVariant);
    // rfind with position 0 tests for a prefix, so LIBVPX_VP8 and LIBVPX both pass.
    EXPECT_EQ(webm.VideoCodec.rfind("LIBVPX", 0), 0u) << engine.CoreVideoCodec();
    EXPECT_EQ(webm.AudioCodec, "LIBVORBIS");
}

// String A is the old x264 option set; the translator makes it run on the installed tool.
TEST(FormatDefaults, MainPassOptionsConvertOnTheInstalledFfmpeg) {
    if (!vyx::testing::HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg not installed";
    vyx::testing::TempDir dir;
    const std::string in = dir.file("in.mp4"), out = dir.file("out.mkv");
    vyx::testing::ClipSpec clip;
    clip.seconds = 1.0;
    ASSERT_TRUE(vyx::testing::MakeClip(in, clip));
    // The lists are fixed here, so the options do not depend on what the tool offers. Only
    // VideoOptions goes into the line; the codecs are written out by hand.
    const FormatDefaults d = GetFormatDefaults("MKV", Core("COPY|LIBX264", "COPY|AAC"), MainVariant);
    // The quotes keep a path with spaces in one piece when the line is split into arguments.
    const std::string line = "/usr/bin/ffmpeg -y -i \"" + in + "\" -vcodec libx264 " + d.VideoOptions +
                             " -acodec aac -b:a 128k \"" + out + "\"";
    const std::vector<std::string> args = vyx::platform::tools::TranslateFfmpegCommandLine(line);
    // An empty result leaves nothing to run, so the test stops before RunQuiet.
    ASSERT_FALSE(args.empty());
    // Exit code 0 means the tool accepted the translated options and finished; a failure prints
    // the line as it was before translation.
    EXPECT_EQ(vyx::testing::RunQuiet(args), 0) << line;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(out, ec), 1024u);
}

}  // namespace
