// The modal message box, drawn by the layer: a "#32770" window owned by the
// caller's window with an icon by severity (a "Static" child that takes
// STM_SETICON), the text, and the buttons of the style. Before the box runs
// its modal loop it is activated, and every dialog-activation hook sees it
// then: that is where a caller moves it (centring over the owner) or
// replaces its icon. A desktop may answer from a script; the box is still
// created, placed and activated first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace vyx::platform::ui {

// Styles.
constexpr std::uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                        MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
constexpr std::uint32_t MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                        MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
constexpr std::uint32_t MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
// Results.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// The class of the box and of its icon child, and the message that replaces
// the icon: wParam is a `const draw::Picture*` that outlives the box
// (0 goes back to the standard icon).
inline constexpr char kDialogClass[] = "#32770";
inline constexpr char kStaticClass[] = "Static";
constexpr std::uint32_t STM_SETICON = 0x0170;

// Called with each message box as it is activated; returns whether the hook
// stays installed for later activations.
using DialogActivationHook = std::function<bool(Hwnd box)>;
std::uint64_t AddDialogActivationHook(DialogActivationHook hook);
void RemoveDialogActivationHook(std::uint64_t id);

// Shows the box and returns the pressed button (IDOK …). Esc and the close
// box answer Cancel where there is one, OK in an OK box.
int MessageBox(Hwnd owner, const std::string& text, const std::string& title, std::uint32_t style);

// The box's buttons for a style, in order, and which is the default.
std::vector<int> MessageBoxButtons(std::uint32_t style);
int MessageBoxDefaultButton(std::uint32_t style);
// The answer of Esc or the close box; 0 when the box has neither.
int MessageBoxEscapeAnswer(std::uint32_t style);

}  // namespace vyx::platform::ui
