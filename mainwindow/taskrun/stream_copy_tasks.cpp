// Tasks that copy streams without encoding: the direct join of the list, the
// direct cut of a part, and the join of a run's outputs after the last task.
#include <unistd.h>

#include "app/diagnostics_log.h"
#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/product_variant.h"
#include "app/program_state.h"
#include "mainwindow/taskrun/stream_copy_lines.h"
#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

namespace {

using modMain::Program;

void CopyLog(const std::string& text) { modMain::WriteDiagnosticsLog(text, true); }

}  // namespace

// The extension of the engine's source, or the container its probe found.
static std::string TypeWord(engine::IEngine& e) {
    if (IsYes(RunSetting("SourceFormat", "否"))) return e.SourceFormat();
    return modMain::GetPathPart(e.Filename(), ".", 1);
}

void TaskRun::DirectJoinTask() {
    engine_.SetFileNameAddStringAfter(RunSetting("FileNameAddStringAfter", ""));
    const std::string type = TypeWord(engine_);
    engine_.SetForceFormat(type);
    std::vector<std::string> sources;
    for (std::int32_t k = 0; k < tasks_.ListCount(); ++k) sources.push_back(tasks_.PathFromIndex(k));
    engine_.SetToolCommand(DirectJoinLine(type, sources, PresentStreamTools(), false));
    TaskIndex = LoopBound;
    engine_.SetRefresh(true);
    CopyLog("执行直接合并任务");
    engine_.StartProcess();
}

void TaskRun::DirectSplitTask() {
    engine_.SetFileNameAddStringAfter(PartSuffix(Plan, PartIndex));
    engine_.SetTimeStartPoint(PartStartPoint(Plan, PartIndex));
    engine_.SetTimeEndPoint(PartEndPoint(Plan, PartIndex));
    const std::string type = TypeWord(engine_);
    engine_.SetForceFormat(type);
    engine_.SetToolCommand(DirectSplitLine(type, engine_.TimeStartPoint(), engine_.TimeEndPoint(), Plan.PartLength,
                                           PresentStreamTools()));
    engine_.SetRefresh(true);
    CopyLog("执行直接分割任务: " + std::to_string(TaskIndex + 1));
    engine_.StartProcess();
}

void TaskRun::JoinAllStep() {
    if (TaskLoopStop != 0) return;
    CopyLog("执行合并输出项目");
    const std::int32_t v = Program().ProductVariant;
    if (v != modMain::SegmentVariant && v != modMain::MainVariant && v != modMain::TailoredVariant &&
        v != modMain::AudioOnlyVariant && v != modMain::TrimVariant)
        return;
    if (!IsYes(RunSetting("JoinAllTask", "否")) || RunOutputList.size() < 2) return;
    const std::vector<std::string> parts(RunOutputList.begin() + 1, RunOutputList.end());
    const std::size_t n = parts.size();
    engine_.SetRefresh(false);
    engine_.SetFilename(parts.front());
    engine_.SetFileNameAddStringAfter("_合并文件");
    const std::string type = TypeWord(engine_);
    engine_.SetForceFormat(type);
    engine_.SetToolCommand(DirectJoinLine(type, parts, PresentStreamTools(), true));
    engine_.SetRefresh(true);
    engine_.StartProcess();
    if (RunOutputList.size() != n + 2) {
        // The join made no accepted file: the list holds nothing.
        RunOutputList.assign(1, std::string());
        return;
    }
    if (IsYes(RunSetting("JoinAllTaskAndClean", "否")))
        for (const std::string& f : parts)
            if (modMain::FileExists(f)) ::unlink(f.c_str());  // one that cannot go stays; the rest still do
    const std::string joined = RunOutputList.back();
    RunOutputList.assign({std::string(), joined});
}

}  // namespace vyx::taskrun
