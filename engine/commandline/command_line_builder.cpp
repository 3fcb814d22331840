// The builder's frame: pass bookkeeping, the output frame size, the AviSynth
// input, the probe of what the tool will read, the choice of option set and
// the user command line with its placeholders.
#include <unistd.h>

#include "engine/commandline/command_line_build.h"
#include "engine/commandline/option_sets.h"
#include "engine/commandline/output_frame.h"
#include "engine/commandline/user_command_line.h"
#include "engine/engine_file_services.h"
#include "engine/ffmpegx.h"

namespace vyx::engine {

namespace {

constexpr std::int32_t kMEncoderCore = 2;

// A failing step is skipped; the build goes on with the values as they are.
template <typename F>
void Step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

void DeleteIfExists(const std::string& path) {
    if (!path.empty() && engine::FileExists(path)) ::unlink(path.c_str());
}

}  // namespace

std::string FFmpegX::BuildCommandLine(std::int32_t pass, std::int32_t rotation, const std::string& extraAudio) {
    CommandLineBuild b;
    b.pass = pass;
    b.rotation = rotation;
    b.extraAudio = extraAudio;

    Step([&] {
        if (pass == 2) s_.Processing = true;
        passNumber_ = pass;
    });
    Step([&] {
        const OutputFrame f =
            OutputFrameSize(s_.VideoSize, s_.VideoWidth, s_.VideoHeight, s_.AVSEnabled, s_.AVSVideoRotate);
        b.outputWidth = f.width;
        b.outputHeight = f.height;
        b.sizeOption = f.sizeOption;
    });
    Step([&] {
        const auto bar = s_.Filename.find('|');
        b.firstSource = bar == std::string::npos ? s_.Filename : s_.Filename.substr(0, bar);
    });
    Step([&] {
        if (s_.AVSEnabled) {
            for (const std::string* f : {&AvsScriptFile, &AvsSubtitleFile, &AvsOverallSubtitleFile, &AvsCaptionFile})
                DeleteIfExists(*f);
            AvsScriptFile = tempFileBase_ + ".avs";
            b.toolInput = AvsScriptFile;
            Step([&] { WriteAviSynthScript(s_.Filename, AvsScriptFile, b.outputWidth, b.outputHeight); });
        } else {
            b.toolInput = b.firstSource;
        }
        toolInputFile_ = b.toolInput;
    });
    // What the option sets read of the source now describes the tool's input.
    Step([&] { ProbeMediaFile(b.toolInput); });

    Step([&] {
        if (s_.CoreStatus == kMEncoderCore) engine::BuildMEncoderOptions(s_, src_, b);
        else engine::BuildFFmpegOptions(s_, src_, b);
    });

    Step([&] {
        if (s_.CommandLine.empty()) return;
        const PlaceholderValues values = {
            {"#VideoWidth#", vb::CStr(b.outputWidth)},
            {"#VideoHeight#", s_.PadBorder > 0 ? std::string("-3") : vb::CStr(b.outputHeight)},
            {"#VideoBitRate#", vb::CStr(s_.VideoBitRate)},
            {"#VideoVBR#", vb::CStr(s_.VideoVBR)},
            {"#VideoFrameRate#", vb::CStr(s_.FrameRate)},
            {"#AudioBitRate#", vb::CStr(s_.AudioBitRate)},
            {"#AudioQuality#", vb::CStr(s_.AudioQuality)},
            {"#AudioSampleRate#", vb::CStr(s_.AudioSampleRate)},
            {"#AudioChannels#", vb::CStr(s_.AudioChannels)},
            {"#InputFileName#", b.toolInput},
            {"#OutputFileName#", s_.OutputFileName},
        };
        if (!toolCommand_.Empty() && toolCommand_.Text() == s_.CommandLine) {
            std::vector<std::string> args = toolCommand_.Arguments();
            for (std::string& a : args) a = FillPlaceholders(a, values);
            b.line = ToolCommand(FillPlaceholders(s_.CommandLine, values), std::move(args));
        } else {
            b.line = FillUserCommandLine(s_.CommandLine, values);
        }
    });

    commandArguments_ = b.line.Arguments();
    return b.line.Text();
}

}  // namespace vyx::engine
