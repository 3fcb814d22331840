/*
 * Maps a power action to a systemctl or loginctl command line and starts it as a child process.
 * Callers reach it through one shared controller slot, which SetPowerController can fill with
 * another implementation.
 */
#include "platform/system/power_actions.h"

#include "platform/process/child_process.h"

#include <cstdlib>

namespace vyx::platform::system {

std::optional<std::vector<std::string>> PowerActionCommand(PowerAction action, const std::string& sessionId) {
    switch (action) {
        case PowerAction::Shutdown: return std::vector<std::string>{"systemctl", "poweroff"};
        case PowerAction::Restart: return std::vector<std::string>{"systemctl", "reboot"};
        case PowerAction::Standby: return std::vector<std::string>{"systemctl", "suspend"};
        case PowerAction::Hibernate: return std::vector<std::string>{"systemctl", "hibernate"};
        case PowerAction::LogOff:
            // The id becomes a command argument, so an empty one, or one with a blank or "/",
            // gives no command.
            if (sessionId.empty() || sessionId.find_first_not_of(
                    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-.") != std::string::npos)
                return std::nullopt;
            return std::vector<std::string>{"loginctl", "terminate-session", sessionId};
    }
    return std::nullopt;
}

// True means that the command was started; its exit status is not looked at. Without
// XDG_SESSION_ID a LogOff request fails before anything is started.
bool SystemPowerController::Request(PowerAction action) {
    const char* session = std::getenv("XDG_SESSION_ID");
    auto cmd = PowerActionCommand(action, session ? session : "");
    if (!cmd) return false;
    process::ChildProcess child;
    process::SpawnOptions opt;
    opt.stdinPipe = false;
    opt.outputPipe = false;
    opt.endWithStarter = false;  // outlives the program
    if (!child.Start(*cmd, opt)) return false;
    // returns at once, as a Windows shutdown request does; the system reaps it
    // when we are gone, and waiting briefly reaps it when it ends quickly
    if (!child.Wait(std::chrono::milliseconds(2000))) child.Detach();
    return true;
}

namespace {
std::shared_ptr<PowerController>& PowerControllerSlot() {
    static std::shared_ptr<PowerController> slot;
    return slot;
}
}  // namespace

// An empty slot is filled at the first use, so setting a null controller brings the system one
// back. The reference holds only until the slot's controller is replaced, unless someone else
// shares its ownership.
PowerController& CurrentPowerController() {
    auto& s = PowerControllerSlot();
    if (!s) s = std::make_shared<SystemPowerController>();
    return *s;
}

void SetPowerController(std::shared_ptr<PowerController> controller) { PowerControllerSlot() = std::move(controller); }

}  // namespace vyx::platform::system
