/*
 * Works out the default conversion settings of an output format by looking up its upper-cased name
 * in three constant tables: codecs with their option strings, picture values and sound values.
 * Each table is read from the top and ends in a row that fits any name, so the order of rows
 * matters and a lookup always ends in a row. Encoder names are then matched against the engine's
 * codec lists, while the other values are copied as they stand. Variants outside
 * kConvertingVariants leave before any lookup, and the handset variant skips the codec table.
 */
#include "panels/settings/format_defaults.h"

#include <array>

#include "app/product_variant.h"
#include "app/program_state.h"

namespace modCore {
namespace {

using namespace modMain;

// The long x264 option strings of the main pass (A) and of the first of two passes (B).
constexpr std::string_view kX264PassA =
    "-coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 -me_method hex -subq 7 "
    "-me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10 "
    "-qmax 51 -qdiff 4 -bf 3 -refs 3 -directpred 1 -trellis 1 -flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip "
    "-wpredp 2";
// Differs from kX264PassA in four options that make the search cheaper: me_method dia for hex,
// subq 2 for 7, refs 1 for 3 and trellis 0 for 1.
constexpr std::string_view kX264PassB =
    "-coder 1 -flags +loop -cmp +chroma -partitions +parti8x8+parti4x4+partp8x8+partb8x8 -me_method dia -subq 2 "
    "-me_range 16 -g 250 -keyint_min 25 -sc_threshold 40 -i_qfactor 0.71 -b_strategy 1 -qcomp 0.6 -qmin 10 "
    "-qmax 51 -qdiff 4 -bf 3 -refs 1 -directpred 1 -trellis 0 -flags2 +bpyramid+mixed_refs+wpred+dct8x8+fastpskip "
    "-wpredp 2";
constexpr std::string_view kWebmOptions = "-g 120 -qmax 51";
constexpr std::string_view kDeviceX264Options =
    "-qmin 10 -qmax 51 -qdiff 4 -me_range 16 -keyint_min 25 -qcomp 0.6";

// The first offered of up to two encoders, else the fallback.
struct EncoderPick {
    std::string_view preferred;
    std::string_view second;
    // Returned without a look at the tool's list; "" leaves the setting without a default.
    std::string_view fallback;
};

struct CodecRow {
    std::string_view formats;  // upper-case names joined by "|"; "" matches any name
    EncoderPick video, audio;
    std::string_view options, options2;
};
// With both candidates empty, Pick goes straight to the fallback, whatever the tool offers.
constexpr EncoderPick Fixed(std::string_view name) { return {{}, {}, name}; }
constexpr EncoderPick kFaacElseAac{"LIBFAAC", {}, "AAC"};

// Names are compared whole: "MP4" does not match the MP4S row and falls to the last one, which
// gives no codecs and no options.
constexpr CodecRow kCodecRows[] = {
    {"MKV|H264", Fixed("LIBX264"), kFaacElseAac, kX264PassA, kX264PassB},
    {"WEBM", {"LIBVPX_VP8", "LIBVPX", ""}, {"LIBVORBIS", {}, ""}, kWebmOptions, kWebmOptions},
    {"PSP|IPHONE|IPOD", Fixed("LIBX264"), kFaacElseAac, kDeviceX264Options, kDeviceX264Options},
    {"DIVX", Fixed("MPEG4"), Fixed("LIBMP3LAME"), {}, {}},
    {"SVI|XVID", Fixed("LIBXVID"), Fixed("LIBMP3LAME"), {}, {}},
    {"ASF|WMV", Fixed("WMV2"), Fixed("WMAV2"), {}, {}},
    {"MJPEG", Fixed("MJPEG"), Fixed("PCM_S16LE"), {}, {}},
    {"MP4S", Fixed("MPEG4"), Fixed("ADPCM_IMA_WAV"), {}, {}},
    {"WMA", Fixed(""), Fixed("WMAV2"), {}, {}},
    {"AC3", Fixed(""), Fixed("AC3"), {}, {}},
    {"OGG", Fixed(""), Fixed("VORBIS"), {}, {}},
    {"WAV", Fixed(""), Fixed("PCM_S16LE"), {}, {}},
    {"PNG", Fixed("PNG"), Fixed(""), {}, {}},
    {"", Fixed(""), Fixed(""), {}, {}},
};

struct VideoRow {
    std::string_view formats;
    std::string_view bitrate, size, rate;
};
constexpr VideoRow kVideoRows[] = {
    {"H263|3GP", "128", "176x144", "15"},
    {"MKV|H264|IPOD|IPHONE", "22vbr", "", "23.976"},
    {"PSP", "22vbr", "480x272", "23.976"},
    {"", "5vbr", "", "23.976"},
};

enum class ForVariant { Any, Handset, NotHandset };
struct AudioRow {
    std::string_view formats;
    ForVariant variant;
    std::string_view bitrate, sample, channels;
};
// The first two rows share their formats and differ by variant: 3GP gets "16" with no sample rate
// on the handset, and "12.2" at "8000" elsewhere. A new row must stand above the last one to be
// reached.
constexpr AudioRow kAudioRows[] = {
    {"H263|3GP|AMR", ForVariant::Handset, "16", "", "1"},
    {"H263|3GP|AMR", ForVariant::NotHandset, "12.2", "8000", "1"},
    {"PSP", ForVariant::Any, "128", "48000", "2"},
    {"FLV", ForVariant::Any, "128", "44100", ""},
    {"", ForVariant::Any, "128", "", "2"},
};

constexpr std::array kConvertingVariants{MainVariant,   SegmentVariant, HandsetVariant, TailoredVariant,
                                         KaraokeVariant, CompactVariant, TrimVariant};

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string Upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Lower(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// For "MKV|H264" and the name "H264", the first round compares "MKV", start moves to 4, and the
// second round compares "H264" and matches.
bool Names(std::string_view formats, const std::string& name) {
    if (formats.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = formats.find('|', start);
        // In the last part bar is npos; the length is then still huge and substr cuts it at the
        // end of the text.
        if (formats.substr(start, bar - start) == name) return true;
        if (bar == std::string_view::npos) return false;
        start = bar + 1;
    }
}

template <typename Row, std::size_t N>
const Row& FirstFor(const Row (&rows)[N], const std::string& name) {
    for (const Row& r : rows)
        if (Names(r.formats, name)) return r;
    return rows[N - 1];
}

// "Offered" is a plain substring test on the whole list, separators and all.
std::string Pick(const EncoderPick& pick, const std::string& lowerList) {
    // Empty candidates must be skipped, because find reports an empty text in any list. For WEBM,
    // a list with "libvpx" but no "libvpx_vp8" gives "LIBVPX"; a list with neither gives "".
    for (std::string_view name : {pick.preferred, pick.second})
        if (!name.empty() && lowerList.find(Lower(name)) != std::string::npos) return std::string(name);
    return std::string(pick.fallback);
}

}  // namespace

FormatDefaults GetFormatDefaults(std::string_view formatName, const CoreCodecSource& engine,
                                 std::int32_t productVariant) {
    FormatDefaults d;
    bool converting = false;
    for (std::int32_t v : kConvertingVariants) converting = converting || v == productVariant;
    // All fields are still empty here and the engine has not been asked.
    if (!converting) return d;
    const std::string name = Upper(formatName);
    const bool handset = productVariant == HandsetVariant;

    if (!handset) {
        const CodecRow& c = FirstFor(kCodecRows, name);
        d.VideoCodec = Pick(c.video, Lower(engine.CoreVideoCodec()));
        d.AudioCodec = Pick(c.audio, Lower(engine.CoreAudioCodec()));
        d.VideoOptions = std::string(c.options);
        d.VideoOptions2 = std::string(c.options2);
    }
    const VideoRow& v = FirstFor(kVideoRows, name);
    d.VideoBitrate = std::string(v.bitrate);
    d.VideoSize = std::string(v.size);
    d.FrameRate = std::string(v.rate);
    // FirstFor knows nothing of variants, hence this loop. The last row takes any name and
    // variant, so a row is always found.
    for (const AudioRow& a : kAudioRows) {
        if (!Names(a.formats, name)) continue;
        if (a.variant == ForVariant::Handset && !handset) continue;
        if (a.variant == ForVariant::NotHandset && handset) continue;
        d.AudioBitrate = std::string(a.bitrate);
        d.AudioSample = std::string(a.sample);
        d.AudioChannels = std::string(a.channels);
        break;
    }
    return d;
}

FormatDefaults GetFormatDefaults(std::string_view formatName, const CoreCodecSource& engine) {
    return GetFormatDefaults(formatName, engine, Program().ProductVariant);
}

}  // namespace modCore
