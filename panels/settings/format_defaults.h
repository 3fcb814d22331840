// The defaults of the ten conversion settings that depend on the output
// format, for one format name. Some encoders are chosen by what the core tool
// offers. Reads and writes no setting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/parameter_value_lists.h"

namespace modCore {

// Each field in the stored form of the setting it defaults; "" = no default.
struct FormatDefaults {
    std::string VideoCodec;     // VideoCodec, upper case as the tool lists it
    std::string AudioCodec;     // AudioCodec
    std::string VideoOptions;   // AdditionalScripts
    std::string VideoOptions2;  // AdditionalPass1Scripts
    std::string VideoBitrate;   // VideoBitrate ("128", "22vbr")
    std::string VideoSize;      // VideoSize
    std::string FrameRate;      // VideoFrame
    std::string AudioBitrate;   // AudioBitrate
    std::string AudioSample;    // AudioSample
    std::string AudioChannels;  // AudioChannels
    bool operator==(const FormatDefaults&) const = default;
};

// The name is compared in upper case ("mkv" and "MKV" alike). Only the
// converting variants have defaults; every other variant gets ten empty
// fields. The tool's encoder lists are read at every call.
FormatDefaults GetFormatDefaults(std::string_view formatName, const modMain::CoreCodecSource& engine,
                                 std::int32_t productVariant);
// The same for the running variant.
FormatDefaults GetFormatDefaults(std::string_view formatName, const modMain::CoreCodecSource& engine);

}  // namespace modCore
