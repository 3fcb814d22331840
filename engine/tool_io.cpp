#include "engine/tool_io.h"

#include "platform/process/capture.h"
#include "platform/process/command_line.h"
#include "platform/process/priority.h"
#include "platform/text/codec.h"

namespace vyx::engine {

std::vector<std::string> ToolArguments(std::string_view commandLine) {
    return platform::process::SplitCommandLine(commandLine);
}

std::string NormaliseConsoleText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string CaptureTool(const std::vector<std::string>& args) {
    if (args.empty() || args[0].empty()) return {};
    try {
        platform::process::CaptureOptions opt;
        opt.spawn.nice = platform::process::NiceForPriority(platform::process::PriorityClass::Idle);
        opt.spawn.stdinPipe = false;
        const auto r = platform::process::CaptureOutput(args, opt);
        if (!r.started) return {};
        return NormaliseConsoleText(platform::text::SanitizeUtf8(r.output));
    } catch (...) {
        return {};
    }
}

}  // namespace vyx::engine
