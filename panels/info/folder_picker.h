// The folder browse dialog: the desktop's folder chooser with a title, the
// initial folder selected and a path field under the folders.
#pragma once

#include <cstdint>
#include <string>

namespace modSelectFolder {

// The chosen folder, or "" when the user cancels. showFiles lists each
// folder's files (greyed, not choosable). With an initial folder the path
// field is read-only and mirrors the selection; without one it is editable.
// The desktop's chooser has one style: newStyle is kept for the callers.
std::string BrowseForFolder(std::intptr_t ownerHwnd, const std::string& title, const std::string& initialPath,
                            bool showFiles, bool newStyle);

}  // namespace modSelectFolder
