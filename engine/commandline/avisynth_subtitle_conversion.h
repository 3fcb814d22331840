// A subtitle conversion that a script writer needs at one fixed temporary
// path: the script loads exactly that file, so the output is written there
// whatever the user's output naming says, replacing an older file.
#pragma once

#include <string>

#include "engine/ffmpegx.h"
#include "engine/subtitles/subtitle_options.h"

namespace vyx::engine {

struct FFmpegX::ScriptSubtitleConversion {
    std::string source;
    std::string target;
    subtitles::SubtitleOptions options;
    // Marks the engine busy while the conversion runs (the public entry's way).
    bool markBusy = false;
};

}  // namespace vyx::engine
