// Paths reaching the window from outside become tasks: dropped files and
// folders, a second start's hand-over and the add-folder command. Shortcuts
// are followed, folders searched, presets and profiles routed to the
// settings side; in the tailored build a file opens in the player instead.
#include "app/file_routines.h"
#include "app/file_search.h"
#include "app/media_file_types.h"
#include "app/msgbox_ex.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/shortcut_routines.h"
#include "app/time_routines.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/files/file_info.h"
#include "platform/runtime/vb.h"
#include "platform/system/desktop_entry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

std::string WithoutNul(std::string path) {
    std::erase(path, '\0');
    return path;
}

std::string LowerExtensionOrName(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return vb::LCase(path);
    return vb::LCase(std::string_view(path).substr(dot + 1));
}

// A shortcut's target; any other path unchanged. A desktop entry is followed
// only when it is a link: an application entry stays what it is (a file of
// no accepted kind) and is never started.
std::string FollowShortcut(const std::string& path) {
    const std::string ext = LowerExtensionOrName(path);
    if (ext == "lnk") return modMain::GetShortcutTarget(path);
    if (ext == "desktop") {
        auto entry = platform::system::ReadDesktopEntry(path);
        if (entry && entry->exec.empty() && !entry->url.empty()) return platform::system::DesktopEntryTarget(*entry);
    }
    return path;
}

// The task list's painting held off for a scope and resumed at its end (one
// redraw): the list scrolls to a new last row in steps, each drawing it, and
// no pump runs between them, so no step but the last would be seen.
class PaintOnceAtEnd {
public:
    explicit PaintOnceAtEnd(controls::ctlListbox& list) : list_(list), painting_(list.Refresh()) {
        if (painting_) list_.SetRefresh(false);
    }
    ~PaintOnceAtEnd() {
        try {
            if (painting_ && !list_.Refresh()) list_.SetRefresh(true);
        } catch (...) {
        }
    }
    PaintOnceAtEnd(const PaintOnceAtEnd&) = delete;
    PaintOnceAtEnd& operator=(const PaintOnceAtEnd&) = delete;

private:
    controls::ctlListbox& list_;
    bool painting_;
};

// Rows added while an intake holds the task list's painting are painted at
// most once per this many milliseconds: a drop of a thousand files paints
// the list a few times, not once per file.
constexpr std::uint32_t kIntakeFrameMs = 40;

std::uint32_t TickNow() {
    auto* sys = platform::ui::WindowSystem::Current();
    return sys ? sys->GetHost().TickCount() : 0;
}

constexpr const char* kPlayerFailureText =
    "没有可用的系统解码器来支持这个文件播放，内置的播放器依赖於系统解码器的支持，\r\n"
    "请检查您的系统解码器是否支持该文件的解码。\r\n"
    "\r\n"
    "也许这个问题不会影响到切割或转换，但至少会造成无法进行可视化时间定位选择。\r\n"
    "建议立即安装推荐的系统解码器。\r\n"
    "\r\n"
    "此外，启用播放容器修正功能可以解决因文件指定错误后缀名而导致的无法播放。\r\n"
    "请进入设置窗口，找到并启用播放容器修正功能，尝试解决这个问题。";

}  // namespace

// An intake's span: the outermost one holds the task list's painting (unless
// something else already holds it) and resumes it at its end, one paint.
class TaskRun::IntakeScope {
public:
    explicit IntakeScope(TaskRun& run) : run_(run) {
        IntakePaint& p = run_.intakePaint_;
        if (p.depth++ > 0) return;
        p.full = false;
        p.held = run_.tasks_.Refresh();
        p.paintedAt = TickNow();
        p.paintedCount = run_.tasks_.ListCount();
        p.paintedIndex = run_.tasks_.ListIndex();
        if (p.held) run_.tasks_.SetRefresh(false);
    }
    ~IntakeScope() {
        IntakePaint& p = run_.intakePaint_;
        if (--p.depth > 0) return;
        p.thumbnails.reset();
        p.full = false;
        try {
            run_.SelectPendingLastTask();
            run_.HideStopButton();
            if (p.held && !run_.tasks_.Refresh()) run_.tasks_.SetRefresh(true);
        } catch (...) {
        }
        p.held = false;
    }
    IntakeScope(const IntakeScope&) = delete;
    IntakeScope& operator=(const IntakeScope&) = delete;

private:
    TaskRun& run_;
};

