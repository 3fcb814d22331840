#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

TaskRun::TaskRun(TaskRunWindow& window, controls::ctlListbox& infoList, controls::ctlListbox& taskList, engine::IEngine& engine)
    : window_(window), info_(infoList), tasks_(taskList), engine_(engine) {}

}  // namespace vyx::taskrun
