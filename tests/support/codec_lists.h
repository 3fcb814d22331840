// The core tool's codec and format lists as a test gives them.
#pragma once

#include <string>

#include "app/parameter_value_lists.h"

namespace vyx::testing {

struct CodecLists : modMain::CoreCodecSource {
    std::string video, audio, subtitle, formats;
    std::string CoreVideoCodec() const override { return video; }
    std::string CoreAudioCodec() const override { return audio; }
    std::string CoreSubtitleCodec() const override { return subtitle; }
    std::string CoreFormats() const override { return formats; }
};

}  // namespace vyx::testing
