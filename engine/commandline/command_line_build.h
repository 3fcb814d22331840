// The working values of one command-line build, made by the builder's frame
// and handed to the option sets (FFmpeg, MEncoder).
#pragma once

#include <cstdint>
#include <string>

#include "engine/commandline/tool_command.h"

namespace vyx::engine {

struct CommandLineBuild {
    std::int32_t pass = 0;          // 0 only pass, 1 first of two, 2 second of two
    std::int32_t rotation = 0;      // degrees of a rotate filter, 0 for none
    std::string extraAudio;         // a second input taken as the sound, "" for none
    std::int32_t outputWidth = 0;
    std::int32_t outputHeight = 0;
    std::string sizeOption;         // "" or " -s WxH"
    std::string firstSource;        // Filename up to its first "|"
    std::string toolInput;          // the script with AviSynth on, else the first source
    ToolCommand line;               // what the option set puts together
};

}  // namespace vyx::engine
