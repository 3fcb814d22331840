// Window procedures and subclass chains. A hook sees a message before the
// procedure it was put in front of and decides whether and how to pass it on
// (`next`). The hook installed last runs outermost. A hook removed while a
// message is going through the chain is skipped from then on; the rest of
// the chain still runs.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace vyx::platform::ui {

class WindowSystem;

using WindowProc = std::function<LResult(Hwnd, MessageId, WParam, LParam)>;
using HookId = std::uint64_t;

// The rest of the chain below a hook, ending in the window's own procedure.
class NextProc {
public:
    LResult operator()(Hwnd h, MessageId m, WParam w, LParam l) const;

private:
    friend class WindowSystem;
    NextProc(WindowSystem* sys, void* window, std::size_t below) : sys_(sys), window_(window), below_(below) {}
    WindowSystem* sys_;
    void* window_;
    std::size_t below_;  // hooks with an index below this one are still to run
};

using WindowHook = std::function<LResult(Hwnd, MessageId, WParam, LParam, const NextProc& next)>;

// A handler in the before/after form: called before the rest of the chain
// (bBefore true; setting bHandled returns lReturn at once) and/or after it
// (bBefore false; lReturn holds the chain's result and may be changed).
using BeforeAfterHandler = std::function<void(bool bBefore, bool& bHandled, LResult& lReturn, Hwnd hWnd,
                                              MessageId& uMsg, WParam& wParam, LParam& lParam)>;
// Which messages go to the handler, before and after.
using MessageFilter = std::function<bool(MessageId)>;

// Builds a hook that calls `handler` for the messages its filters accept.
WindowHook MakeBeforeAfterHook(BeforeAfterHandler handler, MessageFilter before, MessageFilter after);

}  // namespace vyx::platform::ui
