/*
 * Adapts the platform's folder, program path and power services to plain numbers and strings,
 * keeping no state of its own.
 */
#include "app/system_routines.h"

#include "app/path_routines.h"
#include "platform/files/temp_files.h"
#include "platform/system/power_actions.h"
#include "platform/system/system_info.h"
#include "platform/system/user_folders.h"

namespace modMain {

namespace sys = vyx::platform::system;

std::string GetSpecialFolder(std::intptr_t /*ownerWindow*/, std::int32_t folderId) {
    auto folder = sys::SpecialFolderFromNumber(folderId);
    // A number the platform does not map gives an empty string without a path lookup.
    if (!folder) return {};
    return sys::SpecialFolderPath(*folder);
}

std::string GetSystemFolder() { return cPath(sys::SystemLibraryFolder()); }

std::string GetTempFolder() { return cPath(vyx::platform::files::PrivateTempFolder()); }

std::string GetProgramFileName() { return sys::ProgramFilePath(); }

void ShutdownSystem(std::int16_t mode) {
    sys::PowerAction action;
    switch (mode) {
        case 0: action = sys::PowerAction::Shutdown; break;
        case 1: action = sys::PowerAction::Restart; break;
        case 2: action = sys::PowerAction::LogOff; break;
        default: return;
    }
    // Reached only for modes 0 to 2, so action is set by now; the default case has already
    // returned.
    sys::CurrentPowerController().Request(action);
}

}  // namespace modMain
