// Making and removing folders.
#pragma once

#include <string>

namespace vyx::platform::files {

// Creates the folder and every missing parent (mode 0777 less umask). True
// when the folder exists afterwards.
bool CreateFolders(const std::string& path);

// Removes a file or a folder with everything below it; symbolic links are
// removed, never followed. True when nothing is left.
bool RemoveTree(const std::string& path);

}  // namespace vyx::platform::files
