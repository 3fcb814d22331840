/*
 * Builds two lists of format names, joined with "|", from the product variant, the engine's
 * capability texts and the tools present. BuildOutputFormatLists chooses the groups for the
 * variant, TestedRows drops the rows the engine cannot serve, and Grouped puts the separators
 * between what remains. Where a longer list is wanted, Flat derives its beginning from the first
 * list and the extra entries follow. Nothing is kept between calls and the tables are only read,
 * so equal inputs give equal lists.
 */
#include "mainwindow/startup/output_format_lists.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/product_variant.h"

namespace vyx::mainwindow {

namespace {

using Entries = std::vector<std::string>;

// One tested row: its entries come in when each non-empty needle occurs in
// its list (a plain substring search).
struct FormatRow {
    // An initializer_list does not own its elements. The rows below are namespace-scope constants,
    // so their backing arrays last; a list copied out of a temporary row would dangle.
    std::initializer_list<const char*> entries;
    const char* format;
    const char* video;
    const char* audio;
};

constexpr const char* kDirectCut = "直接剪切";
constexpr const char* kDirectJoin = "直接合并";
// Also a marker: Flat finds this entry by its text, so the list and the comparison must share the
// constant.
constexpr const char* kMoreFormats = "更多格式";

// Row order is the order in the popup. A row comes in whole or not at all: WMV and ASF both need
// "ASF" among the formats, "WMV2" among the video codecs and "WMAV2" among the audio codecs. As
// the test is for a substring, a longer name such as "MPEGTS" also admits the MPEG row.
const FormatRow kVideoRows[] = {
    {{"MP4"}, "", "", ""},
    {{"3GP"}, "3GP", "H263", "AMR"},
    {{"H264", "MKV"}, "H264", "LIBX264", "AAC"},
    {{"DIVX"}, "AVI", "MPEG4", "LIBMP3LAME"},
    {{"XVID"}, "AVI", "LIBXVID", "LIBMP3LAME"},
    {{"WMV", "ASF"}, "ASF", "WMV2", "WMAV2"},
    {{"WEBM"}, "WEBM", "", ""},
    {{"AMV"}, "AMV", "", ""},
    {{"AVI"}, "AVI", "", ""},
    {{"FLV"}, "FLV", "", ""},
    {{"MOV"}, "MOV", "", ""},
    {{"MPEG"}, "MPEG", "", ""},
    {{"MJPEG"}, "AVI", "MJPEG", "PCM_S16LE"},
    {{"PSP"}, "PSP", "LIBX264", "AAC"},
    {{"IPOD", "IPHONE"}, "IPOD", "LIBX264", "AAC"},
    {{"SVI"}, "AVI", "LIBXVID", "LIBMP3LAME"},
};

// The short group: rows 1 to 5 with lighter tests on rows 2 and 3.
const FormatRow kShortVideoRows[] = {
    {{"MP4"}, "", "", ""},
    {{"3GP"}, "3GP", "", ""},
    {{"H264", "MKV"}, "H264", "LIBX264", ""},
    {{"DIVX"}, "AVI", "MPEG4", "LIBMP3LAME"},
    {{"XVID"}, "AVI", "LIBXVID", "LIBMP3LAME"},
};

// This group and those below it are not tested against the engine's lists; the variant alone
// decides whether they enter.
const Entries kAudioGroup = {"MP3", "AAC", "M4A", "WMA"};
const Entries kPictureGroup = {"GIF", "JPG", "PNG"};
const Entries kSubtitleGroup = {"SRT", "SSA", "ASS", "LRC"};
const Entries kExtraAudioPicture = {"OGG", "FLAC", "AC3", "AMR", "MP2", "WAV", "TIF", "BMP"};
const Entries kExtraSubtitles = {"KSC", "KRC", "SMI", "SAMI", "SNC", "QLY", "UTF", "STL", "VSF", "DKS", "TXT", "STXT"};
const Entries kDiscEntries = {"MPEG-TS",  "PAL-VCD",  "NTSC-VCD",  "FILM-VCD", "PAL-SVCD", "NTSC-SVCD", "FILM-SVCD",
                              "PAL-DVD",  "NTSC-DVD", "FILM-DVD",  "PAL-DV",   "NTSC-DV",  "FILM-DV"};
const Entries kMEncoderEntries = {"DIVX/ME", "XVID/ME", "MKV/ME", "H264/ME", "MP4/ME", "WMV/ME", "FLV/ME",
                                  "MOV/ME",  "PSP/ME",  "IPOD/ME", "IPHONE/ME", "MP3/ME", "MP2/ME", "M4A/ME",
                                  "WMA/ME",  "AC3/ME",  "WAV/ME",  "VIDEO/ME", "AUDIO/ME"};

// An empty needle asks for nothing and passes even on an empty list, which is why MP4 appears
// before the engine has reported any format.
bool Has(const std::string& list, const char* needle) {
    return *needle == '\0' || list.find(needle) != std::string::npos;
}

// The array size is deduced, so the long and the short table share this code and a row added to
// either needs no count changed.
template <std::size_t N>
Entries TestedRows(const FormatRow (&rows)[N], const FormatListInputs& in) {
    Entries out;
    for (const FormatRow& r : rows) {
        if (Has(in.coreFormats, r.format) && Has(in.coreVideoCodecs, r.video) && Has(in.coreAudioCodecs, r.audio)) {
            for (const char* e : r.entries) out.emplace_back(e);
        }
    }
    return out;
}

// The two vectors must be different objects, because inserting a vector's own range into itself is
// undefined.
void Append(Entries& to, const Entries& from) { to.insert(to.end(), from.begin(), from.end()); }

// Groups joined with one "-" between consecutive non-empty groups.
Entries Grouped(std::initializer_list<Entries> groups) {
    Entries out;
    for (const Entries& g : groups) {
        // Skipping here, before the separator, prevents a leading, doubled or trailing "-". With
        // no direct tools, the groups {}, {MP4}, {MP3} become MP4, -, MP3.
        if (g.empty()) continue;
        if (!out.empty()) out.emplace_back("-");
        Append(out, g);
    }
    return out;
}

// Nothing is escaped, so an entry must not contain "|". An empty entry survives as two adjacent
// bars, as in "MP3||OGG", and an empty list gives an empty string.
std::string Join(const Entries& e) {
    std::string s;
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (i) s += '|';
        s += e[i];
    }
    return s;
}

// The flat list: the main list without separators; "更多格式" becomes an
// empty entry or goes.
Entries Flat(const Entries& formatList, bool moreAsEmpty) {
    Entries out;
    for (const std::string& e : formatList) {
        if (e == "-") continue;
        if (e == kMoreFormats) {
            // The marker stands last in the main list, so the empty entry lands between the main
            // entries and the extras: MP4, -, MP3, -, 更多格式 followed by OGG ends as "MP4|MP3||OGG".
            if (moreAsEmpty) out.emplace_back();
            continue;
        }
        out.push_back(e);
    }
    return out;
}

}  // namespace

