// The subtitle converter: reads one or more subtitle or lyric files into one
// cue list, cuts it to a time range, adds an extra cue, sorts it and writes it
// in the output's format and the chosen text encoding. The engine forwards its
// status and progress events as its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/subtitles/subtitle_options.h"
#include "platform/runtime/event.h"

namespace vyx::subtitles {

class SubtitleConverter {
public:
    // StatusChange(Status, StatusText): the engine's status codes (Starting,
    // Processing, Complete, Error) and messages (NoSubtitleContent,
    // OutputNotCreated) of engine/status/engine_status.h.
    Event<std::int32_t, const std::string&> StatusChange;
    // ProgressChange(ProgressValue, ProgressMax, FPSSpeed, RemainderInfo, OutputInfo, LastStatusText)
    Event<std::int32_t, std::int32_t, std::int32_t, const std::string&, const std::string&, bool> ProgressChange;

    // Marks the converter busy while the run lasts (the previous state comes
    // back afterwards, so a run inside a busy job leaves the job busy).
    bool ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                         const SubtitleOptions& options = {});
    // The run itself; does not touch Processing.
    bool ff_ConvertSubtitle(const std::vector<std::string>& src_SubFile, const std::string& dst_SubFile,
                            const SubtitleOptions& options = {});

    bool Processing() const { return processing_; }
    void SetProcessing(bool value) { processing_ = value; }
    std::int32_t Status() const { return status_; }
    const std::string& StartTime() const { return startTime_; }
    const std::string& EndTime() const { return endTime_; }
    // Replaces the output's extension when not empty.
    const std::string& FileNameSuffix() const { return fileNameSuffix_; }
    void SetFileNameSuffix(std::string value) { fileNameSuffix_ = std::move(value); }
    // Keep the output name even when a file of that name exists.
    bool Overwrite() const { return overwrite_; }
    void SetOverwrite(bool value) { overwrite_ = value; }
    // TextEncodingCode of the saved output (0 to 3); -1, the initial value,
    // keeps the encoding of the file it replaces (ANSI for a new file).
    // Other codes leave it ANSI and report the run as failed.
    std::int32_t SubtitleEncodeFormat() const { return subtitleEncodeFormat_; }
    void SetSubtitleEncodeFormat(std::int32_t value) { subtitleEncodeFormat_ = value; }
    const std::string& RemainderInfo() const { return remainderInfo_; }
    void SetRemainderInfo(std::string value) { remainderInfo_ = std::move(value); }
    const std::string& OutputInfo() const { return outputInfo_; }
    void SetOutputInfo(std::string value) { outputInfo_ = std::move(value); }

    // Format code of the input read last in the latest run.
    std::int32_t LastInputFormat() const { return lastInputFormat_; }
    // The output path the latest run chose (empty before one got that far).
    const std::string& OutputFileName() const { return outputFileName_; }
    // The system's error (errno) of the latest run's failed output write, 0
    // for none; set before the run's Error status is raised.
    int WriteError() const { return writeError_; }

    // A free name: the name itself when Overwrite is on or no such file
    // exists, else base(k).ext for the first free k.
    std::string RenameExists(const std::string& inFile) const;

private:
    void SetStatus(std::int32_t status, const std::string& text);
    void RaiseProgress(std::int32_t value, std::int32_t max);

    bool processing_ = false;
    std::int32_t status_ = 0;
    std::string startTime_, endTime_;
    std::string fileNameSuffix_;
    bool overwrite_ = false;
    std::int32_t subtitleEncodeFormat_ = -1;
    std::string remainderInfo_, outputInfo_;
    std::int32_t lastInputFormat_ = 0;
    std::string outputFileName_;
    int writeError_ = 0;
};

}  // namespace vyx::subtitles
