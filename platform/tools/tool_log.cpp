#include "platform/tools/tool_log.h"

#include <utility>

namespace vyx::platform::tools {
namespace {
ToolLogger& Logger() {
    static ToolLogger logger;
    return logger;
}
}  // namespace

void SetToolLogger(ToolLogger logger) { Logger() = std::move(logger); }

void LogToolMessage(const std::string& text) {
    try {
        if (Logger()) Logger()(text);
    } catch (...) {
        // a failing log must not fail the caller
    }
}

}  // namespace vyx::platform::tools
