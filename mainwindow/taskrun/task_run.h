// The main window's task list and its run: info lines, adding tasks, the
// intake of dropped and handed-over paths, the add-files dialog, the check
// before a run and the transfer of the stored settings into the engine. The
// main window owns one object and forwards its handlers to it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cpu_load_meter.h"
#include "engine/engine_interface.h"
#include "controls/list/ctl_listbox.h"
#include "mainwindow/taskrun/split_plan.h"
#include "mainwindow/taskrun/task_kinds.h"
#include "mainwindow/taskrun/task_run_window.h"
#include "platform/ui/types.h"

namespace vyx::taskrun {

// What the engine transfer needs to know of the task in hand.
struct TaskTransfer {
    std::int32_t TaskIndex = 0;      // 0-based row of the task list
    std::string OutputMode;          // lower case, possibly ending in "/me"
    std::string CurrentTaskPath;
    std::string JoinedSourceList;    // "|"-joined sources in the one-pass join mode
};

class TaskRun {
public:
    TaskRun(TaskRunWindow& window, controls::ctlListbox& infoList, controls::ctlListbox& taskList, engine::IEngine& engine);
    // Disconnects from the engine's events: the engine may outlive the run.
    ~TaskRun();
    TaskRun(const TaskRun&) = delete;
    TaskRun& operator=(const TaskRun&) = delete;

    // Seams: the wall clock of the lines' times, the message pump, and the
    // drop handle's owner (the window system). Empty members: the real ones.
    std::function<std::tm()> LocalTime;
    std::function<void()> PumpMessages;

    // ---- info lines
    void AddInfo(const std::string& StatusText, const std::string& SubText = "", std::int32_t ForeColor = -1,
                 const std::string& ListKey = "", bool ShowInStatusBar = false);
    // "HH:MM:SS" of the clock.
    std::string TimeOfDayText() const;
    // The local time now, through LocalTime when a test set it.
    std::tm LocalTimeNow() const;

    // ---- adding tasks
    void AddToTaskList(const std::string& ListKey, const std::string& Text, const std::string& TextComment,
                       const std::string& TextOther, const std::string& TextPath, bool ShowTextComment,
                       const std::string& Title, const std::string& TitleComment);
    // `size`: the file's size when the caller has just looked it up.
    void AddFileAsTask(const std::string& path, std::optional<std::uint64_t> size = std::nullopt);

    // ---- intake
    // hDrop 0: no drop handle; a non-empty inFile is the only item.
    void DropFile(platform::ui::WParam hDrop, const std::string& inFile);
    void cPrevInstance_PrevInstance(const std::string& sCommand, bool bReady, const std::vector<std::string>& Files,
                                    const std::vector<std::string>& Folders,
                                    const std::vector<std::string>& Parameters);
    // Folders and files handed over while a run goes on, oldest first: the
    // intake takes them when the run ends.
    std::vector<std::string> HandedOverDuringRun;
    void TakeHandedOverDuringRun();
    void OpenInPlayer(const std::string& path);
    void AddFilesDialog();

    // ---- before a run
    bool CheckTaskSettings();
    void TransferEngineSettings(const TaskTransfer& task);

    // ---- the run
    // Runs the list's tasks in order; a non-empty modeText forces the mode.
    // Returns when the run, the after-run action included, is over.
    void RunTaskList(const std::string& modeText);

    // Run state (0 running, -1 idle or stopping).
    std::int16_t TaskLoopStop = -1;
    std::vector<std::string> RunOutputList;
    std::string ConsoleBuffer;
    std::string OutputMode;
    std::string CurrentTaskPath;
    std::string CurrentSplitData;
    std::string JoinedSourceList;
    std::int32_t LoopBound = -1;
    std::int32_t TaskIndex = -1;

    // ---- steps of the run (each in its own file)
    // A copy, move, picture or subtitle task.
    void RunFileTask(TaskKind kind);
    void CopyTask(bool move);
    void ImageTask(bool thumbPair);
    void SubtitleTask(bool merge);
    // A media task after the settings transfer: its part plan, then its job
    // per part (the karaoke and the direct join once for the whole list).
    void RunMediaTask();
    // One engine job for the part in hand (`Plan`, `PartIndex`).
    void RunEngineJob(EngineJob job);
    void MEncoderTask();
    void RealMediaTask();
    void FFmpegTask();
    void KaraokeVideoTask();
    void DirectJoinTask();
    void DirectSplitTask();
    void JoinAllStep();
    // The source of task i + 1 when it is a media task of its own, whose
    // probe can start while task i runs; "" otherwise.
    std::string NextMediaSource(std::int32_t i);
    void FinishAndRestoreState();
    void SetControlsEnabled(bool bEnabled);
    void AfterRunStep();

