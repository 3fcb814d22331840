#include "app/msgbox_platform.h"

#include "app/msgbox_ex.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_system.h"

namespace modMsgBoxEx {

namespace ui = vyx::platform::ui;

void UseWindowLayerMessageBox() {
    SetPlatformMessageBox([](const std::string& prompt, std::uint32_t style, const std::string& title) {
        ui::WindowSystem* sys = ui::WindowSystem::Current();
        if (!sys) return std::int32_t{ui::IDOK};
        // The box reports its activation as the thread hook would; the hook
        // removes itself after the first dialog it moves.
        std::uint64_t hook = ui::AddDialogActivationHook([](ui::Hwnd box) {
            ActivationHookProc(kHookActivate, box);
            return HookInstalled();
        });
        int answer = ui::MessageBox(sys->GetActiveWindow(), prompt, title, style);
        ui::RemoveDialogActivationHook(hook);
        return static_cast<std::int32_t>(answer);
    });
}

}  // namespace modMsgBoxEx
