// A user command line whose placeholders ("#InputFileName#" …) are filled
// from the current build. The template is split into arguments first and the
// values are put into each argument, so a value never adds or splits one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/commandline/tool_command.h"

namespace vyx::engine {

using PlaceholderValues = std::vector<std::pair<std::string, std::string>>;

// Every placeholder (matched case-sensitively) replaced by its value, in one
// pass: a value is never searched again, so a file named after a placeholder
// stays as it is.
std::string FillPlaceholders(std::string_view text, const PlaceholderValues& values);

// The filled template as text and as the argument vector.
ToolCommand FillUserCommandLine(std::string_view commandLine, const PlaceholderValues& values);

}  // namespace vyx::engine
