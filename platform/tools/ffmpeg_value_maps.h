// Value translations of single options: encoder names, filter syntax, codec
// flags, x264 partitions, presets, stream maps and log levels. Each is a
// table in ffmpeg_value_maps.cpp.
#pragma once

#include "platform/tools/ffmpeg_translation.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vyx::platform::tools::detail {

struct CodecChoice {
    std::string encoder;
    std::string tag;  // fourcc to add when the stand-in must look like the original
};
CodecChoice ChooseEncoder(const std::string& name, StreamKind kind, const FfmpegCapabilities& caps);

// The encoder to use when a container's own default encoder is missing
// ("3gp" defaults to AMR, which many builds lack).
std::optional<std::string> StandInForDefaultAudio(const std::string& format, const FfmpegCapabilities& caps);

// The encoder a stream of an output forced to `format` gets when the line
// names none: the one the format's description names, where the installed
// tool's own default differs ("mp4" defaults to H.264 now, not MPEG-4).
std::optional<std::string> DescribedEncoder(const std::string& format, StreamKind kind, const FfmpegCapabilities& caps);

// "crop=x:y:w:h" (the old argument order) becomes "crop=w:h:x:y".
std::string ModernFilterChain(const std::string& chain);

struct FlagsTranslation {
    std::string flags;                                        // what stays a flags value
    std::vector<std::pair<std::string, std::string>> options;  // options that took a flag's place
    std::string Describe() const;
};
FlagsTranslation ModernCodecFlags(const std::string& value);
FlagsTranslation ModernX264Flags2(const std::string& value);

// "+parti8x8+partp8x8" becomes "i8x8,p8x8".
std::string ModernPartitions(const std::string& value);

// "0.1" or "0.1:0.1" (file.stream, then the sync stream) becomes "0:1".
std::string ModernMap(const std::string& value);

// An old x264 preset file name as a modern option and value.
std::optional<std::pair<std::string, std::string>> ModernX264Preset(const std::string& name);

// A log level that still prints the duration, the progress and the errors.
std::string ModernLogLevel(const std::string& value);

}  // namespace vyx::platform::tools::detail