void TaskRun::PaintIntakeRows() {
    IntakePaint& p = intakePaint_;
    if (!p.held || tasks_.Refresh()) return;
    const std::uint32_t now = TickNow();
    if (now - p.paintedAt < kIntakeFrameMs) return;
    SelectPendingLastTask();
    if (tasks_.ListCount() == p.paintedCount && tasks_.ListIndex() == p.paintedIndex) return;
    p.paintedAt = now;
    p.paintedCount = tasks_.ListCount();
    p.paintedIndex = tasks_.ListIndex();
    tasks_.SetRefresh(true);  // one paint of what came since the last
    if (p.held && tasks_.Refresh()) tasks_.SetRefresh(false);
}

void TaskRun::HideStopButton() {
    if (!intakePaint_.stopShown) return;
    intakePaint_.stopShown = false;
    window_.StopButton().SetVisible(false);
}

void TaskRun::IntakePump() {
    try {
        PaintIntakeRows();
    } catch (...) {
    }
    Pump();
}

bool TaskRun::IsAcceptedFile(const std::string& path) {
    const auto& f = Program().VariantFeatures;
    return (f.AcceptImageFiles && modMain::MatchesFileFilter(path, modMain::ImageFileTypes)) ||
           (f.AcceptVideoFiles && modMain::MatchesFileFilter(path, modMain::VideoFileTypes)) ||
           (f.AcceptAudioFiles && modMain::MatchesFileFilter(path, modMain::AudioFileTypes)) ||
           (f.AcceptSubtitleFiles && modMain::MatchesFileFilter(path, modMain::SubtitleFileTypes));
}

void TaskRun::SelectLastTask() {
    // Inside an intake the list is not painted between files: one selection
    // before each paint and at the end shows the same, without the scroll
    // and the handlers of a selection per file.
    if (intakePaint_.depth > 0) {
        intakePaint_.selectLast = true;
        return;
    }
    PaintOnceAtEnd hold(tasks_);
    try {
        tasks_.SetListIndex(tasks_.ListCount() - 1);
    } catch (...) {
    }
}

void TaskRun::SelectPendingLastTask() {
    if (!intakePaint_.selectLast) return;
    intakePaint_.selectLast = false;
    PaintOnceAtEnd hold(tasks_);
    try {
        tasks_.SetListIndex(tasks_.ListCount() - 1);
    } catch (...) {
    }
}

bool TaskRun::WantsThumbnails() {
    IntakePaint& p = intakePaint_;
    if (p.depth > 0 && p.thumbnails) return *p.thumbnails;
    const bool wanted = IsYes(RunSetting("CheckMediaInfo", "否"));
    if (p.depth > 0) p.thumbnails = wanted;
    return wanted;
}

void TaskRun::ShowSearchProgress(std::int32_t i, std::int32_t n, const std::string& path) {
    auto& bar = window_.StatusBar();
    bar.SetRefresh(false);
    bar.SetCaption("  " + std::to_string(i) + "/" + std::to_string(n) + " | " + path);
    bar.SetValue(i);
    bar.SetRefresh(true);
}

void TaskRun::ShowSearchDone() {
    auto& bar = window_.StatusBar();
    bar.SetRefresh(false);
    bar.SetCaption("  已经完成任务搜索。");
    bar.SetMax(100);
    bar.SetValue(0);
    bar.SetRefresh(true);
}

