// The main window's task list and its run: info lines, adding tasks, the
// intake of dropped and handed-over paths, the add-files dialog, the check
// before a run and the transfer of the stored settings into the engine. The
// main window owns one object and forwards its handlers to it.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_interface.h"
#include "controls/list/ctl_listbox.h"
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

    // Seams: the wall clock of the lines' times, the message pump, and the
    // drop handle's owner (the window system). Empty members: the real ones.
    std::function<std::tm()> LocalTime;
    std::function<void()> PumpMessages;

    // ---- info lines
    void AddInfo(const std::string& StatusText, const std::string& SubText = "", std::int32_t ForeColor = -1,
                 const std::string& ListKey = "", bool ShowInStatusBar = false);
    // "HH:MM:SS" of the clock.
    std::string TimeOfDayText() const;

    // ---- adding tasks
    void AddToTaskList(const std::string& ListKey, const std::string& Text, const std::string& TextComment,
                       const std::string& TextOther, const std::string& TextPath, bool ShowTextComment,
                       const std::string& Title, const std::string& TitleComment);
    void AddFileAsTask(const std::string& path);

    // ---- intake
    // hDrop 0: no drop handle; a non-empty inFile is the only item.
    void DropFile(platform::ui::WParam hDrop, const std::string& inFile);
    void cPrevInstance_PrevInstance(const std::string& sCommand, bool bReady, const std::vector<std::string>& Files,
                                    const std::vector<std::string>& Folders,
                                    const std::vector<std::string>& Parameters);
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

    // Steps of the run that their own files fill; empty ones do nothing
    // (the finish only marks the run idle). A media task's job runs once
    // per part of its plan; the default runs the whole source as one part.
    std::function<void(TaskRun&, TaskKind)> RunFileTask;
    std::function<void(TaskRun&, EngineJob)> RunEngineJob;
    std::function<void(TaskRun&)> JoinAllStep;
    std::function<void(TaskRun&)> FinishAndRestoreState;
    std::function<void(TaskRun&)> AfterRunAction;
    JobTools Tools() const;

    // Whether a file passes the kind test of the product variant.
    static bool IsAcceptedFile(const std::string& path);

    controls::ctlListbox& InfoList() { return info_; }
    controls::ctlListbox& TaskList() { return tasks_; }
    engine::IEngine& Engine() { return engine_; }
    TaskRunWindow& Window() { return window_; }

private:
    void Pump();
    void SearchFolder(const std::string& folder);
    void TakeSingleFile(std::string path);
    void SelectLastTask();
    void ShowSearchProgress(std::int32_t i, std::int32_t n, const std::string& path);
    void ShowSearchDone();

    TaskRunWindow& window_;
    controls::ctlListbox& info_;
    controls::ctlListbox& tasks_;
    engine::IEngine& engine_;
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
