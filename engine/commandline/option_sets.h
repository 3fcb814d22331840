// The option sets of the command-line builder as functions of the engine's
// settings, the probed source values and the build record: the FFmpeg set,
// the MEncoder set and the output steps they share. They fill build.line and
// set the settings' OutputFileName (and OutputInfo for FFmpeg).
#pragma once

#include <string>
#include <string_view>

#include "engine/commandline/command_line_build.h"
#include "engine/engine_settings.h"

namespace vyx::engine {

void BuildFFmpegOptions(EngineSettings& s, const SourceValues& src, CommandLineBuild& build);
void BuildMEncoderOptions(EngineSettings& s, const SourceValues& src, CommandLineBuild& build);

// The extension after the naming rules (upper case, the forced suffix, no
// path separator).
std::string OutputExtension(const EngineSettings& s, std::string extension);
// Names the output (passes 0 and 1; pass 2 writes what pass 1 named) and
// makes its folder.
void NameOutput(EngineSettings& s, const CommandLineBuild& build, const std::string& extension);

// The subtitle file beside a source ("film.avi" → "film.srt", "film.chs.ass",
// …, in the fixed order of endings); "" when there is none.
std::string CheckSubtitle(std::string_view path);

}  // namespace vyx::engine
