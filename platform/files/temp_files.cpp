/*
 * Creates uniquely named files, and keeps one private temp folder per process. The folder's path
 * and the process that made it are shared state under a mutex. The first request makes the folder
 * and registers its removal at exit; later requests return the same path while the folder still
 * exists.
 */
#include "platform/files/temp_files.h"

#include "platform/files/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vyx::platform::files {

namespace {
// Guards the two values below, which are read and set together.
std::mutex gTempMutex;
std::string gPrivateFolder;
pid_t gPrivateOwner = 0;

// A normal exit removes the folder, so no run leaves its temp files behind.
void RemoveAtExit() { RemovePrivateTempFolder(); }

std::string WithSlash(const std::string& folder) { return folder.back() == '/' ? folder : folder + "/"; }

std::string CleanPrefix(const std::string& prefix) {
    // The explicit length 2 puts the zero byte into the search set; as a plain C string the set
    // would end before it. "ab/c" becomes "ab".
    auto slash = prefix.find_first_of(std::string_view("/\0", 2));
    return slash == std::string::npos ? prefix : prefix.substr(0, slash);
}
}  // namespace

std::optional<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                            const std::string& suffix) {
    if (folder.empty() || suffix.find('/') != std::string::npos || suffix.find('\0') != std::string::npos)
        return std::nullopt;
    std::string base = WithSlash(folder) + CleanPrefix(prefix);
    std::random_device rd;
    std::uint32_t n = static_cast<std::uint32_t>(rd()) & 0xFFFF;
    // Starts at a random 16-bit value and steps through all of them once, wrapping: FFFE, FFFF, 0
    // (skipped), 1.
    for (int attempt = 0; attempt < 0x10000; ++attempt, n = (n + 1) & 0xFFFF) {
        if (n == 0) continue;  // 0 is not a valid unique number on Windows either
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", n);
        std::string path = base + hex + suffix;
        // O_EXCL makes the check and the creation one step, so two processes cannot both get the
        // same name.
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; other errors end the search at once.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> CreateTempFile(const std::string& folder, const std::string& prefix) {
    if (folder.empty()) return std::nullopt;
    // mkostemp writes the chosen characters over the X's in place, so this string becomes the
    // result.
    std::string tmpl = WithSlash(folder) + CleanPrefix(prefix) + "XXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return tmpl;
}

std::string SystemTempFolder() {
    const char* t = std::getenv("TMPDIR");
    if (t && *t) {
        struct stat st {};
        if (::stat(t, &st) == 0 && S_ISDIR(st.st_mode)) {
            std::string s = t;
            while (s.size() > 1 && s.back() == '/') s.pop_back();
            return s;
        }
    }
    return "/tmp";
}

std::string PrivateTempFolder() {
    // Held through the creation, so threads that ask first at the same time get one folder.
    std::lock_guard lock(gTempMutex);
    // a forked child must not share (and later remove) its parent's folder
    if (!gPrivateFolder.empty() && gPrivateOwner == ::getpid()) {
        struct stat st {};
        // If the folder was deleted meanwhile, control falls through and a new one is made.
        if (::stat(gPrivateFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return gPrivateFolder;
    }
    std::string tmpl = SystemTempFolder() + "/vyx-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return {};
    gPrivateFolder = tmpl;
    gPrivateOwner = ::getpid();
    // The static registers the handler once, however often the folder is made anew.
    static const bool registered = std::atexit(RemoveAtExit) == 0;
    (void)registered;
    return gPrivateFolder;
}

void RemovePrivateTempFolder() {
    std::lock_guard lock(gTempMutex);
    // A forked child inherits both the path and the exit handler; the process id check makes it
    // forget the path without deleting its parent's folder.
    if (!gPrivateFolder.empty() && gPrivateOwner == ::getpid()) RemoveTree(gPrivateFolder);
    gPrivateFolder.clear();
}

}  // namespace vyx::platform::files
