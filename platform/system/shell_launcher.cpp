#include "platform/system/shell_launcher.h"

#include "platform/process/child_process.h"

#include <cerrno>
#include <sys/wait.h>

namespace vyx::platform::system {

XdgOpenLauncher::XdgOpenLauncher(std::string program) : program_(std::move(program)) {}

XdgOpenLauncher::~XdgOpenLauncher() { Reap(false); }

void XdgOpenLauncher::Reap(bool wait) {
    std::erase_if(pids_, [wait](int pid) {
        int st = 0;
        pid_t r = ::waitpid(pid, &st, wait ? 0 : WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool XdgOpenLauncher::Open(const std::string& pathOrUrl) {
    Reap(false);
    if (pathOrUrl.empty() || pathOrUrl.find('\0') != std::string::npos) return false;
    process::ChildProcess child;
    process::SpawnOptions opt;
    opt.stdinPipe = false;
    opt.outputPipe = false;
    // "--" is not understood by xdg-open; a leading "-" would read as an
    // option, so such a relative name is made explicit.
    std::string arg = pathOrUrl.front() == '-' ? "./" + pathOrUrl : pathOrUrl;
    if (!child.Start({program_, arg}, opt)) return false;
    // The opener keeps running after this call; it is reaped later.
    pid_t pid = child.Detach();
    if (pid > 0) pids_.push_back(pid);
    return true;
}

namespace {
std::shared_ptr<ShellLauncher>& Slot() {
    static std::shared_ptr<ShellLauncher> slot;
    return slot;
}
}  // namespace

ShellLauncher& CurrentShellLauncher() {
    auto& s = Slot();
    if (!s) s = std::make_shared<XdgOpenLauncher>();
    return *s;
}

void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher) { Slot() = std::move(launcher); }

}  // namespace vyx::platform::system
