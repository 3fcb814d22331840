// How the engine starts its tools: the argument vector of a command line
// (never a shell), the text of their console output, and a capture with a
// time-out for the short runs (banner, lists, probe).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyx::engine {

// The argument vector of a Windows-style command line.
std::vector<std::string> ToolArguments(std::string_view commandLine);

// Console text as the parser expects it: valid UTF-8, a lone LF made CR LF.
std::string NormaliseConsoleText(std::string_view text);

// Runs the tool at idle priority and returns all it printed; "" when it
// cannot be started. Killed after 15 s.
std::string CaptureTool(const std::vector<std::string>& args);

}  // namespace vyx::engine
