/*
 * Checks the two format menus that BuildOutputFormatLists joins with "|" from a product variant,
 * the engine's format and codec lists and two flags for installed tools. Full supplies inputs with
 * everything present, while a default FormatListInputs stands for a machine with nothing. The
 * first tests compare whole strings for chosen inputs. The last one takes the results apart with
 * Split and checks rules of form over many variants, so a changed entry shows up in the former and
 * a stray separator in the latter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/product_variant.h"
#include "mainwindow/startup/output_format_lists.h"

namespace {

using vyx::mainwindow::BuildOutputFormatLists;
using vyx::mainwindow::FormatListInputs;

// Every test holding, as the ffmpeg translator reports its lists.
FormatListInputs Full(int variant) {
    // Starts from a default value and fills every input the tests use, so that a test can set the
    // variant and still get the longest lists.
    FormatListInputs in;
    in.variant = variant;
    in.coreFormats = "3GP|H264|AVI|ASF|WEBM|AMV|FLV|MOV|MPEG|PSP|IPOD";
    in.coreVideoCodecs = "H263|LIBX264|MPEG4|LIBXVID|WMV2|MJPEG";
    in.coreAudioCodecs = "AMR|AAC|LIBMP3LAME|WMAV2|PCM_S16LE";
    in.directToolsPresent = true;
    in.producerPresent = true;
    return in;
}

// Keeps empty entries: "LRC||RMVB" gives "LRC", "" and "RMVB". An empty string gives one empty
// entry, not none, which is why the callers test for an empty list first.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t p = s.find('|', start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

TEST(OutputFormatLists, MainVariantWorkedExample) {
    // The short list groups its entries with "-" and ends in 更多格式. The long list has no "-" and
    // opens with the same formats, then has one empty entry after LRC and the rarer formats behind
    // it.
    auto lists = BuildOutputFormatLists(Full(modMain::MainVariant));
    EXPECT_EQ(lists.formatList,
              "直接剪切|直接合并|-|MP4|3GP|H264|MKV|DIVX|XVID|WMV|ASF|WEBM|AMV|AVI|FLV|MOV|MPEG|MJPEG|PSP|IPOD|IPHONE|SVI|-|"
              "MP3|AAC|M4A|WMA|-|GIF|JPG|PNG|-|SRT|SSA|ASS|LRC|-|更多格式");
    EXPECT_EQ(lists.moreFormatList,
              "直接剪切|直接合并|MP4|3GP|H264|MKV|DIVX|XVID|WMV|ASF|WEBM|AMV|AVI|FLV|MOV|MPEG|MJPEG|PSP|IPOD|IPHONE|SVI|MP3|"
              "AAC|M4A|WMA|GIF|JPG|PNG|SRT|SSA|ASS|LRC||RMVB|OGG|FLAC|AC3|AMR|MP2|WAV|TIF|BMP|KSC|KRC|SMI|SAMI|SNC|QLY|"
              "UTF|STL|VSF|DKS|TXT|STXT|MPEG-TS|PAL-VCD|NTSC-VCD|FILM-VCD|PAL-SVCD|NTSC-SVCD|FILM-SVCD|PAL-DVD|NTSC-DVD|"
              "FILM-DVD|PAL-DV|NTSC-DV|FILM-DV|JPEG+THM|VIDEO|AUDIO|CopyTo|MoveTo|DIVX/ME|XVID/ME|MKV/ME|H264/ME|MP4/ME|"
              "WMV/ME|FLV/ME|MOV/ME|PSP/ME|IPOD/ME|IPHONE/ME|MP3/ME|MP2/ME|M4A/ME|WMA/ME|AC3/ME|WAV/ME|VIDEO/ME|AUDIO/ME");
}

TEST(OutputFormatLists, SegmentVariantWorkedExample) {
    auto lists = BuildOutputFormatLists(Full(modMain::SegmentVariant));
    EXPECT_EQ(lists.formatList, "直接剪切|直接合并|-|MP4|3GP|H264|MKV|DIVX|XVID|-|更多格式");
    // This variant has no rarer formats, so the long list is the short one without separators and
    // without 更多格式, and it holds no empty entry.
    EXPECT_EQ(lists.moreFormatList, "直接剪切|直接合并|MP4|3GP|H264|MKV|DIVX|XVID");
}

TEST(OutputFormatLists, EmptyEngineListsAndMissingTools) {
    FormatListInputs in;
    in.variant = modMain::MainVariant;
    auto lists = BuildOutputFormatLists(in);
    // MP4 and the audio, picture and caption groups need nothing from the engine. The two direct
    // entries go together with the separator behind them, so the list doesn't begin with "-".
    EXPECT_EQ(lists.formatList, "MP4|-|MP3|AAC|M4A|WMA|-|GIF|JPG|PNG|-|SRT|SSA|ASS|LRC|-|更多格式");
    EXPECT_EQ(lists.moreFormatList.rfind("MP4|MP3|AAC|M4A|WMA|GIF|JPG|PNG|SRT|SSA|ASS|LRC||OGG|", 0), 0u);
    // With this flag alone RMVB comes in between the empty entry and OGG, where the long list
    // above had "LRC||OGG".
    in.producerPresent = true;
    EXPECT_EQ(BuildOutputFormatLists(in).moreFormatList.find("LRC||RMVB|OGG|") != std::string::npos, true);
}

TEST(OutputFormatLists, SubstringAndCaseTests) {
    FormatListInputs in;
    in.variant = modMain::KaraokeVariant;
    in.coreFormats = "MPEGTS";  // "MPEG" inside a longer name still counts
    EXPECT_EQ(BuildOutputFormatLists(in).formatList, "MP4|MPEG|-|更多格式");
    in.coreFormats = "mpeg|avi";  // lower case satisfies nothing
    EXPECT_EQ(BuildOutputFormatLists(in).formatList, "MP4|-|更多格式");
}

TEST(OutputFormatLists, FixedVariants) {
    struct Case {
        int variant;
        const char* list;
        const char* more;
    };
    // The expected strings hold although no engine list and no tool is given. An empty string is a
    // valid result too: the first row has no menu at all, and the long list is empty in each row.
    const Case cases[] = {
        {modMain::RealMediaVariant, "", ""},
        {modMain::BackdropVariant, "JPG|PNG|TIF|BMP", ""},
        {modMain::AudioOnlyVariant, "直接剪切|直接合并|-|MP3|AAC|M4A|WMA|OGG|FLAC|AMR|MP2|AC3|WAV", ""},
        {modMain::CaptionFormatsVariant,
         "直接合并|-|SRT|SSA|ASS|LRC|KSC|KRC|SMI|SAMI|SNC|QLY|UTF|STL|VSF|DKS|TXT|STXT", ""},
    };
    for (const Case& c : cases) {
        FormatListInputs in;  // no tools at all: the fixed lists do not care
        in.variant = c.variant;
        auto lists = BuildOutputFormatLists(in);
        EXPECT_EQ(lists.formatList, c.list) << c.variant;
        EXPECT_EQ(lists.moreFormatList, c.more) << c.variant;
    }
}

// No "-" first, last or twice; no "|" at the ends; at most one empty entry.
TEST(OutputFormatLists, InvariantsOverAllVariantsAndInputs) {
    for (int variant : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 21}) {
        for (bool full : {false, true}) {
            FormatListInputs in = full ? Full(variant) : FormatListInputs{};
            // Full has set the variant already; the default inputs haven't, so it is assigned for
            // both.
            in.variant = variant;
            auto lists = BuildOutputFormatLists(in);
            if (!lists.formatList.empty()) {
                auto e = Split(lists.formatList);
                EXPECT_NE(e.front(), "-");
                EXPECT_NE(e.back(), "-");
                for (std::size_t i = 0; i < e.size(); ++i) {
                    EXPECT_FALSE(e[i].empty()) << variant;
                    // The first entry has no predecessor, so the check for a doubled separator
                    // starts at index 1.
                    if (i) { EXPECT_FALSE(e[i] == "-" && e[i - 1] == "-") << variant; }
                    // Whenever the entry for more formats occurs, it must be the last one: i + 1
                    // equals the size.
                    if (e[i] == "更多格式") { EXPECT_EQ(i + 1, e.size()); }
                }
            }
            if (!lists.moreFormatList.empty()) {
                auto e = Split(lists.moreFormatList);
                int empties = 0;
                for (auto& x : e) {
                    EXPECT_NE(x, "-");
                    // The bool adds 1 for each empty entry. One is allowed, the gap after LRC, and
                    // the checks below keep it off both ends.
                    empties += x.empty();
                }
                EXPECT_LE(empties, 1) << variant;
                EXPECT_FALSE(e.front().empty());
                EXPECT_FALSE(e.back().empty());
            }
        }
    }
}

}  // namespace
