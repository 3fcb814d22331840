/*
 * Splits command lines into argument vectors, turns a tool's console bytes into text, and captures
 * the output of short runs. ConsoleText passes bytes through its decoder first, then through
 * either the translator or LineEnds; it carries state from chunk to chunk, so one object serves
 * one stream, ended by Flush. Exceptions in decoding or capturing come back as empty text.
 */
#include "engine/tool_io.h"

#include "platform/process/capture.h"
#include "platform/process/command_line.h"
#include "platform/process/priority.h"

namespace vyx::engine {

std::vector<std::string> ToolArguments(std::string_view commandLine) {
    return platform::process::SplitCommandLine(commandLine);
}

std::string ConsoleText::LineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        // lastWasCR_ outlives the call, so "a\r" in one chunk and "\nb" in the next join to
        // "a\r\nb" without a second CR.
        if (c == '\n' && !lastWasCR_) out += '\r';
        out += c;
        lastWasCR_ = c == '\r';
    }
    return out;
}

std::string ConsoleText::Feed(std::string_view bytes) {
    try {
        const std::string text = decoder_.Feed(bytes);
        return ffmpeg_ ? translator_.Feed(text) : LineEnds(text);
    } catch (...) {
        return {};
    }
}

std::string ConsoleText::Flush() {
    try {
        const std::string text = decoder_.Flush();
        return ffmpeg_ ? translator_.Feed(text) + translator_.Flush() : LineEnds(text);
    } catch (...) {
        return {};
    }
}

std::string CaptureTool(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
    if (args.empty() || args[0].empty()) return {};
    try {
        platform::process::CaptureOptions opt;
        // The user waits on these short runs: the normal class, not the jobs' one.
        opt.spawn.nice = platform::process::NiceForPriority(platform::process::PriorityClass::Normal);
        opt.spawn.stdinPipe = false;
        opt.timeout = limit;
        const auto r = platform::process::CaptureOutput(args, opt);
        if (!r.started) return {};
        return r.output;
    } catch (...) {
        return {};
    }
}

}  // namespace vyx::engine
