// The run of the task list: the run's start, one pass per task with its kind
// decided from the output mode and the source, and the steps after the loop.
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/file_copy_progress.h"
#include "app/product_variant.h"
#include "mainwindow/taskrun/task_run.h"
#include "platform/runtime/vb.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

bool ToolExists(const std::string& path) { return !path.empty() && modMain::FileExists(path); }

}  // namespace

JobTools TaskRun::Tools() const {
    const auto& t = Program().ToolPaths;
    return {ToolExists(t.MEncoderPath), ToolExists(t.ProducerPath)};
}

void TaskRun::RunTaskList(const std::string& modeText) {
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
    RunOutputList.assign(1, std::string());
    modCopy::CopyCancelRequested = 0;
    modCopy::CopyPauseRequested = 0;
    step([&] {
        const std::string format = window_.FieldCaption(4);
        if (!modeText.empty()) {
            OutputMode = vb::LCase(modeText);
        } else if (format == "直接剪切" || format == "直接合并") {
            OutputMode = format;
        } else {
            OutputMode = vb::LCase(RunSetting("OutputMode", "MP4"));
        }
    });
    TaskLoopStop = 0;
    // The bound is taken once: tasks added during the run are not run.
    const std::int32_t count = tasks_.ListCount();
    JoinedSourceList.clear();
    if (IsYes(RunSetting("AVSFileJoin", "否"))) {
        for (std::int32_t k = 0; k < count; ++k) {
            if (k > 0) JoinedSourceList += "|";
            JoinedSourceList += tasks_.PathFromIndex(k);
        }
        LoopBound = count > 0 ? 0 : -1;
    } else {
        LoopBound = count - 1;
    }

    for (TaskIndex = 0; TaskIndex <= LoopBound; ++TaskIndex) {
        if (TaskLoopStop != 0) break;
        const std::int32_t i = TaskIndex;
        step([&] {
            tasks_.SetListIndex(i);
            Pump();
        });
        if (TaskLoopStop != 0) break;
        CurrentTaskPath = tasks_.PathFromIndex(i);
        CurrentSplitData = tasks_.ListOther(i);
        if (CurrentSplitData.empty()) CurrentSplitData = "|||";
        const TaskKind kind = DecideTaskKind(OutputMode, CurrentTaskPath);
        if (kind == TaskKind::Skip) continue;
        if (kind != TaskKind::MediaTask) {
            step([&] {
                if (RunFileTask) RunFileTask(*this, kind);
            });
            continue;
        }
        step([&] { modMain::WriteDiagnosticsLog("进入任务循环: " + std::to_string(i + 1) + " 设置", true); });
        TransferEngineSettings(TaskTransfer{i, OutputMode, CurrentTaskPath, JoinedSourceList});
        step([&] {
            const EngineJob job = ChooseEngineJob(OutputMode, engine_.Filename(), Program().ProductVariant, Tools());
            if (RunEngineJob) {
                RunEngineJob(*this, job);
            } else if (job == EngineJob::FFmpegTask) {
                // The whole source as one part.
                engine_.SetFileNameAddStringAfter(RunSetting("FileNameAddStringAfter", ""));
                engine_.SetTimeStartPoint(0);
                engine_.SetTimeEndPoint(0);
                engine_.SetForceFormat(OutputMode);
                engine_.SetCommandLine("");
                engine_.SetRefresh(true);
                modMain::WriteDiagnosticsLog("执行 FF 转换任务: " + std::to_string(i + 1), true);
                engine_.StartProcess();
            }
            // The karaoke and the direct-join jobs take the whole list.
            if (job == EngineJob::KaraokeVideoTask || job == EngineJob::DirectJoinTask) TaskIndex = LoopBound;
        });
    }

    step([&] {
        if (TaskLoopStop == 0 && JoinAllStep) JoinAllStep(*this);
    });
    step([&] {
        auto& bar = window_.StatusBar();
        if (bar.Value() > 0) bar.SetValue(bar.Max());
    });
    step([&] {
        if (FinishAndRestoreState) FinishAndRestoreState(*this);
    });
    TaskLoopStop = -1;
    step([&] {
        if (AfterRunAction) AfterRunAction(*this);
    });
}

}  // namespace vyx::taskrun
