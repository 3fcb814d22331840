// A media task: its part plan, the dispatch to its job, and the MEncoder,
// RealMedia and FFmpeg jobs run once per part.
#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/program_state.h"
#include "app/program_location.h"
#include "app/product_variant.h"
#include "mainwindow/taskrun/realmedia_job.h"
#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

void JobLog(const std::string& text) { modMain::WriteDiagnosticsLog(text, true); }

std::string TaskNumber(std::int32_t index) { return std::to_string(index + 1); }

}  // namespace

// Each part is one run of a job: the plan is made once from the source's duration, and the jobs
// take their suffix and time points from Plan and PartIndex. That is why the loops count with the
// member PartIndex and not a local. A stop is looked at before a part starts, so a part already
// begun is not cut short here.
void TaskRun::RunMediaTask() {
    SourceSeconds = engine_.Duration();
    Plan = MakeSplitPlan(CurrentSplitData, SourceSeconds, StoredSplitSettings());
    PartIndex = 0;
    const std::int32_t variant = Program().ProductVariant;
    // An exception ends only the part that threw it; the loop goes on with the next.
    // Override.engineJob, when set, takes the place of the real job.
    auto run = [this](EngineJob job) {
        try {
            if (Override.engineJob) Override.engineJob(*this, job);
            else RunEngineJob(job);
        } catch (...) {
        }
    };
    if (variant == modMain::KaraokeVariant) {
        for (PartIndex = 0; PartIndex < Plan.PartCount; ++PartIndex) {
            if (TaskLoopStop != 0) break;
            run(EngineJob::KaraokeVideoTask);
        }
        // KaraokeVideoTask puts every path of the list into its script, so the whole list is used
        // up by this one task, and the index jumps to the bound even after a stop.
        TaskIndex = LoopBound;
        return;
    }
    // Joining runs once, with PartIndex still 0 and whatever part count the plan has.
    if (OutputMode == "直接合并") {
        run(EngineJob::DirectJoinTask);
        TaskIndex = LoopBound;
        return;
    }
    for (PartIndex = 0; PartIndex < Plan.PartCount; ++PartIndex) {
        if (TaskLoopStop != 0) break;
        run(ChooseEngineJob(OutputMode, engine_.Filename(), variant, Tools()));
    }
}

void TaskRun::RunEngineJob(EngineJob job) {
    switch (job) {
        case EngineJob::MEncoderTask: MEncoderTask(); break;
        case EngineJob::RealMediaTask: RealMediaTask(); break;
        case EngineJob::FFmpegTask: FFmpegTask(); break;
        case EngineJob::KaraokeVideoTask: KaraokeVideoTask(); break;
        case EngineJob::DirectJoinTask: DirectJoinTask(); break;
        case EngineJob::DirectSplitTask: DirectSplitTask(); break;
    }
}

void TaskRun::MEncoderTask() {
    const std::string& mencoder = Program().ToolPaths.MEncoderPath;
    // The core is set again when another tool is in place or the last one timed out.
    // FinishAndRestoreState puts FFmpeg back.
    if (engine_.Core() != mencoder || engine_.CoreTimedOut()) engine_.SetCore(mencoder);
    engine_.SetFileNameAddStringAfter(PartSuffix(Plan, PartIndex));
    engine_.SetTimeStartPoint(PartStartPoint(Plan, PartIndex));
    engine_.SetTimeEndPoint(PartEndPoint(Plan, PartIndex));
    // The mode text may carry a "/me" mark that is no part of the format: "avi/me" becomes "avi",
    // and a text without the mark passes whole.
    const auto me = OutputMode.find("/me");
    engine_.SetForceFormat(me == std::string::npos ? OutputMode : OutputMode.substr(0, me));
    engine_.SetCommandLine("");
    engine_.SetRefresh(true);
    JobLog("执行 ME 转换任务: " + TaskNumber(TaskIndex));
    engine_.StartProcess();
}

void TaskRun::RealMediaTask() {
    // No time points: every part converts the whole source under its suffix.
    engine_.SetFileNameAddStringAfter(PartSuffix(Plan, PartIndex));
    const RealMediaValues values = RealMediaValuesOf(RunSetting("VideoCodec", ""), RunSetting("VideoBitrate", "5vbr"),
                                                     RunSetting("VideoFrame", "23"));
    const std::string jobFile = modMain::ToolsWriteFolder() + kProducerAudienceFile;
    // The file must be written before StartProcess, because the command line only names it after
    // "-ad". FinishAndRestoreState deletes it.
    modMain::WriteTextFile(ProducerAudienceText(values), jobFile, false);
    engine_.SetForceFormat("rmvb");
    engine_.SetToolCommand(RealMediaCommand(Program().ToolPaths.ProducerPath, Program().WindowTitle,
                                            engine_.MetaData_Title(), engine_.MetaData_Author(),
                                            engine_.MetaData_Copyright(), jobFile));
    engine_.SetRefresh(true);
    JobLog("执行 RM 转换任务: " + TaskNumber(TaskIndex));
    engine_.StartProcess();
}

// Unlike MEncoderTask it leaves the core as it is and passes OutputMode uncut.
void TaskRun::FFmpegTask() {
    engine_.SetFileNameAddStringAfter(PartSuffix(Plan, PartIndex));
    engine_.SetTimeStartPoint(PartStartPoint(Plan, PartIndex));
    engine_.SetTimeEndPoint(PartEndPoint(Plan, PartIndex));
    engine_.SetForceFormat(OutputMode);
    engine_.SetCommandLine("");
    engine_.SetRefresh(true);
    JobLog("执行 FF 转换任务: " + TaskNumber(TaskIndex));
    engine_.StartProcess();
}

}  // namespace vyx::taskrun
