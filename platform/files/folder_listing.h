// Entries of one folder, as the find-first/find-next loop gives them.
#pragma once

#include "platform/files/file_info.h"

#include <optional>
#include <string>
#include <vector>

namespace vyx::platform::files {

struct FolderEntry {
    std::string name;      // the name only, as the file system holds it
    FileInfo info;
};

struct ListOptions {
    std::string pattern = "*";   // Windows wildcard, see MatchesWildcard
    bool includeDots = false;    // "." and ".." as Windows lists them
};

// The entries of `folder` (a trailing "/" is allowed) that match the pattern,
// in the file system's order. Entries that vanish while listing are left out.
// No value when the folder cannot be opened.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder, const ListOptions& options = {});

}  // namespace vyx::platform::files
