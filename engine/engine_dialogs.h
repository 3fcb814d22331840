// The two dialogs of the engine's pickers. The desktop host shows its native
// dialogs; tests answer from a script.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vyx::engine {

struct FileFilter {
    std::string description;  // what the dialog shows
    std::string patterns;     // "*.avi; *.mp4"
};

struct OpenFileRequest {
    std::string title;              // empty: the platform's default title
    std::string initialFolder;      // empty: the platform's default
    std::string defaultExtension;   // "avi"
    bool multiSelect = false;
    std::vector<FileFilter> filters;
};

class EngineDialogs {
public:
    virtual ~EngineDialogs() = default;
    // The chosen files as full paths; no value when the user cancelled.
    virtual std::optional<std::vector<std::string>> OpenFile(const OpenFileRequest& request) = 0;
    // The chosen folder; no value when the user cancelled.
    virtual std::optional<std::string> BrowseForFolder(const std::string& prompt) = 0;
};

}  // namespace vyx::engine
