/*
 * Probes numbered variants of a path until stat finds nothing there. The name is only looked up,
 * not reserved: no file is created here.
 */
#include "platform/files/free_name.h"

#include <sys/stat.h>

#include "platform/runtime/path_separator.h"

namespace vyx::platform::files {
namespace {

// Follows links: a dangling link does not take a name.
bool NameTaken(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string RenameExists(std::string_view inFile, bool overwrite) {
    const std::string path(inFile);
    if (overwrite || !NameTaken(path)) return path;
    const std::size_t dot = ExtensionDot(path);
    const bool hasExt = dot != std::string::npos;
    const std::string stem = hasExt ? path.substr(0, dot) : path;
    // The extension keeps its dot, so a taken "/a/b.txt" is tried as "/a/b(1).txt", then
    // "/a/b(2).txt".
    const std::string ext = hasExt ? path.substr(dot) : std::string();
    for (int n = 1; n <= 99999; ++n) {
        std::string candidate = stem + "(" + std::to_string(n) + ")" + ext;
        if (!NameTaken(candidate)) return candidate;
    }
    return {};
}

}  // namespace vyx::platform::files
