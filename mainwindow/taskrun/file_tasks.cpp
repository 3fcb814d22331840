// Copy and move tasks, picture conversion (with the JPG and THM pair) and
// subtitle conversion or merge: one synchronous step per task.
#include "mainwindow/taskrun/file_tasks.h"

#include <unistd.h>

#include "app/file_copy_progress.h"
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/time_routines.h"
#include "engine/engine_file_services.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/files/disk_space.h"
#include "platform/files/file_info.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/guarded_step.h"

namespace vyx::taskrun {

namespace {


// Keeps the closing slash, so a name can be appended directly: "/a/b.txt" gives "/a/". A bare file
// name gives an empty text.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Complements FolderOf: the two results joined give the path back. A path ending in a slash has an
// empty name.
std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Free bytes where the folder is or would be made: its nearest existing parent.
std::uint64_t FreeSpaceFor(std::string folder, const std::function<std::uint64_t(const std::string&)>& query) {
    // Climbs one level per pass. If "/media/new/sub/" is not there yet, "/media/new/" is tried
    // next, then "/media/", since a folder still to be created will normally lie on its parent's
    // disk.
    while (!folder.empty()) {
        if (platform::files::IsExistingFolder(folder)) {
            // A supplied query replaces the disk call, but still receives the existing parent and
            // not the folder first asked for.
            if (query) return query(folder);
            const auto space = platform::files::GetDiskSpace(folder);
            // Space that cannot be read counts as 0, which CopyTask reports as a full disk instead
            // of starting a copy.
            return space ? space->free : 0;
        }
        // The closing slash has to go first, or the search below would find it again and never
        // climb. The size test keeps the root "/" intact.
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        const auto slash = folder.rfind('/');
        if (slash == std::string::npos) break;
        folder = folder.substr(0, slash + 1);
    }
    return 0;
}

}  // namespace

// Builds the target path without checking whether it exists. An empty output folder means the
// source's own folder. With "/p/a.png", before "x_", after "_y" and extension "jpg", the result is
// "/p/x_a_y.JPG".
std::string TaskOutputPath(const std::string& outputFolder, const std::string& source, const std::string& before,
                           const std::string& after, const std::string& extension) {
    const std::string folder = outputFolder.empty() ? modMain::cPath(FolderOf(source)) : modMain::cPath(outputFolder);
    // The name texts stay inside the folder.
    std::string name = before + modMain::GetPathPart(NameOf(source), ".", 0) + after;
    // Strips slashes from the assembled name, so a prefix of "a/b" becomes "ab" instead of
    // pointing into a subfolder.
    std::erase(name, '/');
    return folder + name + "." + vb::UCase(extension);
}

// Unknown words give 0. The settings transfer has its own copy of this mapping, and the codes must
// agree.
std::int32_t SubtitleEncodingCode(const std::string& word) {
    if (word == "UTF8") return 1;
    if (word == "Unicode") return 2;
    if (word == "Unicode big endian") return 3;
    return 0;
}

// Kinds not listed here fall through to default and do nothing.
void TaskRun::RunFileTask(TaskKind kind) {
    switch (kind) {
        case TaskKind::CopyToTask: CopyTask(false); break;
        case TaskKind::MoveToTask: CopyTask(true); break;
        case TaskKind::ImageTask: ImageTask(false); break;
        case TaskKind::ThumbPairTask: ImageTask(true); break;
        case TaskKind::SubtitleTask: SubtitleTask(false); break;
        case TaskKind::SubtitleMergeTask: SubtitleTask(true); break;
        default: break;
    }
}

// Runs checks, copy, report and, for a move, removal of the source, in that order. The steps share
// their outcome through done, cancelled and failure: at most one of the two flags is set, and
// failure holds the text for the error line.
void TaskRun::CopyTask(bool move) {
    GuardedStep([&] { window_.SetStartButtonFace("取消", "r", "取消所有处理"); });
    GuardedStep([&] {
        auto& b = window_.StopButton();
        b.SetCaption("暂停");
        // The tag marks the button for the length of the copy and is cleared again when the button
        // is hidden.
        b.SetTag("filecopy");
        b.SetVisible(true);
    });
    // Source and start time are taken as local copies, so all later steps work with the same
    // values.
    const std::string source = CurrentTaskPath;
    const std::string start = TimeOfDayText();
    AddInfo("正在启动任务");

    // Without an output folder the copy goes beside its source, under a free name.
    const std::string chosen = window_.FieldCaption(3);
    const std::string folder = chosen.empty() ? FolderOf(source) : modMain::cPath(chosen);
    std::string destination;
    std::string failure;
    bool done = false, cancelled = false;
    GuardedStep([&] {
        if (!modMain::FileExists(source)) {
            failure = "源文件不存在";
            return;
        }
        const std::uint64_t size = modMain::GetFileSize64(source);
        // The free space must be strictly larger than the file; an exact fit is refused.
        if (!(size < FreeSpaceFor(folder, FreeSpace))) {
            failure = "磁盘空间不足";
            return;
        }
        // Only a chosen folder may need creating; without one the target is the folder where the
        // source was just found.
        if (!chosen.empty() && !modMain::FolderExists(folder)) modMain::CreateFolderPath(folder);
        const std::string target = folder + NameOf(source);
        destination = chosen.empty() ? engine::RenameExists(target, false) : engine_.RenameExists(target);
        // Tested before any byte is written, because copying a file onto itself would destroy the
        // data being read.
        if (platform::files::SameFile(destination, source)) {
            failure = "文件复制失败";
            return;
        }
        const bool copied = modCopy::CopyFileWithProgress(source, destination, true);
        // Success is judged by the result on disk as well as by the return value: the target must
        // exist, match the size measured beforehand and be a different file. A move deletes its
        // source on the strength of this, so the tests must not be loosened.
        if (copied && modMain::FileExists(destination) && modMain::GetFileSize64(destination) == size &&
            !platform::files::SameFile(destination, source)) {
            done = true;
        } else if (modCopy::CopyCancelRequested != 0) {
            cancelled = true;
        } else {
            failure = "文件复制失败";
        }
    });
    GuardedStep([&] {
        auto& b = window_.StopButton();
        b.SetTag("");
        b.SetVisible(false);
    });
    const std::string end = TimeOfDayText();
    GuardedStep([&] {
        info_.SetRefresh(false);
        const std::int32_t n = info_.ListCount();
        // Leaves this step only; with an empty list there is no line to update, but the output is
        // still recorded below.
        if (n == 0) return;
        std::string comment = start + " - " + end;
        if (done) {
            info_.SetList(n - 1, "完成 | " + destination);
        } else if (cancelled) {
            info_.SetList(n - 1, "已取消");
        } else {
            info_.SetList(n - 1, "发生错误");
            // The reason goes in front of the times, as in "磁盘空间不足  start - end".
            comment = failure + "  " + comment;
        }
        info_.SetListComment(n - 1, comment);
    });
    GuardedStep([&] {
        // After a stop of the task loop the finished copy stays on disk, but it is not listed as
        // an output and a move keeps its source.
        if (done && TaskLoopStop == 0) {
            RunOutputList.push_back(destination);
            // The source goes last, after the copy has been verified and recorded.
            if (move) ::unlink(source.c_str());
        }
    });
    // Undoes the SetRefresh(false) above; it is a step of its own so that the early return for an
    // empty list does not skip it.
    GuardedStep([&] { info_.SetRefresh(true); });
}

// Makes one converted picture, or with thumbPair a large JPG and a small THM from the same source.
// Both ways share the name texts, quality and overwrite setting.
void TaskRun::ImageTask(bool thumbPair) {
    const std::string folder = window_.FieldCaption(3);
    const std::string before = RunSetting("FileNameAddStringBefore", "");
    const std::string after = RunSetting("FileNameAddStringAfter", "");
    const std::int32_t quality = vb::CLng(vb::Val(RunSetting("ImageQuality", "85")));
    const bool overwrite = IsYes(RunSetting("FileExistsOverwrite", "否"));
    if (!thumbPair) {
        engine_.SetFileNameSuffix(vb::UCase(RunSetting("FileSuffix", "")));
        engine_.ConvertImage(CurrentTaskPath, TaskOutputPath(folder, CurrentTaskPath, before, after, OutputMode),
                             OutputMode, RunSetting("ImageSize", ""), quality, 24, 6, 0, 0, true, overwrite);
        return;
    }
    // The pair is made from a picture; a video or a sound gives none.
    if (!modMain::MatchesFileFilter(CurrentTaskPath, modMain::ImageFileTypes)) {
        AddInfo("发生错误", "JPEG+THM 只能由图片文件生成，来源文件不是图片");
        return;
    }
    // The engine keeps its suffix between calls, so one set by an earlier task is cleared before
    // the pair is made.
    engine_.SetFileNameSuffix("");
    const std::string jpg = TaskOutputPath(folder, CurrentTaskPath, before, after, "JPG");
    engine_.ConvertImage(CurrentTaskPath, jpg, "jpg", "2048max", quality, 24, 6, 0, 0, true, overwrite);
    // Derived from the finished JPG path, so it follows the output folder or the source's folder
    // alike: "/out/a.JPG" puts its partner at "/out/.MISC/a.THM".
    const std::string misc = FolderOf(jpg) + ".MISC/";
    // The format stays "jpg"; only the extension says THM.
    engine_.ConvertImage(CurrentTaskPath, TaskOutputPath(misc, CurrentTaskPath, before, after, "THM"), "jpg",
                         "150x150", quality, 24, 6, 0, 0, true, overwrite);
}

// Converts the current file, or with merge joins every file in the task list into one output.
void TaskRun::SubtitleTask(bool merge) {
    engine_.SetFileNameSuffix(vb::UCase(RunSetting("FileSuffix", "")));
    engine_.SetSubtitleEncodeFormat(SubtitleEncodingCode(RunSetting("SubtitleEncodeFormat", "UTF8")));
    const std::string folder = window_.FieldCaption(3);
    const std::string before = RunSetting("FileNameAddStringBefore", "");
    const std::string after = RunSetting("FileNameAddStringAfter", "");
    std::vector<std::string> files;
    std::string output;
    if (!merge) {
        files.push_back(CurrentTaskPath);
        output = TaskOutputPath(folder, CurrentTaskPath, before, after, OutputMode);
    } else {
        // The list order is the order in which the files are handed to the engine.
        for (std::int32_t k = 0; k < tasks_.ListCount(); ++k) files.push_back(tasks_.PathFromIndex(k));
        // The merged file takes its name and extension from the current task, not from OutputMode.
        output = TaskOutputPath(folder, CurrentTaskPath, before, after, modMain::GetPathPart(CurrentTaskPath, ".", 1));
    }
    subtitles::SubtitleOptions o;
    o.s_TimeOffset = vb::Val(RunSetting("SubtitleOffset", "-0.2"));
    o.s_Sort = true;
    o.s_RaiseCompleteEvent = true;
    o.s_Overwrite = IsYes(RunSetting("FileExistsOverwrite", "否"));
    // The first two window fields hold the start and end of the wanted range, with a comma before
    // the fraction.
    o.s_TimeStartPoint = modMain::ParseTimeString(window_.FieldCaption(0), true, ",");
    o.s_TimeEndPoint = modMain::ParseTimeString(window_.FieldCaption(1), true, ",");
    o.s_AddCopyRightTimeStartPoint = 0;
    o.s_AddCopyRightTimeEndPoint = 10;
    o.s_InternalCodeConversion = IsYes(RunSetting("SubtitleBIG5ToGB", "否")) ? 1 : 0;
    engine_.ConvertSubtitle(files, output, o);
    // The merge has already used every listed file, so the index is moved to the bound to keep the
    // remaining entries from being run again.
    if (merge) TaskIndex = LoopBound;
}

}  // namespace vyx::taskrun
