// Where the tool layer reports what it changed: a callback the engine sets
// (to its diagnostics log); without one the messages go nowhere.
#pragma once

#include <functional>
#include <string>

namespace vyx::platform::tools {

using ToolLogger = std::function<void(const std::string&)>;

void SetToolLogger(ToolLogger logger);
void LogToolMessage(const std::string& text);

}  // namespace vyx::platform::tools
