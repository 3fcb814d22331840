/*
 * Works out the folders the program reads from and writes to, starting at the running executable.
 * An override set by SetProgramLocation wins over the real path; folder and base name are tested
 * separately, so one may be set alone. The two write-folder routines fall back to the user's data
 * folder when their first choice fails the access test.
 */
#include "app/program_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "app/file_routines.h"
#include "app/path_routines.h"
#include "app/program_state.h"
#include "platform/system/user_folders.h"

namespace modMain {
namespace {

std::mutex g_locationMutex;
std::string g_folder;
std::string g_baseName;

// Read once: the diagnostics log asks for it at every line it might write.
const std::string& ExecutablePath() {
    static const std::string path = [] {
        char buf[4096];
        // readlink writes no terminating NUL, so the string is built from the returned length; an
        // error gives -1 and an empty path.
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n <= 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
    }();
    return path;
}

// The program's own folder under the user's data folder: "$XDG_DATA_HOME/vyx/".
std::string DataFolder() {
    const std::string data = vyx::platform::system::DataHome();
    return data.empty() ? std::string() : cPath(data) + "vyx/";
}

}  // namespace

std::string ProgramFolder() {
    {
        std::lock_guard lock(g_locationMutex);
        if (!g_folder.empty()) return cPath(g_folder);
    }
    const std::string& exe = ExecutablePath();
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return "./";
    return exe.substr(0, slash + 1);
}

std::string ProgramBaseName() {
    {
        std::lock_guard lock(g_locationMutex);
        if (!g_baseName.empty()) return g_baseName;
    }
    const std::string& exe = ExecutablePath();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    std::string name = exe.substr(exe.rfind('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string("vyx") : name;
}

std::string ToolsWriteFolder() {
    const std::string tools = Program().ToolsFolder;
    if (!tools.empty() && ::access(tools.c_str(), W_OK) == 0) return cPath(tools);
    const std::string data = DataFolder();
    if (!data.empty()) CreateFolderPath(data);
    return data;
}

void SetProgramLocation(std::string folder, std::string baseName) {
    std::lock_guard lock(g_locationMutex);
    g_folder = std::move(folder);
    g_baseName = std::move(baseName);
}

std::string WritableProgramFolder(std::string_view name) {
    std::string base = ProgramFolder();
    if (::access(base.c_str(), W_OK) != 0) base = DataFolder();
    // An empty base must be returned as it is: adding the name would make a relative path.
    if (base.empty() || name.empty()) return base;
    return base + std::string(name) + "/";
}

}  // namespace modMain
