#pragma once
// Files looked for beside a media file (subtitles, covers): names built on
// the media file's base name or its folder, found exactly or, failing that,
// under a name that differs only in letter case.
#include <optional>
#include <string>
#include <vector>

namespace vyx::controls::player::beside {

// The path without its extension; only a "." after the last "/" starts one.
std::string BaseName(const std::string& path);
// The folder of the path with "/" appended ("" for a bare name).
std::string FolderOf(const std::string& path);

// Looks candidates up in one folder, listing it at most once.
class Finder {
public:
    // The existing path of the candidate: itself, else the one name in its
    // folder equal to it but for letter case (the first in listing order).
    std::optional<std::string> Find(const std::string& candidate);

private:
    std::string listed_;  // the folder listed
    bool haveListing_ = false;
    std::vector<std::string> names_;
};

}  // namespace vyx::controls::player::beside
