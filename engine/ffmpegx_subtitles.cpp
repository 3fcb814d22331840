// The engine's subtitle conversion: its own converter, fed with the engine's
// settings, reporting through the engine's events.
#include "engine/ffmpegx.h"
#include "engine/subtitles/subtitle_converter.h"
#include "engine/tool_failure.h"

namespace vyx::engine {

// Runs one conversion through the engine's own converter and mirrors its result into the engine's
// settings. A failure of any kind, exceptions included, comes back as false, and Processing is put
// back to its earlier value on either path.
bool FFmpegX::ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                              const subtitles::SubtitleOptions& options) {
    const bool wasBusy = s_.Processing;
    bool ok = false;
    try {
        // Created on the first call and kept. The handlers are connected only here, because
        // connecting them on each call would raise every event once more per conversion.
        if (!subtitleConverter_) {
            subtitleConverter_ = std::make_unique<subtitles::SubtitleConverter>();
            subtitleConverter_->StatusChange.Connect([this](std::int32_t status, const std::string& text) {
                s_.Status = status;
                // A failed write is named by its cause, as a media job's is.
                const int writeError = status == Error ? subtitleConverter_->WriteError() : 0;
                StatusChange(status, writeError != 0 ? ToolFailureText(WriteErrorCause(writeError)) : text);
            });
            subtitleConverter_->ProgressChange.Connect(
                [this](std::int32_t value, std::int32_t max, std::int32_t fps, const std::string& remainder,
                       const std::string& info, bool last) { ProgressChange(value, max, fps, remainder, info, last); });
        }
        subtitles::SubtitleConverter& c = *subtitleConverter_;
        c.SetSubtitleEncodeFormat(s_.SubtitleEncodeFormat);
        c.SetFileNameSuffix(s_.FileNameSuffix);
        c.SetOverwrite(s_.Overwrite);
        c.SetRemainderInfo(s_.RemainderInfo);
        c.SetOutputInfo(s_.OutputInfo);
        // The converter gets the flag as it stood before this call. Passing it after the next line
        // would report the engine busy on every conversion.
        c.SetProcessing(wasBusy);
        s_.Processing = true;
        ok = c.ConvertSubtitle(src_SubFile, dst_SubFile, options);
        s_.StartTime = c.StartTime();
        s_.EndTime = c.EndTime();
        // An empty name leaves the engine's previous OutputFileName in place.
        if (!c.OutputFileName().empty()) s_.OutputFileName = c.OutputFileName();
    } catch (...) {
        // Needed because copying the results can still throw after ok was set to true.
        ok = false;
    }
    s_.Processing = wasBusy;
    return ok;
}

}  // namespace vyx::engine
