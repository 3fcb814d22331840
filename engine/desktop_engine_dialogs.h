// The engine's pickers on the desktop's own open-file and folder dialogs,
// owned by a window (the engine's).
#pragma once

#include "engine/engine_dialogs.h"
#include "platform/ui/types.h"

namespace vyx::engine {

class DesktopEngineDialogs final : public EngineDialogs {
public:
    explicit DesktopEngineDialogs(platform::ui::Hwnd owner) : owner_(owner) {}
    std::optional<std::vector<std::string>> OpenFile(const OpenFileRequest& request) override;
    std::optional<std::string> BrowseForFolder(const std::string& prompt) override;

private:
    platform::ui::Hwnd owner_;
};

}  // namespace vyx::engine
