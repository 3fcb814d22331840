// Turns a command line written for the old generation of ffmpeg (tool path
// first, Windows quoting) into the argument vector the installed ffmpeg
// accepts with the same meaning. What it changed goes to the tool log.
#pragma once

#include "platform/tools/ffmpeg_capabilities.h"

#include <string>
#include <vector>

namespace vyx::platform::tools {

// Lists the encoders of the tool named first in the line, at each call.
std::vector<std::string> TranslateFfmpegCommandLine(const std::string& designLine);

std::vector<std::string> TranslateFfmpegCommandLine(const std::string& designLine, const FfmpegCapabilities& caps);

// The same on a line already split into words (tool path first).
std::vector<std::string> TranslateFfmpegArguments(const std::vector<std::string>& designArgs,
                                                  const FfmpegCapabilities& caps);

}  // namespace vyx::platform::tools
