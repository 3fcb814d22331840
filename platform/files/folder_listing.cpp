/*
 * Walks a folder once and pairs each matching name with its GetFileInfo result. Names are filtered
 * before the look-up, so entries that do not match cost no stat.
 */
#include "platform/files/folder_listing.h"

#include "platform/files/wildcard.h"

#include <dirent.h>

namespace vyx::platform::files {

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const ListOptions& options) {
    if (folder.empty() || folder.find('\0') != std::string::npos) return std::nullopt;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    // The slash is added only when missing, so "/" yields "/name" and not "//name".
    std::string base = folder.back() == '/' ? folder : folder + "/";
    std::vector<FolderEntry> out;
    while (dirent* d = ::readdir(dir)) {
        std::string name = d->d_name;
        bool dot = name == "." || name == "..";
        if (dot && !options.includeDots) continue;
        if (!MatchesWildcard(name, options.pattern)) continue;
        auto info = GetFileInfo(base + name);
        if (!info) continue;  // gone between readdir and stat
        // The name is moved only here, after the pattern test and the look-up have used it.
        out.push_back({std::move(name), *info});
    }
    ::closedir(dir);
    return out;
}

}  // namespace vyx::platform::files
