// Tasks that copy streams without encoding: the direct join and split, the
// karaoke video, and the join of a run's outputs.
#include "mainwindow/taskrun/task_run.h"

namespace vyx::taskrun {

void TaskRun::KaraokeVideoTask() {}
void TaskRun::DirectJoinTask() {}
void TaskRun::DirectSplitTask() {}
void TaskRun::JoinAllStep() {}

}  // namespace vyx::taskrun
