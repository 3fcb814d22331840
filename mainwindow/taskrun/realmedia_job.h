// The RealMedia producer's job: the audience file it reads (producer.rpad)
// and its command line, from the stored video settings.
#pragma once

#include <cstdint>
#include <string>

#include "engine/commandline/tool_command.h"

namespace vyx::taskrun {

struct RealMediaValues {
    std::string codec;          // "rv10" or "rv8"
    std::string encodingType;   // "vbrBitrate" or "cbr"
    std::int32_t quality = 0;
    std::int32_t avgBitrate = 0;
    std::string maxBitrate;     // avgBitrate × 1.5 as the shortest decimal text
    std::int32_t maxFrameRate = 0;
    std::int32_t keyFrameInterval = 0;
};
// From VideoCodec, VideoBitrate ("5vbr": variable at quality 5, "500":
// constant 500 kbit/s) and VideoFrame.
RealMediaValues RealMediaValuesOf(const std::string& videoCodec, const std::string& videoBitrate,
                                  const std::string& videoFrame);

// The audience file's text: 58 lines joined by CR LF, without the last
// line's end (the text-file writer adds it).
std::string ProducerAudienceText(const RealMediaValues& values);

// The producer's line; the placeholders are filled by the engine. Every path
// and metadata text is one argument.
engine::ToolCommand RealMediaCommand(const std::string& producer, const std::string& windowTitle,
                                     const std::string& title, const std::string& author,
                                     const std::string& copyright, const std::string& audienceFile);

inline constexpr const char* kProducerAudienceFile = "producer.rpad";

}  // namespace vyx::taskrun
