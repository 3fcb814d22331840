// The working values of one command-line build, made by the builder's frame
// and handed to the option sets (FFmpeg, MEncoder).
#pragma once

#include <cstdint>
#include <string>

#include <functional>

#include "engine/commandline/script_writers.h"
#include "engine/commandline/tool_command.h"
#include "engine/engine_settings.h"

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
    std::string passLogStem;        // where a two-pass tool keeps its statistics, "" in pass 0
    ToolCommand line;               // what the option set puts together
    // The arguments that came with CommandLine (SetToolCommand): used in place
    // of splitting its text while it still holds that text.
    ToolCommand givenCommand;
};

// The builder's frame: pass bookkeeping, the output frame size, the AviSynth
// input, the probe of what the tool will read, the choice of option set and
// the user command line with its placeholders. `build` comes with pass,
// rotation and extraAudio set and leaves with the line and the tool input;
// `probe` reads the tool input into `src`. A failing step is skipped and the
// build goes on with the values as they are.
// The statistics files of a two-pass job live beside the engine's other
// temporary files: `tempBase` with ".2pass" appended is the stem the tools are
// given (ffmpeg adds "-0.log" and "-0.log.mbtree", MEncoder writes the stem).
std::string PassLogStem(const std::string& tempBase);
// Removes every file whose name begins with the stem, in the stem's folder.
void DeletePassLogFiles(const std::string& tempBase);

void BuildCommandLine(EngineSettings& s, SourceValues& src, ScriptFiles& files, const ScriptServices& services,
                      const std::function<void(const std::string& toolInput)>& probe, CommandLineBuild& build);

}  // namespace vyx::engine
