// The "|"-separated choice lists that the settings rows of the conversion
// parameters offer. Filled once while the main window loads, after its engine
// has read the core tool's codec and format lists; read-only afterwards.
#pragma once

#include <string>

namespace modMain {

// What the fill needs of the main window's engine: the core tool's lists,
// upper-case names joined by "|" (empty when the tool is missing).
class CoreCodecSource {
public:
    virtual ~CoreCodecSource() = default;
    virtual std::string CoreVideoCodec() const = 0;
    virtual std::string CoreAudioCodec() const = 0;
    virtual std::string CoreSubtitleCodec() const = 0;
    virtual std::string CoreFormats() const = 0;
};

struct ParameterValueLists {
    std::string VideoCodecList;
    std::string AudioCodecList;
    std::string SubtitleCodecList;
    std::string FileSuffixList;
    std::string VideoSizeList;      // also the ImageSize row
    std::string VideoBitrateList;
    std::string VideoFrameList;
    std::string VideoAspectList;
    std::string VideoPadBorderList;
    std::string CropPadSizeList;    // every crop and pad row; no empty choice
    std::string AudioBitrateList;
    std::string AudioSampleList;
    std::string AudioChannelsList;
    std::string AudioVolumeList;
    std::string SubtitleLangList;   // typed values, no choices
    std::string SubtitleTagList;
};

// The lists for a variant and a core tool, without touching the program-wide set.
ParameterValueLists BuildParameterLists(bool realMediaVariant, const CoreCodecSource& engine);

// Fills the program-wide set for the running product variant.
void InitParameterLists(const CoreCodecSource& engine);

// The program-wide set (all empty before InitParameterLists).
const ParameterValueLists& ParameterLists();

}  // namespace modMain
