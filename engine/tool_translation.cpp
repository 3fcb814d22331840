// The engine's command lines speak to the old generation of ffmpeg and MEncoder;
// the installed ones are reached through the platform's translators.
#include "engine/ffmpegx.h"
#include "engine/commandline/disc_source.h"
#include "engine/engine_file_services.h"
#include "engine/tool_io.h"
#include "platform/media/media_description.h"
#include "platform/tools/ffmpeg_command_translator.h"
#include "platform/tools/mencoder_arguments_translator.h"

namespace vyx::engine {

namespace {

constexpr std::int32_t kFfmpegCore = 1;
constexpr std::int32_t kMEncoderCore = 2;

bool StartsCore(const std::vector<std::string>& args, const std::string& core) {
    return !args.empty() && !core.empty() && args[0] == core;
}

}  // namespace

bool FFmpegX::TranslatesCore(const std::vector<std::string>& designArgs) const {
    return s_.CoreStatus == kFfmpegCore && modernFfmpeg_ && StartsCore(designArgs, s_.Core);
}

std::vector<std::string> FFmpegX::LaunchArguments(const std::vector<std::string>& designArgs) const {
    try {
        if (TranslatesCore(designArgs)) {
            auto args = platform::tools::TranslateFfmpegArguments(designArgs, CoreEncoders());
            if (!args.empty()) return args;
        } else if (s_.CoreStatus == kMEncoderCore && StartsCore(designArgs, s_.Core)) {
            return platform::tools::TranslateMencoderArguments(designArgs);
        }
    } catch (...) {
    }
    return designArgs;
}

std::string FFmpegX::KnownToolGap(const std::vector<std::string>& designArgs) const {
    try {
        // MEncoder reads no file without a picture ("Video stream is mandatory!"),
        // as the core and in the direct join's line. Its own probe names no
        // streams: the program's description does.
        const bool mencoder = !designArgs.empty() &&
                              vb::LCase(GetFileString(designArgs[0], "/", 1)).find("mencoder") != std::string::npos;
        if (mencoder && !IsDiscSource(sourceFile_)) {
            const std::optional<std::string> streams = platform::media::DescribeMediaFile(sourceFile_);
            if (streams && streams->find(": Audio:") != std::string::npos &&
                streams->find(": Video:") == std::string::npos)
                return "MEncoder 只能转换含有视频的文件，来源文件没有视频流";
        }
        if (TranslatesCore(designArgs)) {
            const std::string missing = platform::tools::MissingEncoder(LaunchArguments(designArgs), CoreEncoders());
            if (!missing.empty()) return "安装的 ffmpeg 没有 " + missing + " 编码器，无法转换为这种格式";
        }
    } catch (...) {
    }
    return {};
}

std::string FFmpegX::CaptureCore(const std::vector<std::string>& designArgs) const {
    ConsoleText text(TranslatesCore(designArgs));
    const std::string raw = CaptureTool(LaunchArguments(designArgs), toolAnswerLimit_);
    return text.Feed(raw) + text.Flush();
}

}  // namespace vyx::engine
