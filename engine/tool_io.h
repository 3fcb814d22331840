// How the engine starts its tools: the argument vector of a command line
// (never a shell), the text of their console output, and a capture with a
// time-out for the short runs (banner, lists, probe).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/console_decoder.h"
#include "platform/tools/ffmpeg_output_translator.h"

namespace vyx::engine {

// The argument vector of a Windows-style command line.
std::vector<std::string> ToolArguments(std::string_view commandLine);

// A tool's console bytes, chunk by chunk, as the parser reads them: UTF-8
// text with CR LF line ends. A modern ffmpeg's output goes through the
// platform's translator (old stream ids, banner and messages, whole lines);
// any other tool only has a lone LF made CR LF.
class ConsoleText {
public:
    explicit ConsoleText(bool modernFfmpeg) : ffmpeg_(modernFfmpeg) {}
    std::string Feed(std::string_view bytes);
    // The end of the output: what was held back.
    std::string Flush();

private:
    std::string LineEnds(std::string_view text);

    bool ffmpeg_;
    platform::text::ConsoleDecoder decoder_;
    platform::tools::FfmpegOutputTranslator translator_;
    bool lastWasCR_ = false;
};

// Runs the tool at normal priority (the user waits on it; a job keeps its own
// class) and returns all it printed as undecoded bytes; "" when it cannot be
// started. Killed after `limit`.
std::string CaptureTool(const std::vector<std::string>& args,
                        std::chrono::milliseconds limit = std::chrono::seconds(15));

}  // namespace vyx::engine
