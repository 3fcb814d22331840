// The built MEncoder lines are written for an older MEncoder. The one
// Debian installs (1.5) moved some libavcodec option words under
// "o=mpv_flags=…"; this turns such an argument vector into the one it
// takes. Everything else passes unchanged.
#pragma once

#include <string>
#include <vector>

namespace vyx::platform::tools {

std::vector<std::string> TranslateMencoderArguments(std::vector<std::string> args);

}  // namespace vyx::platform::tools
