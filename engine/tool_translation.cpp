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

// Whether every video stream line of a probe is a cover picture: the old
// tools took a cover for a one-picture video, which is what the line makes
// of it.
bool OnlyCoverPictures(const std::string& videoStreamInfo) {
    if (videoStreamInfo.empty()) return false;
    for (const std::string& line : vb::Split(videoStreamInfo, "\r\n"))
        if (line.find("(attachedpic)") == std::string::npos) return false;
    return true;
}

// A modern ffmpeg keeps a cover's mark on the video it encodes from it, and
// a container that keeps covers apart (MP4, MOV) refuses a cover that is no
// JPEG or PNG picture. Unmarked, the picture is the output's video; a copied
// cover keeps its mark, as it stays a cover.
void UnmarkCoverVideo(std::vector<std::string>& args, const std::string& output) {
    std::size_t from = 1;
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "-i") from = i + 2;
    for (std::size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-vn") return;
        if ((a == "-c:v" || a == "-vcodec" || a == "-codec:v") && i + 1 < args.size() && args[i + 1] == "copy") return;
        if (a == output) {
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i), {"-disposition:v", "-attached_pic"});
            return;
        }
    }
}

}  // namespace

bool FFmpegX::TranslatesCore(const std::vector<std::string>& designArgs) const {
    return s_.CoreStatus == kFfmpegCore && modernFfmpeg_ && StartsCore(designArgs, s_.Core);
}

std::vector<std::string> FFmpegX::LaunchArguments(const std::vector<std::string>& designArgs) const {
    try {
        if (TranslatesCore(designArgs)) {
            auto args = platform::tools::TranslateFfmpegArguments(designArgs, CoreEncoders());
            if (!args.empty() && OnlyCoverPictures(s_.VideoStreamInfo) && !s_.OutputFileName.empty())
                UnmarkCoverVideo(args, s_.OutputFileName);
            if (!args.empty()) return args;
        } else if (s_.CoreStatus == kMEncoderCore && StartsCore(designArgs, s_.Core)) {
            return platform::tools::TranslateMencoderArguments(designArgs);
        }
    } catch (...) {
    }
    return designArgs;
}

std::string FFmpegX::SourceStreamGap() const {
    // Only what the probe saw is judged: a source it could not read is left to the tool.
    if (s_.VideoStreamCount + s_.AudioStreamCount < 1) return {};
    const std::string format = vb::UCase(s_.ForceFormat);
    if (IsPictureFormat() && s_.VideoStreamCount < 1)
        return "来源文件没有视频画面，无法生成 " + format + " 图片";
    // Its muxer takes one video and one audio stream, nothing less.
    if (s_.ForceFormat == "amv" && (s_.VideoStreamCount < 1 || s_.AudioStreamCount < 1))
        return "AMV 格式需要一个视频流和一个音频流，来源文件没有" +
               std::string(s_.VideoStreamCount < 1 ? "视频流" : "音频流");
    return {};
}

std::string FFmpegX::KnownToolGap(const std::vector<std::string>& designArgs) const {
    try {
        if (s_.CoreStatus == kFfmpegCore && StartsCore(designArgs, s_.Core))
            if (std::string gap = SourceStreamGap(); !gap.empty()) return gap;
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
        if (mencoder && s_.CoreStatus == kMEncoderCore && StartsCore(designArgs, s_.Core)) {
            const auto missing = platform::tools::MissingMencoderEncoder(LaunchArguments(designArgs),
                                                                         CoreMencoderEncoders());
            if (!missing.name.empty())
                return "安装的 MEncoder 没有 " + missing.name + (missing.audio ? " 音频" : " 视频") +
                       "编码器，无法转换为这种格式";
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
