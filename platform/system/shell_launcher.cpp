#include "platform/system/shell_launcher.h"

#include "platform/process/child_process.h"

#include <gio/gio.h>

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>

namespace vyx::platform::system {

XdgOpenLauncher::XdgOpenLauncher(std::string program, std::chrono::milliseconds answerWait)
    : program_(std::move(program)), answerWait_(answerWait) {}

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
    opt.endWithStarter = false;  // outlives the program
    // "--" is not understood by xdg-open; a leading "-" would read as an
    // option, so such a relative name is made explicit.
    std::string arg = pathOrUrl.front() == '-' ? "./" + pathOrUrl : pathOrUrl;
    if (!child.Start({program_, arg}, opt)) return false;
    // An opener that finds no program for the path ends at once with a
    // failure code; one that hands over ends with 0 or stays running.
    if (const auto status = child.Wait(answerWait_)) return status->exited && status->code == 0;
    // The opener keeps running after this call; it is reaped later.
    pid_t pid = child.Detach();
    if (pid > 0) pids_.push_back(pid);
    return true;
}

namespace {
std::shared_ptr<ShellLauncher>& ShellLauncherSlot() {
    static std::shared_ptr<ShellLauncher> slot;
    return slot;
}
}  // namespace

ShellLauncher& CurrentShellLauncher() {
    auto& s = ShellLauncherSlot();
    if (!s) s = std::make_shared<XdgOpenLauncher>();
    return *s;
}

void SetShellLauncher(std::shared_ptr<ShellLauncher> launcher) { ShellLauncherSlot() = std::move(launcher); }

}  // namespace vyx::platform::system

namespace vyx::platform::system {

std::string ContainingFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool ShellLauncher::ShowItems(const std::string& path) {
    if (path.empty()) return false;
    return Open(ContainingFolder(path));
}

bool XdgOpenLauncher::ShowItems(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    if (ShowItemsOverSessionBus(path)) return true;
    return Open(ContainingFolder(path));
}

bool ShowItemsOverSessionBus(const std::string& path, int timeoutMs) {
    if (path.empty()) return false;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return false;  // never spawn a bus of our own
    GError* error = nullptr;
    std::string absolute = path;
    if (absolute.front() != '/') {
        char* cwd = g_get_current_dir();
        absolute = std::string(cwd) + "/" + path;
        g_free(cwd);
    }
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, &error);
    if (!uri) {
        if (error) g_error_free(error);
        return false;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    bool ok = false;
    if (bus) {
        const gchar* uris[] = {uri, nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs,
            nullptr, &error);
        if (reply) {
            ok = true;
            g_variant_unref(reply);
        }
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    if (error) g_error_free(error);
    g_free(uri);
    return ok;
}

}  // namespace vyx::platform::system
