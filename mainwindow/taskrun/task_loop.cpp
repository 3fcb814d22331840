// The run of the task list: the run's start, one pass per task with its kind
// decided from the output mode and the source, and the steps after the loop.
#include "app/catalogue/ui_text.h"
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/file_copy_progress.h"
#include "app/product_variant.h"
#include "engine/commandline/disc_source.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

// An empty path means the tool is not set up, and is answered without asking the file system.
bool ToolExists(const std::string& path) { return !path.empty() && modMain::FileExists(path); }

}  // namespace

JobTools TaskRun::Tools() const {
    const auto& t = Program().ToolPaths;
    return {ToolExists(t.MEncoderPath), ToolExists(t.ProducerPath)};
}

// Gives "" whenever the next row would not reach the engine as a plain source of its own. With
// LoopBound 2, task 2 has no successor because 3 is past the bound; in the one-pass join the other
// rows are already part of the joined source.
std::string TaskRun::NextMediaSource(std::int32_t i) {
    // Only a source that its own task gives the engine as it stands.
    if (Program().ProductVariant == modMain::KaraokeVariant || OutputMode == "直接合并" || !JoinedSourceList.empty() ||
        i + 1 > LoopBound)
        return {};
    const std::string next = tasks_.PathFromIndex(i + 1);
    if (next.empty() || engine::IsDiscSource(next) || DecideTaskKind(OutputMode, next) != TaskKind::MediaTask) return {};
    return next;
}

void TaskRun::RunTaskList(const std::string& modeText) {
    // Each step swallows its own exceptions, so a failing task doesn't keep the next one from
    // running, nor the closing steps from restoring the window.
    auto step = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
        }
    };
    step([&] { Pump(); });
    step([&] { modMain::WriteDiagnosticsLog("启动任务", true); });
    step([&] { window_.ApplyTheme(false, false, true); });
    step([&] {
        if (IsYes(RunSetting("ShowStatus", "否"))) window_.ShowInfo(11, -1, true, 1);
    });
    ConsoleBuffer.clear();
    // Starts with one empty entry, not with none, so index 0 exists from the outset.
    RunOutputList.assign(1, std::string());
    // Clears a cancel or pause left from an earlier run, which would otherwise still be set when
    // this one starts.
    modCopy::CopyCancelRequested = 0;
    modCopy::CopyPauseRequested = 0;
    step([&] {
        const std::string format = window_.FieldCaption(4);
        if (!modeText.empty()) {
            // A forced mode wins over the format field and the stored setting. It is lowered
            // because DecideTaskKind compares with lower-case words: "CopyTo" becomes "copyto".
            OutputMode = vb::LCase(modeText);
        } else if (format == "直接剪切" || format == "直接合并") {
            OutputMode = format;
        } else {
            OutputMode = vb::LCase(RunSetting("OutputMode", "MP4"));
            // The empty entry of the further formats names no format: each
            // output keeps its source's container (or the user's line decides).
            if (OutputMode == modLanguage::UiText(modLanguage::UiTextId::Unspecified)) OutputMode.clear();
        }
    });
    // 0 marks the run as going on; any other value ends the loop at its next test.
    TaskLoopStop = 0;
    // The bound is taken once: tasks added during the run are not run.
    const std::int32_t count = tasks_.ListCount();
    JoinedSourceList.clear();
    // Joining makes one pass stand for the whole list: rows a, b and c give "a|b|c" and LoopBound
    // 0, so the first row's path alone decides the kind. An empty list gives -1 and no pass at
    // all.
    if (IsYes(RunSetting("AVSFileJoin", "否"))) {
        for (std::int32_t k = 0; k < count; ++k) {
            if (k > 0) JoinedSourceList += "|";
            JoinedSourceList += tasks_.PathFromIndex(k);
        }
        LoopBound = count > 0 ? 0 : -1;
    } else {
        LoopBound = count - 1;
    }

    // The counter is a member, so the steps called from the loop can read which row is in hand.
    for (TaskIndex = 0; TaskIndex <= LoopBound; ++TaskIndex) {
        if (TaskLoopStop != 0) break;
        const std::int32_t i = TaskIndex;
        step([&] {
            tasks_.SetListIndex(i);
            Pump();
        });
        // Tested again because handlers run by the pump may have set the stop since the test
        // above.
        if (TaskLoopStop != 0) break;
        CurrentTaskPath = tasks_.PathFromIndex(i);
        CurrentSplitData = tasks_.ListOther(i);
        // Three bars stand for four empty fields, so a row without split data still has the full
        // field layout.
        if (CurrentSplitData.empty()) CurrentSplitData = "|||";
        const TaskKind kind = DecideTaskKind(OutputMode, CurrentTaskPath);
        if (kind == TaskKind::Skip) continue;
        // File tasks need neither the engine's settings nor a part plan, so they leave the pass
        // here.
        if (kind != TaskKind::MediaTask) {
            step([&] {
                if (Override.fileTask) Override.fileTask(*this, kind);
                else RunFileTask(kind);
            });
            continue;
        }
        step([&] { modMain::WriteDiagnosticsLog("进入任务循环: " + std::to_string(i + 1) + " 设置", true); });
        step([&] { TransferEngineSettings(TaskTransfer{i, OutputMode, CurrentTaskPath, JoinedSourceList}); });
        // Asked for before the task runs, since RunMediaTask takes up the rest of the pass and the
        // probe is meant to overlap it.
        step([&] { engine_.StartProbeAhead(NextMediaSource(i)); });
        step([&] { RunMediaTask(); });
    }
    // Replaces the last look-ahead source with none, also after a stop left the loop early.
    step([&] { engine_.StartProbeAhead(""); });

    step([&] {
        // Leaves only this step: a stopped run skips the joining but still goes through the
        // finishing steps below.
        if (TaskLoopStop != 0) return;
        if (Override.joinAll) Override.joinAll(*this);
        else JoinAllStep();
    });
    step([&] {
        auto& bar = window_.StatusBar();
        if (bar.Value() > 0) bar.SetValue(bar.Max());
    });
    step([&] {
        if (Override.finish) Override.finish(*this);
        else FinishAndRestoreState();
    });
    // Set to idle before the waiting paths are taken in, so that intake no longer happens under a
    // running state.
    TaskLoopStop = -1;
    step([&] { TakeHandedOverDuringRun(); });
    step([&] {
        if (Override.afterRun) Override.afterRun(*this);
        else AfterRunStep();
    });
}

}  // namespace vyx::taskrun
