/*
 * Picks how one task runs by testing an ordered chain of rules and returning at the first that
 * holds. The output mode is matched against the same file-type lists as the source path, so one
 * helper serves both. DecideTaskKind sorts a task first; ChooseEngineJob then names the engine job
 * for media work. Neither keeps state, so the order of the tests carries all the precedence.
 */
#include "mainwindow/taskrun/task_kinds.h"

#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "engine/commandline/disc_source.h"

namespace vyx::taskrun {

namespace {

constexpr const char* kDirectJoin = "直接合并";
constexpr const char* kDirectCut = "直接剪切";

bool Is(const std::string& text, std::string_view list) { return modMain::MatchesFileFilter(text, list); }

}  // namespace

TaskKind DecideTaskKind(const std::string& mode, const std::string& path) {
    using namespace modMain;
    // These three modes are settled before the path is looked at, so they take a source of any
    // type.
    if (mode == "copyto") return TaskKind::CopyToTask;
    if (mode == "moveto") return TaskKind::MoveToTask;
    if (mode == "jpeg+thm") return TaskKind::ThumbPairTask;
    const bool picture = Is(path, ImageFileTypes);
    const bool subtitle = Is(path, SubtitleFileTypes);
    if (Is(mode, ImageFileTypes) && picture) return TaskKind::ImageTask;
    // A picture can't be joined or cut directly, nor become sound or subtitles. With a video mode
    // such as "mp4" it passes these tests and ends as a MediaTask.
    if (picture && (mode == kDirectJoin || mode == kDirectCut)) return TaskKind::Skip;
    if (picture && (Is(mode, AudioFileTypes) || Is(mode, SubtitleFileTypes))) return TaskKind::Skip;
    if (subtitle && Is(mode, SubtitleFileTypes)) return TaskKind::SubtitleTask;
    if (subtitle && mode == kDirectJoin) return TaskKind::SubtitleMergeTask;
    if (subtitle && mode == kDirectCut) return TaskKind::Skip;
    if (subtitle && (Is(mode, VideoFileTypes) || Is(mode, AudioFileTypes) || Is(mode, ImageFileTypes)))
        return TaskKind::Skip;
    if (!engine::IsDiscSource(path) && !Is(path, VideoFileTypes) && !Is(path, AudioFileTypes) && !picture)
        return TaskKind::Skip;
    return TaskKind::MediaTask;
}

EngineJob ChooseEngineJob(const std::string& mode, const std::string& engineSource, std::int32_t variant,
                          const JobTools& tools) {
    if (variant == modMain::KaraokeVariant) return EngineJob::KaraokeVideoTask;
    if (mode == kDirectJoin) return EngineJob::DirectJoinTask;
    if (mode == kDirectCut) return EngineJob::DirectSplitTask;
    // Tested before "rmvb", so a disc source goes to MEncoder even in that mode. Without the tool,
    // a "/me" mode falls through to FFmpegTask.
    if (tools.mencoder && (engine::IsDiscSource(engineSource) || variant == modMain::HandsetVariant ||
                           mode.find("/me") != std::string::npos))
        return EngineJob::MEncoderTask;
    if (mode == "rmvb" && tools.producer) return EngineJob::RealMediaTask;
    return EngineJob::FFmpegTask;
}

}  // namespace vyx::taskrun
