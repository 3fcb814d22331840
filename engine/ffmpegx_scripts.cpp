// The engine's doors to the command-line builder and the script writers:
// they hand over the settings, the probed values, the temporary files and
// the engine's own error report, progress and subtitle conversion.
#include "engine/commandline/colour_texts.h"
#include "engine/commandline/command_line_build.h"
#include "engine/commandline/karaoke_video_script.h"
#include "engine/commandline/option_sets.h"
#include "engine/commandline/script_writers.h"
#include "engine/ffmpegx.h"
#include "engine/subtitles/subtitle_converter.h"

namespace vyx::engine {

// Runs one subtitle conversion for a script writer on a converter that lives only for this call,
// passing its status and progress on as the engine's own events. A failed conversion and a thrown
// exception both come back as false, so the caller needs no handler.
bool FFmpegX::ConvertScriptSubtitle(const ScriptSubtitleConversion& job) {
    try {
        subtitles::SubtitleConverter converter;
        converter.SetFileNameSuffix("");
        converter.SetOverwrite(true);
        converter.SetSubtitleEncodeFormat(s_.SubtitleEncodeFormat);
        converter.StatusChange.Connect([this](std::int32_t status, const std::string& text) { Raise(status, text); });
        converter.ProgressChange.Connect([this](std::int32_t value, std::int32_t max, std::int32_t fps,
                                                const std::string& remainder, const std::string& output, bool last) {
            try {
                ProgressChange(value, max, fps, remainder, output, last);
            } catch (...) {
                // raising progress never fails the raiser
            }
        });
        subtitles::SubtitleOptions options = job.options;
        // The options are a copy, so overwriting can be forced without touching the caller's job.
        options.s_Overwrite = true;
        // The earlier state is kept instead of assuming false: if Processing was already true, it
        // must still be true once this conversion ends.
        const bool wasBusy = s_.Processing;
        if (job.markBusy) s_.Processing = true;
        bool ok = false;
        // This inner handler lets control reach the line that restores Processing; with the outer
        // one alone, an exception would leave the engine marked busy.
        try {
            ok = converter.ff_ConvertSubtitle({job.source}, job.target, options);
        } catch (...) {
            ok = false;
        }
        if (job.markBusy) s_.Processing = wasBusy;
        return ok;
    } catch (...) {
        return false;
    }
}

// Besides building the services, this copies the current tempFileBase_ into scriptFiles_, so call
// it before handing scriptFiles_ to a builder or writer. The callbacks capture this, so the
// returned services must not outlive the engine.
ScriptServices FFmpegX::MakeScriptServices() {
    scriptFiles_.tempBase = tempFileBase_;
    ScriptServices services;
    services.error = [this](const std::string& message) { Raise(Error, message); };
    services.convertSubtitle = [this](const ScriptSubtitleConversion& job) { return ConvertScriptSubtitle(job); };
    services.measurer = captionMeasurer_;
    return services;
}

// The build object carries the inputs in and the results out. passNumber_ is set before the build,
// the other members after it, so if the build throws, passNumber_ is already new while
// toolInputFile_ and commandArguments_ still belong to the previous build.
std::string FFmpegX::BuildCommandLine(std::int32_t pass, std::int32_t rotation, const std::string& extraAudio) {
    CommandLineBuild b;
    b.pass = pass;
    b.rotation = rotation;
    b.extraAudio = extraAudio;
    b.givenCommand = toolCommand_;
    passNumber_ = pass;
    const ScriptServices services = MakeScriptServices();
    // The engine:: qualifier is needed here and in the wrappers below, because the member of the
    // same name hides the free function.
    engine::BuildCommandLine(s_, src_, scriptFiles_, services,
                             [this](const std::string& toolInput) { ProbeMediaFile(toolInput); }, b);
    toolInputFile_ = b.toolInput;
    // The argument list and the returned text come from the same line object, so they describe the
    // same command.
    commandArguments_ = b.line.Arguments();
    return b.line.Text();
}

void FFmpegX::WriteAviSynthScript(const std::string& sources, const std::string& scriptPath,
                                  std::int32_t outputWidth, std::int32_t outputHeight) {
    const ScriptServices services = MakeScriptServices();
    engine::WriteAviSynthScript(s_, scriptFiles_, services, sources, scriptPath, outputWidth, outputHeight);
}

bool FFmpegX::WriteKtvAvsScript(const KaraokeScriptArgs& args, const KaraokeSubtitleSettings& settings) {
    return engine::WriteKtvAvsScript(s_, MakeScriptServices(), args, settings);
}

// Being const, this cannot call MakeScriptServices, which changes scriptFiles_, so it passes the
// measurer directly.
void FFmpegX::WriteCaptionSubtitle(std::string_view path) const {
    engine::WriteCaptionSubtitle(s_, captionMeasurer_, path);
}

std::string FFmpegX::CheckSubtitle(std::string_view path) const { return engine::CheckSubtitle(path); }

std::string FFmpegX::ColorToHexRGB(std::int32_t color, std::string_view prefix) const {
    return engine::ColorToHexRGB(color, prefix);
}
std::string FFmpegX::RGBToHex(std::int32_t red, std::int32_t green, std::int32_t blue) const {
    return engine::RGBToHex(red, green, blue);
}
std::string FFmpegX::HexPad(std::int64_t value, std::int32_t digits) const {
    return engine::HexPad(value, digits);
}

}  // namespace vyx::engine
