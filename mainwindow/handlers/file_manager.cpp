// A folder or a file's place opened in the user's file manager; when none
// answered the user is told so instead of nothing happening.
#include "mainwindow/handlers/handler_steps.h"
#include "platform/system/shell_launcher.h"
#include "platform/ui/loop_watcher.h"
#include "platform/ui/message_box.h"

namespace vyx::mainwindow {

namespace {
void SayNoFileManager(const std::string& folder) {
    Ask("没有文件管理器响应，未能打开文件夹：\n" + folder, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
}
}  // namespace

// The window goes on while the opener decides; its answer comes on the loop.
void OpenFolder(const std::string& folder) {
    platform::system::CurrentShellLauncher().OpenThenAnswer(
        folder, platform::ui::LoopWatcher(platform::ui::CurrentSystem()), [folder](bool answered) {
            if (!answered) SayNoFileManager(folder);
        });
}

// The same for a file: first the file manager over the bus, then the opener.
void ShowInFolder(const std::string& file) {
    platform::system::CurrentShellLauncher().ShowItemsThenAnswer(
        file, platform::ui::LoopWatcher(platform::ui::CurrentSystem()), [file](bool answered) {
            if (!answered) SayNoFileManager(platform::system::ContainingFolder(file));
        });
}

}  // namespace vyx::mainwindow
