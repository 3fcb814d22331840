/*
 * Splits paths and finds a file by its name, first exactly and then by comparing it with the names
 * in its folder through vb::TextEquals.
 */
#include "controls/player/metadata/beside_media.h"

#include <sys/stat.h>

#include "platform/files/folder_listing.h"
#include "platform/runtime/vb.h"

namespace vyx::controls::player::beside {

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/clip" stays whole, while
    // "/a.b/clip.mp4" becomes "/a.b/clip".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> Finder::Find(const std::string& candidate) {
    struct stat st {};
    if (candidate.empty()) return std::nullopt;
    if (::stat(candidate.c_str(), &st) == 0) return candidate;
    const std::string folder = FolderOf(candidate);
    const std::string name = candidate.substr(folder.size());
    // The last folder's listing is kept for later candidates, so names added meanwhile go unseen
    // until another folder is asked for. A failed listing is kept too, as an empty one.
    if (!haveListing_ || listed_ != folder) {
        listed_ = folder;
        haveListing_ = true;
        names_.clear();
        if (auto entries = platform::files::ListFolder(folder.empty() ? "." : folder))
            for (auto& e : *entries) names_.push_back(e.name);
    }
    for (const std::string& n : names_)
        if (vb::TextEquals(n, name)) return folder + n;
    return std::nullopt;
}

}  // namespace vyx::controls::player::beside
