// Every message box of the program goes through MsgBoxEx: the platform's
// modal box, moved over the centre of its owner (or to a given position) as
// it is activated, optionally with a caller's icon.
//
// The platform box is reached through a narrow seam: it shows the box and
// reports each window activation of the thread to ActivationHookProc while
// the hook is installed, as the thread's training hook would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/types.h"

namespace modMsgBoxEx {

using vyx::platform::ui::Hwnd;

inline constexpr int kHookActivate = 5;  // the activation notification
inline constexpr const char* kDialogClass = "#32770";
inline constexpr std::uint32_t kInformationIcon = 0x40;
inline constexpr std::uint32_t STM_SETICON = 0x170;

// Shows the modal box and returns the pressed button (1 OK … 7 No).
using PlatformMessageBox =
    std::function<std::int32_t(const std::string& prompt, std::uint32_t style, const std::string& title)>;
// Installs the platform's box; empty restores the fallback, which writes the
// box to standard error and answers OK.
void SetPlatformMessageBox(PlatformMessageBox box);

std::int32_t MsgBoxEx(const std::string& prompt, std::int32_t style, const std::string& title, std::int32_t x,
                      std::int32_t y, std::intptr_t icon);

// The hook procedure: acts on the first activation of a dialog-class window,
// then removes itself. Returns the chained result (0: no further hook).
std::intptr_t ActivationHookProc(int code, Hwnd window);
// Whether a box's hook waits for its activation.
bool HookInstalled();

struct Placement {
    int left = 0;
    int top = 0;
};
// Where the box goes: requested left/top, or centred over the owner on an
// axis given as -1. Halves round to the even neighbour.
Placement CentredPlacement(const vyx::platform::ui::Rect& box, const vyx::platform::ui::Rect& owner,
                           std::int32_t requestedLeft, std::int32_t requestedTop);

}  // namespace modMsgBoxEx