    // Tests replace single steps; empty members run the real ones.
    struct StepOverrides {
        std::function<void(TaskRun&, TaskKind)> fileTask;
        std::function<void(TaskRun&, EngineJob)> engineJob;
        std::function<void(TaskRun&)> joinAll;
        std::function<void(TaskRun&)> finish;
        std::function<void(TaskRun&)> afterRun;
    } Override;

    // The plan of the media task in hand and the part being run.
    SplitPlan Plan;
    std::int32_t PartIndex = 0;
    // The source's probed length in seconds, taken with the plan: a karaoke
    // part gives the engine its script as the next source.
    float SourceSeconds = 0;
    // True while the karaoke script is being written; the errors it reported.
    bool WritingKaraokeScript = false;
    std::int32_t KaraokeWriterErrors = 0;

    // ---- the engine's events (connected by the constructor)
    void FFmpegX1_FileInfoChange();
    void FFmpegX1_StatusChange(std::int32_t Status, const std::string& StatusText);
    void FFmpegX1_ProgressChange(std::int32_t ProgressValue, std::int32_t ProgressMax, std::int32_t FPSSpeed,
                                 const std::string& RemainderInfo, const std::string& OutputInfo,
                                 bool LastStatusText);
    void FFmpegX1_PriorityChanged(std::int32_t nPriority);
    void FFmpegX1_PipeChange(const std::string& StatusText);
    // The subtitle beside a finished video: converted next to the output,
    // muxed into an MP4 output.
    void SubtitleSideJob();

    // Seams of the handlers: the CPU load in percent (-1 unknown; empty:
    // the system's counters) and the random text of the caption.
    std::function<std::int32_t()> CpuLoad;
    std::function<std::string()> CaptionRandom;
    // Free bytes for a folder that exists (empty: the file system's answer).
    std::function<std::uint64_t(const std::string&)> FreeSpace;
    // The second engine, which runs the subtitle side job (none: no side job).
    engine::IEngine* SideEngine = nullptr;
    // The caption of the idle window: WindowTitle, NUL, a random text.
    std::string IdleCaption();

    JobTools Tools() const;

    // Whether a file passes the kind test of the product variant.
    static bool IsAcceptedFile(const std::string& path);

    controls::ctlListbox& InfoList() { return info_; }
    controls::ctlListbox& TaskList() { return tasks_; }
    engine::IEngine& Engine() { return engine_; }
    TaskRunWindow& Window() { return window_; }

private:
    // The task list's painting while intakes run (task_intake.cpp): the
    // outermost intake holds it; a pump that finds a frame due paints the
    // rows added since the last paint once, and its end paints the rest.
    class IntakeScope;
    struct IntakePaint {
        int depth = 0;
        bool held = false;  // the outermost intake turned the list's painting off
        std::uint32_t paintedAt = 0;
        std::int32_t paintedCount = 0, paintedIndex = -1;
        bool stopShown = false;  // an intake showed the stop button
        // The last row is selected before a paint and at the end, not once per file.
        bool selectLast = false;
        // The thumbnail setting, read once per intake.
        std::optional<bool> thumbnails;
        // The task cap was met: said once, and the intake takes nothing more.
        bool full = false;
    };
    void IntakePump();
    void HideStopButton();
    void PaintIntakeRows();

    void Pump();
    void SearchFolder(const std::string& folder);
    // Each path dropped in turn until the task cap stops the intake.
    void DropEach(const std::vector<std::string>& paths);
    // `size`: the size of `path` as the drop loop found it.
    void TakeSingleFile(std::string path, std::uint64_t size);
    void SelectLastTask();
    // A selection of the last row an intake put off, made now.
    void SelectPendingLastTask();
    bool WantsThumbnails();
    void ShowSearchProgress(std::int32_t i, std::int32_t n, const std::string& path);
    void ShowSearchDone();

    std::int32_t QueryCpuLoad();
    std::string CaptionTail();

    TaskRunWindow& window_;
    controls::ctlListbox& info_;
    controls::ctlListbox& tasks_;
    engine::IEngine& engine_;
    std::vector<EventConnection> connections_;
    std::unique_ptr<clsCPUUsage> cpu_;
    IntakePaint intakePaint_;
};

// The dialog's filter entries for the output format on the format field, in
// order, the all-files entry last.
struct DialogFilter {
    std::string description;
    std::string patterns;
    friend bool operator==(const DialogFilter&, const DialogFilter&) = default;
};
std::vector<DialogFilter> AddFilesDialogFilters(const std::string& outputFormatCaption);

// Reads a stored setting of this run's settings key.
std::string RunSetting(std::string_view key, std::string_view defaultValue);
// True exactly when the text is the yes word.
bool IsYes(std::string_view text);

}  // namespace vyx::taskrun
