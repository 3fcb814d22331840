/*
 * Makes a folder path part by part and removes whole trees. Both functions judge success by what
 * is on disk afterwards, not by the result of the single steps.
 */
#include "platform/files/folders.h"

#include "platform/files/file_info.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace vyx::platform::files {

bool CreateFolders(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::string sofar;
    std::size_t i = 0;
    if (path[0] == '/') {
        sofar = "/";
        i = 1;
    }
    // For "a/b" the parts end at 1 and at 3, the length, and i = 4 stops the loop. Doubled or
    // trailing slashes give empty parts, which are skipped.
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(i, slash - i);
        if (!part.empty()) {
            if (!sofar.empty() && sofar.back() != '/') sofar += '/';
            sofar += part;
            if (::mkdir(sofar.c_str(), 0777) != 0 && errno != EEXIST) {
                // keep going: a later mkdir may still succeed (e.g. a part we may not list)
            }
        }
        i = slash + 1;
    }
    return IsExistingFolder(path);
}

bool RemoveTree(const std::string& path) {
    if (path.empty() || path == "/") return false;
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(path), ec);
    struct stat st {};
    // Uses lstat so that a link left behind counts even when it dangles.
    return ::lstat(path.c_str(), &st) != 0;
}

}  // namespace vyx::platform::files