FormatLists BuildOutputFormatLists(const FormatListInputs& in) {
    using namespace modMain;
    // Left empty when the tools are absent, so that Grouped drops the group together with its
    // separator.
    const Entries direct = in.directToolsPresent ? Entries{kDirectCut, kDirectJoin} : Entries{};
    const Entries more = {kMoreFormats};
    Entries list;
    Entries extra;
    bool moreAsEmpty = true;
    // Stays false for the variants with fixed lists, whose moreFormatList is then returned empty.
    bool buildMore = false;
    switch (in.variant) {
        case MainVariant:
            list = Grouped({direct, TestedRows(kVideoRows, in), kAudioGroup, kPictureGroup, kSubtitleGroup, more});
            buildMore = true;
            // Added before the other extras, so it comes right after the empty entry.
            if (in.producerPresent) extra.emplace_back("RMVB");
            Append(extra, kExtraAudioPicture);
            Append(extra, kExtraSubtitles);
            Append(extra, kDiscEntries);
            Append(extra, {"JPEG+THM", "VIDEO", "AUDIO", "CopyTo", "MoveTo"});
            Append(extra, kMEncoderEntries);
            break;
        case TailoredVariant:
            list = Grouped({direct, TestedRows(kVideoRows, in), kAudioGroup, kPictureGroup, more});
            buildMore = true;
            Append(extra, kExtraAudioPicture);
            Append(extra, kDiscEntries);
            Append(extra, {"VIDEO", "AUDIO"});
            break;
        case CompactVariant:
            list = Grouped({TestedRows(kVideoRows, in), kAudioGroup, kPictureGroup, kSubtitleGroup, more});
            buildMore = true;
            Append(extra, kExtraAudioPicture);
            Append(extra, kExtraSubtitles);
            Append(extra, kDiscEntries);
            Append(extra, {"VIDEO", "AUDIO", "CopyTo", "MoveTo"});
            break;
        case KaraokeVariant:
            list = Grouped({TestedRows(kVideoRows, in), more});
            buildMore = true;
            Append(extra, kDiscEntries);
            Append(extra, {"VIDEO", "AUDIO"});
            break;
        case SegmentVariant:
        case TrimVariant:
            list = Grouped({direct, TestedRows(kShortVideoRows, in), more});
            buildMore = true;
            // These variants have no extras. With the marker dropped, MP4, -, 更多格式 gives "MP4";
            // kept as an empty entry it would give "MP4|" with a blank last choice.
            moreAsEmpty = false;
            break;
        case CaptionFormatsVariant:
            // The fixed lists bypass Grouped, so they carry their own "-" entries.
            list = {kDirectJoin, "-", "SRT", "SSA", "ASS", "LRC"};
            Append(list, kExtraSubtitles);
            break;
        case HandsetVariant:
            list = {"DIVX", "XVID", "MKV", "H264", "MP4", "3GP", "WMV", "FLV", "H263", "MOV", "PSP", "IPOD", "IPHONE",
                    "-",    "MP3",  "MP2", "M4A",  "WMA", "AC3", "WAV", "-",   "VIDEO", "AUDIO"};
            break;
        case BackdropVariant:
        case ThumbnailVariant:
            list = {"JPG", "PNG", "TIF", "BMP"};
            break;
        case AudioOnlyVariant:
            list = {kDirectCut, kDirectJoin, "-", "MP3", "AAC", "M4A", "WMA", "OGG", "FLAC", "AMR", "MP2", "AC3", "WAV"};
            break;
        // An unlisted variant is no error: both strings come back empty.
        default:
            break;
    }
    FormatLists out;
    out.formatList = Join(list);
    if (buildMore) {
        Entries flat = Flat(list, moreAsEmpty);
        Append(flat, extra);
        out.moreFormatList = Join(flat);
    }
    return out;
}

}  // namespace vyx::mainwindow
