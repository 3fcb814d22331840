// The folder browse dialog: the desktop's folder chooser with a title and
// the initial folder selected.
#pragma once

#include <cstdint>
#include <string>

namespace modSelectFolder {

// The chosen folder, or "" when the user cancels. The desktop's chooser has
// no files-in-folder mode and no mirrored edit box: showFiles and newStyle
// are kept for the callers.
std::string BrowseForFolder(std::intptr_t ownerHwnd, const std::string& title, const std::string& initialPath,
                            bool showFiles, bool newStyle);

}  // namespace modSelectFolder
