// Message numbers, flags and codes of the window layer, with the values the
// platform uses, so Windows message numbers can be used as they stand.
#pragma once

#include <cstdint>

namespace vyx::platform::ui {

using MessageId = std::uint32_t;

constexpr MessageId WM_NULL = 0x0000;
constexpr MessageId WM_CREATE = 0x0001;
constexpr MessageId WM_DESTROY = 0x0002;
constexpr MessageId WM_MOVE = 0x0003;
constexpr MessageId WM_SIZE = 0x0005;
constexpr MessageId WM_ACTIVATE = 0x0006;
// Focus messages go to the window concerned; the message box buttons use this pair to repaint
// their focus marks.
constexpr MessageId WM_SETFOCUS = 0x0007;
constexpr MessageId WM_KILLFOCUS = 0x0008;
constexpr MessageId WM_ENABLE = 0x000A;
constexpr MessageId WM_SETTEXT = 0x000C;
constexpr MessageId WM_GETTEXT = 0x000D;
constexpr MessageId WM_GETTEXTLENGTH = 0x000E;
constexpr MessageId WM_PAINT = 0x000F;
// A request, not a notice: a window that handles it without destroying itself stays open, as the
// message box does.
constexpr MessageId WM_CLOSE = 0x0010;
// Ends a message loop and belongs to no window, so a window procedure does not see it.
constexpr MessageId WM_QUIT = 0x0012;
constexpr MessageId WM_ERASEBKGND = 0x0014;
constexpr MessageId WM_SYSCOLORCHANGE = 0x0015;
constexpr MessageId WM_SHOWWINDOW = 0x0018;
constexpr MessageId WM_SETTINGCHANGE = 0x001A;
constexpr MessageId WM_SETCURSOR = 0x0020;
constexpr MessageId WM_MOUSEACTIVATE = 0x0021;
constexpr MessageId WM_GETMINMAXINFO = 0x0024;
// Sent before the change, while the new position can still be altered; WM_WINDOWPOSCHANGED reports
// the outcome.
constexpr MessageId WM_WINDOWPOSCHANGING = 0x0046;
constexpr MessageId WM_WINDOWPOSCHANGED = 0x0047;
// Comes after WM_DESTROY as a window's last message, so per-window state can be released here.
constexpr MessageId WM_NCDESTROY = 0x0082;
constexpr MessageId WM_NCHITTEST = 0x0084;
constexpr MessageId WM_NCACTIVATE = 0x0086;
constexpr MessageId WM_NCLBUTTONDOWN = 0x00A1;
// Carries a virtual key, while WM_CHAR carries the typed character: the Y key is 0x59 here and 'y'
// is 0x79 there.
constexpr MessageId WM_KEYDOWN = 0x0100;
constexpr MessageId WM_KEYUP = 0x0101;
constexpr MessageId WM_CHAR = 0x0102;
// Replaces WM_KEYDOWN while Alt is held, so Alt combinations do not show up there.
constexpr MessageId WM_SYSKEYDOWN = 0x0104;
constexpr MessageId WM_SYSKEYUP = 0x0105;
constexpr MessageId WM_COMMAND = 0x0111;
constexpr MessageId WM_SYSCOMMAND = 0x0112;
constexpr MessageId WM_TIMER = 0x0113;
constexpr MessageId WM_MOUSEMOVE = 0x0200;
constexpr MessageId WM_LBUTTONDOWN = 0x0201;
constexpr MessageId WM_LBUTTONUP = 0x0202;
// Takes the place of the second press, so a double click reads down, up, double click, up. A
// handler that counts presses has to treat it as one.
constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
constexpr MessageId WM_RBUTTONDOWN = 0x0204;
constexpr MessageId WM_RBUTTONUP = 0x0205;
constexpr MessageId WM_RBUTTONDBLCLK = 0x0206;
constexpr MessageId WM_MBUTTONDOWN = 0x0207;
constexpr MessageId WM_MBUTTONUP = 0x0208;
constexpr MessageId WM_MBUTTONDBLCLK = 0x0209;
// The turn is the signed high word of wParam, in units of WHEEL_DELTA; the position is in screen
// coordinates, unlike that of the other mouse messages.
constexpr MessageId WM_MOUSEWHEEL = 0x020A;
constexpr MessageId WM_SIZING = 0x0214;
// Tells a window that it has lost the mouse capture, so a drag in progress should be given up.
constexpr MessageId WM_CAPTURECHANGED = 0x0215;
constexpr MessageId WM_MOVING = 0x0216;
constexpr MessageId WM_ENTERSIZEMOVE = 0x0231;
constexpr MessageId WM_EXITSIZEMOVE = 0x0232;
constexpr MessageId WM_DROPFILES = 0x0233;
// Arrives once for each tracking request made with TME_LEAVE; the next one needs a new request.
constexpr MessageId WM_MOUSELEAVE = 0x02A3;
// Numbers from here up to 0x7FFF are private to a window class and may mean different things in
// different classes.
constexpr MessageId WM_USER = 0x0400;
// Registered messages are handed out from here on.
constexpr MessageId kFirstRegisteredMessage = 0xC000;

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_MINIMIZE = 0x20000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_DISABLED = 0x08000000u;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000u;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000u;
constexpr std::uint32_t WS_MAXIMIZE = 0x01000000u;
// Two bits, border and dialog frame, so test it with (style & WS_CAPTION) == WS_CAPTION; a
// non-zero result alone can mean just a border.
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u;
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u;
// Extended styles.
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008u;
constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010u;
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020u;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000u;
// Needed before the LWA_ attributes can take effect.
constexpr std::uint32_t WS_EX_LAYERED = 0x00080000u;

// Class style: the class receives double-click messages.
constexpr std::uint32_t CS_DBLCLKS = 0x0008u;

// Index values of the style getters and setters.
constexpr int GWL_STYLE = -16;
// The indices are negative because values from 0 up address a window's own extra bytes.
constexpr int GWL_EXSTYLE = -20;

// Layered-window attribute flags.
constexpr std::uint32_t LWA_COLORKEY = 0x1u;
constexpr std::uint32_t LWA_ALPHA = 0x2u;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
// The same value as SW_SHOWMAXIMIZED, so the two cannot both be cases of one switch.
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
// Shows the window in its current size and state without activating it; SW_SHOWNOACTIVATE also
// restores its normal size.
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// WM_SIZE kinds.
constexpr std::uint32_t SIZE_RESTORED = 0;
constexpr std::uint32_t SIZE_MINIMIZED = 1;
constexpr std::uint32_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE low word; the high word carries the minimised flag.
constexpr std::uint32_t WA_INACTIVE = 0;
constexpr std::uint32_t WA_ACTIVE = 1;
constexpr std::uint32_t WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers.
constexpr std::intptr_t MA_ACTIVATE = 1;
// The window is not activated, but the click is still delivered to it.
constexpr std::intptr_t MA_NOACTIVATE = 3;

// System commands (WM_SYSCOMMAND wParam).
constexpr std::uint32_t SC_SIZE = 0xF000;
// The low four bits of wParam are used by the system, so mask with 0xFFF0 before comparing: 0xF012
// is still SC_MOVE.
constexpr std::uint32_t SC_MOVE = 0xF010;
constexpr std::uint32_t SC_MINIMIZE = 0xF020;
constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
constexpr std::uint32_t SC_CLOSE = 0xF060;
constexpr std::uint32_t SC_RESTORE = 0xF120;

// Hit-test codes.
constexpr int HTCLIENT = 1;
// Returned for a point in the client area, it lets the user drag the window from there.
constexpr int HTCAPTION = 2;
constexpr int HTBOTTOMRIGHT = 17;

// WM_SIZING edges.
constexpr std::uint32_t WMSZ_BOTTOMRIGHT = 8;

// Mouse key flags of the mouse messages' wParam.
constexpr std::uint32_t MK_LBUTTON = 0x0001;
// These are bits that combine: the left button with Shift held gives 0x0005.
constexpr std::uint32_t MK_RBUTTON = 0x0002;
constexpr std::uint32_t MK_SHIFT = 0x0004;
constexpr std::uint32_t MK_CONTROL = 0x0008;
constexpr std::uint32_t MK_MBUTTON = 0x0010;

// Drop-down box messages.
constexpr MessageId CB_SHOWDROPDOWN = 0x014F;
constexpr MessageId CB_GETDROPPEDSTATE = 0x0157;

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

// Virtual keys used by the layer.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key.
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
// Letter and digit keys need no constants: their codes are the ASCII capitals and digits, such as
// 0x41 for A.
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F4 = 0x73;

// SetWindowPos insert-after values and flags.
constexpr int HWND_TOP = 0;
constexpr int HWND_BOTTOM = 1;
// These stand where a window handle is expected, so the negative values must not be taken for real
// windows.
constexpr int HWND_TOPMOST = -1;
constexpr int HWND_NOTOPMOST = -2;
// Most of these flags switch something off: with none set, a call moves, resizes, reorders and
// activates. SWP_NOSIZE | SWP_NOMOVE, 0x0003, leaves the place and size alone.
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOREDRAW = 0x0008;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
constexpr std::uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;

// Cursor shapes (the platform's standard cursor ids).
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_HAND = 32649;

// Mouse-leave tracking request flag.
constexpr std::uint32_t TME_LEAVE = 0x00000002;

}  // namespace vyx::platform::ui
