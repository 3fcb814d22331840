// How a task of the list is run: its kind from the run's output mode and the
// source, and for a media part the engine job that runs it.
#pragma once

#include <cstdint>
#include <string>

namespace vyx::taskrun {

enum class TaskKind {
    Skip,
    CopyToTask,
    MoveToTask,
    ThumbPairTask,    // "jpeg+thm": a JPG and a THM picture
    ImageTask,
    SubtitleTask,
    SubtitleMergeTask,  // "直接合并" of subtitles: one task merges them all
    MediaTask,        // goes to the engine: settings transfer, then the part plan
};

// The kind of one task; the first rule that holds decides.
TaskKind DecideTaskKind(const std::string& mode, const std::string& path);

enum class EngineJob { KaraokeVideoTask, DirectJoinTask, DirectSplitTask, MEncoderTask, RealMediaTask, FFmpegTask };

struct JobTools {
    bool mencoder = false;  // the MEncoder tool exists
    bool producer = false;  // the RealMedia producer exists
};
// The job of a media task (karaoke and direct join run once for the list;
// the others once per part). `engineSource` is the engine's Filename.
EngineJob ChooseEngineJob(const std::string& mode, const std::string& engineSource, std::int32_t variant,
                          const JobTools& tools);

}  // namespace vyx::taskrun
