// A file becomes a task: its summary, split data and tag, a thumbnail when
// the user wants them, and the cap on the number of tasks.
#include "app/file_routines.h"
#include "app/media_file_types.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/path_separator.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// The variants whose task rows carry the full set of fields and the tag.
bool UsesLongRow() {
    const auto v = Program().ProductVariant;
    return v == modMain::MainVariant || v == modMain::TailoredVariant || v == modMain::CompactVariant;
}

}  // namespace

void TaskRun::AddToTaskList(const std::string& ListKey, const std::string& Text, const std::string& TextComment,
                            const std::string& TextOther, const std::string& TextPath, bool ShowTextComment,
                            const std::string& Title, const std::string& /*TitleComment: never used*/) {
    if (tasks_.ListCount() >= Program().TaskListCap) {
        Program().bSearchFileCanceled = true;
        // An intake of many files says it once and then stops (DropFile).
        if (intakePaint_.full) return;
        if (intakePaint_.depth > 0) intakePaint_.full = true;
        AddInfo("注意 | 已经达到当前版本最大任务限制");
        return;
    }
    controls::AddItemArgs row;
    row.ListKey = ListKey;
    row.Text = Text;
    row.TextComment = TextComment;
    row.TextOther = TextOther;
    row.TextPath = TextPath;
    row.ShowTextComment = ShowTextComment;
    row.Title = Title;
    try {
        if (WantsThumbnails()) {
            const int w = tasks_.TitleWidth() - 2 * tasks_.padding();
            const int h = tasks_.ItemHeight() - 2 * tasks_.padding();
            auto& player = window_.Player();
            if (modMain::MatchesFileFilter(TextPath, modMain::ImageFileTypes)) {
                row.SelectThumbPictureType = 5;
                row.Image = player.ThumbnailOfFile(TextPath, w, h);
            } else if (modMain::MatchesFileFilter(TextPath, modMain::VideoFileTypes)) {
                row.SelectThumbPictureType = 5;
                if (auto frame = player.GetVideoFrame(TextPath, 5.0)) row.Image = player.ThumbnailOfPicture(frame, w, h);
            }
        }
    } catch (...) {
        row.Image = nullptr;
    }
    if (UsesLongRow() && modMain::MatchesFileFilter(TextPath, modMain::VideoFileTypes)) row.Tag2Text = "音频: 自动";
    try {
        tasks_.AddItem(row);
    } catch (...) {
    }
}

void TaskRun::AddFileAsTask(const std::string& path, std::optional<std::uint64_t> size) {
    // The run joins sources, split data and result lines with "|": a name
    // holding one would make the engine take another file.
    if (path.find('|') != std::string::npos) {
        AddInfo("注意 | 文件名含有“|”，无法作为任务添加：" + path);
        return;
    }
    const std::string sep(platform::kPathSeparatorText);
    const std::string text = modMain::GetPathPart(path, sep, 1);
    // The extension is the name's: a point in a folder name is none.
    const bool named = text.find('.') != std::string::npos;
    const std::string ext = vb::UCase(named ? modMain::GetPathPart(text, ".", 1) : path);
    const std::string sizeText = size ? modMain::FormatByteCount(*size) : modMain::FormatFileSize(path);
    const std::string folder = modMain::GetPathPart(path, sep, 2);
    AddToTaskList("", text, ext + ", " + sizeText + ", " + folder, "|||", path, true, ext, "");
}

}  // namespace vyx::taskrun