void TaskRun::DropFile(platform::ui::WParam hDrop, const std::string& inFile) {
    auto* sys = platform::ui::WindowSystem::Current();
    auto release = [&] {
        if (hDrop != 0 && sys) sys->DragFinish(hDrop);
    };
    try {
        if (engine_.Processing() || intakePaint_.full) {
            release();
            return;
        }
        const std::uint32_t count = !inFile.empty() ? 1u : (hDrop != 0 && sys ? sys->DragQueryFileCount(hDrop) : 0u);
        if (count == 0) {
            release();
            return;
        }
        IntakeScope intake(*this);
        Program().bSearchFileCanceled = false;
        auto& stop = window_.StopButton();
        stop.SetCaption("取消");
        stop.SetTag("searchfile");
        stop.SetVisible(true);
        intakePaint_.stopShown = true;
        for (std::uint32_t i = 0; i < count && !Program().bSearchFileCanceled; ++i) {
            try {
                // Names are taken whole: a cut name would name another file.
                std::string path = !inFile.empty() ? inFile : sys->DragQueryFile(hDrop, i);
                if (path.empty()) continue;
                path = WithoutNul(std::move(path));
                path = FollowShortcut(path);
                // One look-up says whether it exists, its kind and its size.
                const std::optional<platform::files::FileInfo> info = platform::files::GetFileInfo(path);
                if (!info) continue;
                if (info->isFolder) {
                    SearchFolder(path);
                } else {
                    TakeSingleFile(path, info->size);
                }
            } catch (...) {
            }
        }
        Program().bSearchFileCanceled = true;
        stop.SetTag("");
        // Inside a hand-over the next item's intake shows it again before any
        // pump: the hand-over's end hides it, once.
        if (intakePaint_.depth == 1) HideStopButton();
    } catch (...) {
        Program().bSearchFileCanceled = true;
    }
    release();
}

void TaskRun::SearchFolder(const std::string& folder) {
    clsFindFileApi search;
    search.FindFiles(folder, "*.*", clsFindFileApi::kTakeFiles, true);
    const std::int32_t n = search.Count();
    if (n == 0) return;
    if (Program().VariantFeatures.TailoredBuildMode) {
        const std::string path = FollowShortcut(WithoutNul(search.Files(1).value_or("")));
        if (IsAcceptedFile(path) && platform::files::IsExistingFile(path)) OpenInPlayer(path);
        return;
    }
    window_.StatusBar().SetMax(n);
    // The task list's painting is held by the intake (one paint per frame).
    for (std::int32_t i = 1; i <= n && !Program().bSearchFileCanceled; ++i) {
        try {
            const std::string path = FollowShortcut(WithoutNul(search.Files(i).value_or("")));
            if (!IsAcceptedFile(path)) continue;
            const std::optional<platform::files::FileInfo> info = platform::files::GetFileInfo(path);
            if (!info || info->isFolder) continue;
            AddFileAsTask(path, info->size);
            ShowSearchProgress(i, n, path);
            IntakePump();
        } catch (...) {
        }
    }
    try {
        ShowSearchDone();
    } catch (...) {
    }
    SelectLastTask();
    IntakePump();
}

void TaskRun::TakeSingleFile(std::string path, std::uint64_t size) {
    const std::string given = path;
    // A shortcut to a shortcut is followed two levels.
    path = FollowShortcut(path);
    const std::string ext = LowerExtensionOrName(path);
    if (ext == "ffpreset") {
        window_.ImportPresetFile(path);
        return;
    }
    if (ext == "xml") {
        window_.LoadUserProfile(path);
        return;
    }
    // The drop loop found the given path an existing file of `size`: only a
    // followed shortcut's target needs looking up.
    bool accepted = IsAcceptedFile(path);
    if (accepted && path != given) {
        const std::optional<platform::files::FileInfo> info = platform::files::GetFileInfo(path);
        accepted = info && !info->isFolder;
        size = accepted ? info->size : 0;
    }
    if (Program().VariantFeatures.TailoredBuildMode) {
        if (accepted) OpenInPlayer(path);
        return;
    }
    if (accepted) AddFileAsTask(path, size);
    SelectLastTask();
    IntakePump();
}

