// Taking a cue apart and the steps every writer shares: fields, start, end
// resolution, cleaned text, offset, zero-end rule and progress.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/subtitles/subtitle_options.h"

namespace vyx::subtitles {

struct CueFields {
    std::string_view time;  // before the first "|"
    std::string_view text;  // after the first "|", up to the durations marker
    std::string_view rest;  // after the durations marker (karaoke durations)
};
CueFields SplitCue(std::string_view cue);

// Part of the time field before its first "->" (the whole field without one).
std::string_view StartText(std::string_view timeField);
bool HasEnd(std::string_view timeField);

// Everything a writer needs of one cue.
struct WriterContext {
    WriterContext(const std::vector<std::string>& cueList, const SubtitleOptions& writerOptions,
                  std::int32_t lastInput = 0, std::function<void(std::int32_t, std::int32_t)> onProgress = {},
                  std::function<void()> onCueWritten = {})
        : cues(cueList),
          options(writerOptions),
          lastInputFormat(lastInput),
          progress(std::move(onProgress)),
          cueWritten(std::move(onCueWritten)) {}

    const std::vector<std::string>& cues;  // cue 1 is cues[0]
    const SubtitleOptions& options;
    std::int32_t lastInputFormat = 0;
    std::function<void(std::int32_t value, std::int32_t max)> progress;
    // After every cue: the converter takes the finished text to its file.
    std::function<void()> cueWritten;

    std::int32_t Count() const { return static_cast<std::int32_t>(cues.size()); }
    double OffsetMs() const { return options.s_TimeOffset * 1000.0; }
    // i is 1-based.
    CueFields Fields(std::int32_t i) const { return SplitCue(cues[static_cast<std::size_t>(i - 1)]); }
    // Read once per cue and kept: writers ask for a cue's neighbours too.
    double Start(std::int32_t i) const;
    // Own end, else the next cue's start, else the start plus 5 seconds.
    double End(std::int32_t i) const;
    // End + offset, or start + 10 s + offset when the end reads as 0.
    double WrittenEnd(double start, double end) const;
    // After cue i: cueWritten, then progress for every cue when n/10 rounds
    // to 0, else for every step-th.
    void Progress(std::int32_t i) const;

private:
    double ReadStart(std::int32_t i) const;
    double ReadEnd(std::int32_t i) const;
    mutable std::vector<double> starts_, ends_;  // NaN: not read yet
};

// Text field without outer blanks, line breaks and hard spaces as one blank.
std::string CleanedText(std::string_view textField);
// The same with its line breaks kept (blanks beside them trimmed).
std::string TextWithBreaks(std::string_view textField);
bool IsEmptyCueText(std::string_view textField);

}  // namespace vyx::subtitles
