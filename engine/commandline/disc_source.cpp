/*
 * Recognises disc sources and spells them for MEncoder: a path ending in a colon, one under
 * "/dev/" or a folder holding VIDEO_TS counts as a disc, and only the colon form is rewritten.
 */
#include "engine/commandline/disc_source.h"

#include <sys/stat.h>

#include "platform/runtime/vb.h"

namespace vyx::engine {

namespace {
bool IsDriveLetter(std::string_view path) { return !path.empty() && path.back() == ':'; }

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A disc's mounted folder, or a copy of it: the folder that holds VIDEO_TS.
bool IsDiscFolder(std::string_view path) {
    // Without this return an empty path would be tested as "/VIDEO_TS" in the root folder.
    if (path.empty()) return false;
    std::string folder(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return IsFolder(folder + "/VIDEO_TS");
}

}  // namespace

bool IsDiscSource(std::string_view path) {
    return IsDriveLetter(path) || path.starts_with("/dev/") || IsDiscFolder(path);
}

std::string DiscDevice(std::string_view path) {
    return IsDriveLetter(path) ? vb::LCase(path) + "/" : std::string(path);
}

}  // namespace vyx::engine
