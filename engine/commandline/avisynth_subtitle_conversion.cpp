/*
 * Runs one subtitle conversion for a script writer and passes the converter's status and progress
 * on as the engine's own events. An exception does not leave the function but counts as a failed
 * conversion.
 */
#include "engine/commandline/avisynth_subtitle_conversion.h"

#include "engine/subtitles/subtitle_converter.h"

namespace vyx::engine {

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
        options.s_Overwrite = true;
        // The old state is put back afterwards instead of false, so a conversion inside a running
        // job does not end that job's busy state.
        const bool wasBusy = s_.Processing;
        if (job.markBusy) s_.Processing = true;
        bool ok = false;
        try {
            ok = converter.ff_ConvertSubtitle({job.source}, job.target, options);
        } catch (...) {
            // Caught here and not only outside, so that the busy state is still restored below.
            ok = false;
        }
        if (job.markBusy) s_.Processing = wasBusy;
        return ok;
    } catch (...) {
        return false;
    }
}

}  // namespace vyx::engine
