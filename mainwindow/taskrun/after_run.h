// What the program does when a run is over, chosen by the word stored in
// ConvertFinished (the after-run menu's items 0 to 9).
#pragma once

#include <string>

namespace vyx::taskrun {

enum class AfterRunAction {
    NoAction,
    ShutDown,
    Restart,
    LogOff,
    ExitProgram,
    ShowMessage,
    PlaySound,
    ShowBalloon,
    ShowOutputList,
    OpenOutputFolder,
};

// The action of a stored word; unknown words do nothing.
AfterRunAction AfterRunActionOf(const std::string& word);

inline constexpr const char* kAllTasksDoneText =
    "全部任务已完成。假如文件创建失败或设置无效，请按软件帮助检查并解决问题。";
inline constexpr const char* kAllTasksDoneTitle = "全部任务已完成";

}  // namespace vyx::taskrun