void TaskRun::cPrevInstance_PrevInstance(const std::string& /*sCommand*/, bool bReady,
                                         const std::vector<std::string>& Files,
                                         const std::vector<std::string>& Folders,
                                         const std::vector<std::string>& /*Parameters: not used*/) {
    try {
        if (!bReady) return;
        if (engine_.Processing() || TaskLoopStop == 0) {
            // The intake is closed while a run goes on; what a later start
            // sent waits for the run's end instead of being lost.
            const std::size_t n = Folders.size() + Files.size();
            if (n == 0) return;
            HandedOverDuringRun.insert(HandedOverDuringRun.end(), Folders.begin(), Folders.end());
            HandedOverDuringRun.insert(HandedOverDuringRun.end(), Files.begin(), Files.end());
            AddInfo("注意 | 正在转换，传入的 " + std::to_string(n) + " 项将在本次运行结束后加入任务列表");
            return;
        }
        if (window_.WindowState() != 0) {
            window_.SetWindowState(0);
            const WindowRect r = window_.WindowBounds();
            const int sw = window_.ScreenWidth();
            const int sh = window_.ScreenHeight();
            int left = r.left;
            int top = r.top;
            if (left < 0 || left > sw - r.width) left = (sw - r.width) / 2;
            if (top < 0 || top > sh - r.height) top = (sh - r.height) / 2;
            if (left != r.left || top != r.top) window_.MoveWindowTo(left, top);
            window_.ShowWindow();
        }
    } catch (...) {
        return;
    }
    // Copies: an intake may run handlers that change what the caller holds.
    const std::vector<std::string> folders = Folders;
    const std::vector<std::string> files = Files;
    IntakeScope intake(*this);
    DropEach(folders);
    DropEach(files);
}

void TaskRun::DropEach(const std::vector<std::string>& paths) {
    for (const auto& p : paths) {
        if (intakePaint_.full) return;
        DropFile(0, p);
    }
}

void TaskRun::TakeHandedOverDuringRun() {
    if (HandedOverDuringRun.empty() || engine_.Processing()) return;
    // Taken first: the intake pumps, and a start meanwhile comes in directly.
    const std::vector<std::string> paths = std::move(HandedOverDuringRun);
    HandedOverDuringRun.clear();
    try {
        AddInfo("注意 | 运行结束，加入运行期间传入的 " + std::to_string(paths.size()) + " 项");
    } catch (...) {
    }
    IntakeScope intake(*this);
    DropEach(paths);
}

void TaskRun::OpenInPlayer(const std::string& path) {
    try {
        engine_.SetFilename(path);
        auto& player = window_.Player();
        player.CloseFile();
        const std::string suffix = engine_.SourceSuffix();
        const std::string format = engine_.SourceFormat();
        if (suffix != format && RunSetting("SuffixChange", "否") == "是") {
            player.SetSuffixChange(suffix + "|" + format);
        } else {
            player.SetSuffixChange("");
        }
        const double start = modMain::ParseTimeString(window_.FieldCaption(0), true, ",");
        const double end = modMain::ParseTimeString(window_.FieldCaption(1), true, ",");
        player.SetTagStart(start);
        if (RunSetting("SplitMode", "点到点") == "去头尾") {
            player.SetTagEnd(static_cast<double>(engine_.Duration()) - end);
        } else {
            player.SetTagEnd(end);
        }
        player.SetPause(true);
        if (!player.OpenFile(path)) {
            modMsgBoxEx::MsgBoxEx(kPlayerFailureText,
                                  static_cast<std::int32_t>(platform::ui::MB_ICONERROR | platform::ui::MB_OK),
                                  Program().DisplayName, -1, -1, 0);
            return;
        }
        if (!player.DefaultImage().empty()) {
            player.SetDefaultImage("");
            Pump();
        }
        if (!player.Text().empty()) player.SetText("");
        player.SetMediaInfoString(vb::Replace(engine_.StreamInfo(), "Stream #", ""));
        player.Play();
    } catch (...) {
    }
}

}  // namespace vyx::taskrun
