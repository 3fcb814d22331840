// What the engine read from the tool's description of a media file: the
// values the Filename setter and the command-line builder take from it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine_settings.h"
#include "engine/probe_cache.h"

namespace vyx::engine {

struct ParsedProbe {
    // What it was read from.
    std::string path;
    ProbeStamp stamp;
    std::string description;

    float duration = 0;
    std::int32_t videoWidth = 0, videoHeight = 0;
    SourceValues src;
    std::int32_t videoCount = 0, audioCount = 0, subtitleCount = 0;
    std::string videoInfo, audioInfo, subtitleInfo;
    std::string sourceFormat, sourceSuffix;
    // The first stream of each kind, for a default the user has not picked.
    std::string firstVideoStream, firstAudioStream, firstSubtitleStream;
    std::string fileInfo;  // size, duration, format and codecs in one line
    std::string result;    // the stream lines and titles
};

}  // namespace vyx::engine
