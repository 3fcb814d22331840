/*
 * Checks the choice lists offered for encoding parameters, each one a string of entries separated
 * by "|". BuildParameterLists derives the codec and suffix lists from the engine's own lists or,
 * for the real media variant, from fixed ones; the other lists do not depend on either input.
 * InitParameterLists does the same for the current product variant and stores the result in the
 * set that ParameterLists returns.
 */
#include "app/parameter_value_lists.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "platform/runtime/vb.h"
#include "tests/support/codec_lists.h"

#include <gtest/gtest.h>

namespace {

using vyx::testing::CodecLists;

CodecLists FfmpegCore() {
    CodecLists e;
    e.video = "COPY|LIBX264|MPEG4";
    e.audio = "COPY|AAC|LIBMP3LAME";
    e.subtitle = "COPY|SRT|ASS";
    e.formats = "AVI|MP4|MKV";
    return e;
}

TEST(ParameterValueLists, CodecListsOfEachCore) {
    struct Case {
        const char* what;
        CodecLists engine;
        bool realMedia;
        const char *video, *audio, *subtitle, *suffix;
    };
    // Normal codec lists start with an empty choice and the entry that disables the stream,
    // followed by what the engine reports. Without an engine those two remain, but the suffix list
    // is fully empty, not a lone "|". Real media lists have no empty first choice and are the same
    // with or without an engine.
    const std::vector<Case> cases = {
        {"ffmpeg core", FfmpegCore(), false, "|禁用视频|COPY|LIBX264|MPEG4", "|禁用音频|COPY|AAC|LIBMP3LAME",
         "|禁用字幕|COPY|SRT|ASS", "|AVI|MP4|MKV"},
        {"missing core", CodecLists{}, false, "|禁用视频", "|禁用音频", "|禁用字幕", ""},
        {"real media ignores the engine", FfmpegCore(), true, "RV8|RV10", "COOK|RAAC|SIPR", "", "RMVB"},
        {"real media without core", CodecLists{}, true, "RV8|RV10", "COOK|RAAC|SIPR", "", "RMVB"},
    };
    for (const auto& c : cases) {
        const auto l = modMain::BuildParameterLists(c.realMedia, c.engine);
        EXPECT_EQ(l.VideoCodecList, c.video) << c.what;
        EXPECT_EQ(l.AudioCodecList, c.audio) << c.what;
        EXPECT_EQ(l.SubtitleCodecList, c.subtitle) << c.what;
        EXPECT_EQ(l.FileSuffixList, c.suffix) << c.what;
    }
}

TEST(ParameterValueLists, FixedListsAreTheSameInEveryVariant) {
    // Both inputs differ between the two calls, so a fixed list that depended on the variant or on
    // the engine would show up as unequal.
    const auto a = modMain::BuildParameterLists(false, FfmpegCore());
    const auto b = modMain::BuildParameterLists(true, CodecLists{});
    // Pointers to members let one loop compare the same field of both results. A new fixed list
    // has to be added here to be covered.
    for (auto m : {&modMain::ParameterValueLists::VideoSizeList, &modMain::ParameterValueLists::VideoBitrateList,
                   &modMain::ParameterValueLists::VideoFrameList, &modMain::ParameterValueLists::VideoAspectList,
                   &modMain::ParameterValueLists::VideoPadBorderList, &modMain::ParameterValueLists::CropPadSizeList,
                   &modMain::ParameterValueLists::AudioBitrateList, &modMain::ParameterValueLists::AudioSampleList,
                   &modMain::ParameterValueLists::AudioChannelsList, &modMain::ParameterValueLists::AudioVolumeList}) {
        EXPECT_EQ(a.*m, b.*m);
        EXPECT_FALSE((a.*m).empty());
    }
    EXPECT_EQ(a.VideoPadBorderList, a.VideoAspectList);
    EXPECT_EQ(a.VideoAspectList, "|1.2222|1.7792|3:2|4:3|5:3|16:9|16:10");
    EXPECT_TRUE(a.SubtitleLangList.empty());
    EXPECT_TRUE(a.SubtitleTagList.empty());
}

TEST(ParameterValueLists, ChoiceCountsAndEmptyFirstChoice) {
    const auto l = modMain::BuildParameterLists(false, FfmpegCore());
    const auto crop = vyx::vb::Split(l.CropPadSizeList, "|");
    ASSERT_EQ(crop.size(), 17u);
    // The one list checked in full: 17 even numbers from 0 to 32, without an empty first choice.
    for (std::size_t i = 0; i < crop.size(); ++i) EXPECT_EQ(crop[i], std::to_string(2 * i));
    struct Count {
        const std::string* list;
        std::size_t choices;  // the empty first choice included
        const char* last;
    };
    // Splitting "|a|b" gives three parts, the first one empty, so each count is one higher than
    // the number of real values. Adding or removing a value means changing the count here, and the
    // last entry if the end moves.
    for (const Count c : {Count{&l.VideoSizeList, 36, "75%"}, Count{&l.VideoBitrateList, 56, "31vbr"},
                          Count{&l.VideoFrameList, 17, "30"}, Count{&l.AudioBitrateList, 37, "100aq"},
                          Count{&l.AudioSampleList, 9, "48000"}, Count{&l.AudioChannelsList, 4, "6"},
                          Count{&l.AudioVolumeList, 32, "1000%"}}) {
        const auto parts = vyx::vb::Split(*c.list, "|");
        EXPECT_EQ(parts.size(), c.choices) << *c.list;
        EXPECT_EQ(parts.front(), "") << *c.list;
        EXPECT_EQ(parts.back(), c.last);
    }
}

TEST(ParameterValueLists, InitFillsTheProgramWideSetForTheVariant) {
    auto& program = modMain::Program();
    // Program is shared by the whole process, so the variant is saved here and restored at the end
    // for the tests that follow.
    const auto saved = program.ProductVariant;
    // The variant must be set before InitParameterLists, which takes it from the program state and
    // not as an argument.
    program.ProductVariant = modMain::RealMediaVariant;
    modMain::InitParameterLists(FfmpegCore());
    EXPECT_EQ(modMain::ParameterLists().FileSuffixList, "RMVB");
    program.ProductVariant = modMain::MainVariant;
    modMain::InitParameterLists(FfmpegCore());
    // The second call replaces the whole set: the engine's suffixes are there and nothing of
    // "RMVB" remains.
    EXPECT_EQ(modMain::ParameterLists().FileSuffixList, "|AVI|MP4|MKV");
    program.ProductVariant = saved;
}

}  // namespace
