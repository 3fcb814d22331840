/*
 * Ties a TaskRun to its engine for the object's lifetime. The constructor subscribes one handler
 * to each of five engine events and keeps the connections in a list, and the destructor ends them
 * by position in that list.
 */
#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

TaskRun::TaskRun(TaskRunWindow& window, controls::ctlListbox& infoList, controls::ctlListbox& taskList, engine::IEngine& engine)
    : window_(window), info_(infoList), tasks_(taskList), engine_(engine) {
    // The handlers capture this object, so none may stay connected after it is gone. The order of
    // these calls fixes the indexes the destructor uses: 0 is FileInfoChange, 4 is PipeChange.
    connections_.push_back(engine_.FileInfoChange.Connect([this] { FFmpegX1_FileInfoChange(); }));
    connections_.push_back(engine_.StatusChange.Connect(
        [this](std::int32_t s, const std::string& t) { FFmpegX1_StatusChange(s, t); }));
    connections_.push_back(engine_.ProgressChange.Connect(
        [this](std::int32_t v, std::int32_t m, std::int32_t f, const std::string& r, const std::string& o, bool l) {
            FFmpegX1_ProgressChange(v, m, f, r, o, l);
        }));
    connections_.push_back(engine_.PriorityChanged.Connect([this](std::int32_t p) { FFmpegX1_PriorityChanged(p); }));
    connections_.push_back(engine_.PipeChange.Connect([this](const std::string& t) { FFmpegX1_PipeChange(t); }));
}

TaskRun::~TaskRun() {
    engine_.FileInfoChange.Disconnect(connections_[0]);
    engine_.StatusChange.Disconnect(connections_[1]);
    engine_.ProgressChange.Disconnect(connections_[2]);
    engine_.PriorityChanged.Disconnect(connections_[3]);
    engine_.PipeChange.Disconnect(connections_[4]);
}

}  // namespace vyx::taskrun
