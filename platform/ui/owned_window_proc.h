// The procedure of a window that an object (a form, a user control) owns and
// whose handle it keeps. The object's own procedure is reached only while its
// alive token holds true; the handle is recorded at WM_CREATE, so handlers
// run during creation already see it, and dropped at WM_NCDESTROY.
#pragma once

#include <memory>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// `handle` is the owner's member; it is touched only while the owner lives.
WindowProc OwnedWindowProc(std::weak_ptr<bool> alive, Hwnd& handle, WindowProc proc);

}  // namespace vyx::platform::ui
