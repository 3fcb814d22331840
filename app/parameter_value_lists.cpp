/*
 * Assembles the choice lists as text and keeps one program-wide set of them. BuildParameterLists
 * picks the codec and suffix lists by variant, adds the fixed lists that both variants share and
 * returns the result by value. InitParameterLists assigns such a result to a single static object,
 * and ParameterLists hands out a reference to that same object, so a reference taken before the
 * fill sees the new contents afterwards. There is no lock, so the fill must be finished before
 * another thread reads.
 */
#include "app/parameter_value_lists.h"

#include "app/catalogue/ui_text.h"
#include "app/product_variant.h"
#include "app/program_state.h"

namespace modMain {
namespace {

using modLanguage::UiText;
using modLanguage::UiTextId;

// The fixed choices, the same in every variant.
constexpr const char* kVideoSizes =
    "|128x96|160x96|176x0|176x128|176x144|240x320|240x400|320x0|320x240|320x480|352x240|352x288|368x208|"
    "480x0|480x272|480x320|480x640|480x720|480x800|480x854|640x0|640x352|640x480|720x0|720x480|800x0|"
    "800x480|800x600|854x480|1280x720|1440x1080|1920x1080|25%|50%|75%";
// The leading bar makes the first choice empty: "|96|128" splits into "", "96" and "128".
constexpr const char* kVideoBitrates =
    "|96|128|200|256|300|350|384|450|512|768|900|1024|1200|1500|1800|2000|2500|3000|4000|5000|6000|8000|"
    "9000|15000|1vbr|2vbr|3vbr|4vbr|5vbr|6vbr|7vbr|8vbr|9vbr|10vbr|11vbr|12vbr|13vbr|14vbr|15vbr|16vbr|"
    "17vbr|18vbr|19vbr|20vbr|21vbr|22vbr|23vbr|24vbr|25vbr|26vbr|27vbr|28vbr|29vbr|30vbr|31vbr";
constexpr const char* kVideoFrames = "|3|5|8|10|11.988|12|14.985|15|20|23|23.976|24|25|27|29.97|30";
constexpr const char* kVideoAspects = "|1.2222|1.7792|3:2|4:3|5:3|16:9|16:10";
constexpr const char* kCropPadSizes = "0|2|4|6|8|10|12|14|16|18|20|22|24|26|28|30|32";
constexpr const char* kAudioBitrates =
    "|4.75|5.15|5.9|6.7|7.4|7.95|8|10.2|12|12.2|16|24|32|48|64|80|96|112|128|160|192|256|384|448|512|1500|"
    "10aq|20aq|30aq|40aq|50aq|60aq|70aq|80aq|90aq|100aq";
constexpr const char* kAudioSamples = "|8000|11025|16000|22050|24000|32000|44100|48000";
constexpr const char* kAudioChannels = "|1|2|6";
constexpr const char* kAudioVolumes =
    "|10%|20%|30%|40%|50%|60%|70%|80%|90%|100%|110%|120%|130%|140%|150%|160%|170%|180%|190%|200%|250%|"
    "300%|350%|400%|450%|500%|600%|700%|800%|900%|1000%";

// "|" + the off word, then "|" + the engine's list when it has one.
std::string CodecChoices(UiTextId offWord, const std::string& engineList) {
    std::string list = "|" + UiText(offWord);
    if (!engineList.empty()) list += "|" + engineList;
    return list;
}

// The one shared set, created empty on first use and kept until the program ends.
ParameterValueLists& Lists() {
    static ParameterValueLists lists;
    return lists;
}

}  // namespace

ParameterValueLists BuildParameterLists(bool realMediaVariant, const CoreCodecSource& engine) {
    ParameterValueLists l;
    // This variant has fixed codecs and never asks the engine. Its codec lists have neither an
    // empty choice nor an off word, and its subtitle codec list stays empty.
    if (realMediaVariant) {
        l.FileSuffixList = "RMVB";
        l.VideoCodecList = "RV8|RV10";
        l.AudioCodecList = "COOK|RAAC|SIPR";
    } else {
        l.VideoCodecList = CodecChoices(UiTextId::DisableVideo, engine.CoreVideoCodec());
        l.AudioCodecList = CodecChoices(UiTextId::DisableAudio, engine.CoreAudioCodec());
        l.SubtitleCodecList = CodecChoices(UiTextId::DisableSubtitles, engine.CoreSubtitleCodec());
        const std::string formats = engine.CoreFormats();
        // Without formats the list stays fully empty; a lone bar would split into two empty
        // choices.
        if (!formats.empty()) l.FileSuffixList = "|" + formats;
    }
    l.VideoSizeList = kVideoSizes;
    l.VideoBitrateList = kVideoBitrates;
    l.VideoFrameList = kVideoFrames;
    l.VideoAspectList = kVideoAspects;
    // Padding is chosen by target aspect, so it offers the same values as the aspect row.
    l.VideoPadBorderList = kVideoAspects;
    l.CropPadSizeList = kCropPadSizes;
    l.AudioBitrateList = kAudioBitrates;
    l.AudioSampleList = kAudioSamples;
    l.AudioChannelsList = kAudioChannels;
    l.AudioVolumeList = kAudioVolumes;
    return l;
}

// The product variant must be settled before this call, because it is read here once and later
// changes do not rebuild the lists. The engine is needed only during the call, since the set keeps
// its own strings. Calling again replaces the whole set.
void InitParameterLists(const CoreCodecSource& engine) {
    Lists() = BuildParameterLists(Program().ProductVariant == RealMediaVariant, engine);
}

const ParameterValueLists& ParameterLists() { return Lists(); }

}  // namespace modMain
