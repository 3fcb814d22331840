/*
 * Translates the engine's dialog requests into the desktop's own request types, shows the dialog
 * with the stored window as owner, and hands back plain paths, so callers need no desktop types.
 */
#include "engine/desktop_engine_dialogs.h"

#include "platform/runtime/vb.h"
#include "platform/ui/desktop_services.h"

namespace vyx::engine {

namespace ui = platform::ui;

std::optional<std::vector<std::string>> DesktopEngineDialogs::OpenFile(const OpenFileRequest& request) {
    ui::FileDialogRequest r;
    r.owner = owner_;
    r.title = request.title;
    r.initialFolder = request.initialFolder;
    r.defaultExtension = request.defaultExtension;
    r.multiSelect = request.multiSelect;
    for (const FileFilter& f : request.filters) {
        ui::FileFilter filter{f.description, {}};
        // The pattern text becomes a list: "*.avi; *.mp4" is cut at ";" and trimming removes the
        // blank before "*.mp4". A trailing ";" leaves an empty piece, which is skipped.
        for (const std::string& p : vb::Split(f.patterns, ";")) {
            std::string pattern = vb::Trim(p);
            if (!pattern.empty()) filter.patterns.push_back(std::move(pattern));
        }
        r.filters.push_back(std::move(filter));
    }
    auto chosen = ui::Desktop().OpenFile(r);
    if (!chosen) return std::nullopt;
    return chosen->files;
}

std::optional<std::string> DesktopEngineDialogs::BrowseForFolder(const std::string& prompt) {
    ui::FolderDialogRequest r;
    r.owner = owner_;
    r.prompt = prompt;
    return ui::Desktop().BrowseFolder(r);
}

}  // namespace vyx::engine
