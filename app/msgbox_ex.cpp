/*
 * Shows a modal box and repositions it while it opens. MsgBoxEx leaves the wanted position and
 * icon in g_hook and then blocks in the platform's box; during that call the activation is
 * reported to ActivationHookProc, which takes the request, moves the box and sets the icon. The
 * two meet only through g_hook, which has no lock, so both must run on the same thread. The
 * request is cleared on activation, on return and on an exception, so it never outlasts its box.
 */
#include "app/msgbox_ex.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/program_state.h"
#include "platform/runtime/vb.h"
#include "platform/ui/window_system.h"

namespace modMsgBoxEx {
namespace {

namespace ui = vyx::platform::ui;

// -1 on an axis asks for centring, so -1 itself cannot be requested as a coordinate. Icon 0 leaves
// the box's own icon alone.
struct HookState {
    std::int32_t left = -1;
    std::int32_t top = -1;
    std::intptr_t icon = 0;
};
std::optional<HookState> g_hook;  // one box at a time, from the call until its activation

// Created on first use, so a box can be installed even while other static objects are still being
// set up.
PlatformMessageBox& Platform() {
    static PlatformMessageBox box;
    return box;
}

// The style is ignored, so a Yes/No question is answered with 1 as well.
std::int32_t FallbackBox(const std::string& prompt, std::uint32_t, const std::string& title) {
    std::fprintf(stderr, "[%s]\n%s\n", title.c_str(), prompt.c_str());
    return 1;
}

std::optional<int> Half(int extent) {
    // nearbyint follows the current rounding mode, by default to even: 5 gives 2 and 7 gives 4.
    double half = std::nearbyint(static_cast<double>(extent) / 2.0);
    if (half > std::numeric_limits<int>::max() || half < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(half);
}

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

void SetPlatformMessageBox(PlatformMessageBox box) { Platform() = std::move(box); }

bool HookInstalled() { return g_hook.has_value(); }

// With an owner from 100 to 500 and a box 151 wide, the centre is 200 + 100 = 300, half the box is
// 76 and left becomes 224. A requested coordinate is used as it stands, not relative to the owner.
Placement CentredPlacement(const ui::Rect& box, const ui::Rect& owner, std::int32_t requestedLeft,
                           std::int32_t requestedTop) {
    const int halfWidth = Half(box.right - box.left).value_or(0);
    const int halfHeight = Half(box.bottom - box.top).value_or(0);
    const int centreX = Half(owner.right - owner.left).value_or(0) + owner.left;
    const int centreY = Half(owner.bottom - owner.top).value_or(0) + owner.top;
    return Placement{requestedLeft == -1 ? centreX - halfWidth : requestedLeft,
                     requestedTop == -1 ? centreY - halfHeight : requestedTop};
}

std::intptr_t ActivationHookProc(int code, Hwnd window) {
    const std::intptr_t chained = 0;  // no further hook in our chain
    try {
        if (code != kHookActivate || !g_hook) return chained;
        ui::WindowSystem* sys = ui::CurrentSystem();
        // Activation of another kind of window leaves the hook in place, still waiting for the
        // dialog.
        if (!sys || sys->ClassName(window) != kDialogClass) return chained;
        // Copied before the reset destroys it. The reset comes before the window calls below, so
        // an activation they cause finds no hook and cannot move the box again.
        HookState state = *g_hook;
        g_hook.reset();  // acts on exactly one dialog activation
        ui::Rect box = sys->WindowRect(window);
        Hwnd ownerWindow = sys->GetParent(window);
        if (!ownerWindow) ownerWindow = sys->GetOwner(window);
        // A box without an owner is centred on the work area rather than
        // around the screen's corner.
        ui::Rect owner = ownerWindow ? sys->WindowRect(ownerWindow) : sys->WorkArea();
        Placement at = CentredPlacement(box, owner, state.left, state.top);
        // The flags make the zero size and the zero order argument ignored, so only the position
        // changes.
        sys->SetWindowPos(window, 0, at.left, at.top, 0, 0, ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
        if (state.icon != 0) {
            for (Hwnd child : sys->Children(window)) {
                if (EqualsNoCase(sys->ClassName(child), "Static")) {
                    sys->SendMessage(child, STM_SETICON, static_cast<ui::WParam>(state.icon), 0);
                    break;
                }
            }
        }
    } catch (...) {
        g_hook.reset();
    }
    return chained;
}

std::int32_t MsgBoxEx(const std::string& prompt, std::int32_t style, const std::string& title, std::int32_t x,
                      std::int32_t y, std::intptr_t icon) {
    try {
        // Pending events are handled before the hook is set, so a dialog activated by one of them
        // cannot use up this box's request.
        if (auto* sys = ui::CurrentSystem()) sys->DoEvents();
        g_hook = HookState{x, y, icon};
        std::string caption = title;
        if (caption == "DEFAULT_TO_APP_TITLE") {
            caption = modMain::Program().DisplayName.empty() ? std::string("VYX") : modMain::Program().DisplayName;
        }
        std::uint32_t flags = static_cast<std::uint32_t>(style);
        // Gives the box an icon control, whose picture the activation hook then replaces with the
        // caller's.
        if (icon != 0) flags |= kInformationIcon;
        PlatformMessageBox& platform = Platform();
        std::int32_t result = platform ? platform(prompt, flags, caption) : FallbackBox(prompt, flags, caption);
        g_hook.reset();  // a box that never activated leaves no hook behind
        return result;
    } catch (...) {
        g_hook.reset();
        // 0 is none of the button numbers, so a caller can tell a failure from an answer.
        return 0;
    }
}

}  // namespace modMsgBoxEx
