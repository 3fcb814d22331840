/*
 * Turns the callers' plain arguments into a desktop folder dialog request and the answer into a
 * string, with "" for both a cancel and a failure.
 */
#include "panels/info/folder_picker.h"

#include "platform/ui/desktop_services.h"

namespace modSelectFolder {

std::string BrowseForFolder(std::intptr_t ownerHwnd, const std::string& title, const std::string& initialPath,
                            bool showFiles, bool) {
    try {
        vyx::platform::ui::FolderDialogRequest r;
        r.owner = static_cast<vyx::platform::ui::Hwnd>(ownerHwnd);
        r.prompt = title;
        r.initialFolder = initialPath;
        r.showFiles = showFiles;
        // Without a starting folder there is no selection to mirror, so the field takes typing.
        r.pathField = initialPath.empty() ? vyx::platform::ui::FolderPathField::Editable
                                       : vyx::platform::ui::FolderPathField::Mirror;
        const auto chosen = vyx::platform::ui::ShowFolderDialog(r);
        if (!chosen) return {};
        // Cuts the answer at the first NUL, so padding behind the path does not reach the callers.
        const auto nul = chosen->find('\0');
        return nul == std::string::npos ? *chosen : chosen->substr(0, nul);
    } catch (...) {
        return {};
    }
}

}  // namespace modSelectFolder
