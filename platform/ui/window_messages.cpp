// Sending and posting, the procedure chain with its hooks, the default
// procedure, registered messages and destruction.
#include <algorithm>
#include <cstring>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

// Carries messages to windows and takes windows apart. SendMessage holds the window and goes
// through Call into CallChain, which runs the outermost live hook; each hook continues through its
// NextProc, down to the window's procedure or DefWindowProc. PostMessage only queues. Depth
// counters put off sweeping removed hooks and running deferred functions until nothing is using
// them. DestroyWindow sends its messages along the same path before DestroyTree drops the handles.
LResult NextProc::operator()(Hwnd h, MessageId m, WParam w, LParam l) const {
    return sys_->impl_->CallChain(static_cast<Window*>(window_), below_, h, m, w, l);
}

WindowHook MakeBeforeAfterHook(BeforeAfterHandler handler, MessageFilter before, MessageFilter after) {
    // Shared, so copies of the hook all call the same handler object and its state.
    auto shared = std::make_shared<BeforeAfterHandler>(std::move(handler));
    return [shared, before = std::move(before), after = std::move(after)](
               Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) -> LResult {
        LResult lReturn = 0;
        if (before && before(m)) {
            bool handled = false;
            // The handler gets copies: what it writes to the message or its parameters does not
            // reach the chain, which runs with the originals.
            MessageId msg = m;
            WParam wp = w;
            LParam lp = l;
            (*shared)(true, handled, lReturn, h, msg, wp, lp);
            if (handled) return lReturn;
        }
        lReturn = next(h, m, w, l);
        // `lReturn` now holds the chain's result and the handler may replace it; `handled` is not
        // looked at afterwards.
        if (after && after(m)) {
            bool handled = false;
            MessageId msg = m;
            WParam wp = w;
            LParam lp = l;
            (*shared)(false, handled, lReturn, h, msg, wp, lp);
        }
        return lReturn;
    };
}

// Runs just one live hook and leaves the rest to it. With three hooks and `below` 3, hooks[2] runs
// and its `next` starts at 2; if it never calls `next`, nothing beneath sees the message. A hook
// added meanwhile lands above these indexes and waits for the next message.
LResult WindowSystem::Impl::CallChain(Window* w, std::size_t below, Hwnd h, MessageId m, WParam wp, LParam lp) {
    for (std::size_t i = std::min(below, w->hooks.size()); i > 0; --i) {
        // This copy keeps the running closure alive even if its hook is removed or the list is
        // reallocated by AddHook.
        std::shared_ptr<HookEntry> entry = w->hooks[i - 1];
        if (!entry->alive) continue;
        NextProc next(self, w, i - 1);
        return entry->fn(h, m, wp, lp, next);
    }
    if (w->proc) {
        WindowProc proc = w->proc;  // the procedure may replace itself
        return proc(h, m, wp, lp);
    }
    return self->DefWindowProc(h, m, wp, lp);
}

LResult WindowSystem::Impl::Call(const std::shared_ptr<Window>& w, MessageId m, WParam wp, LParam lp) {
    ++callDepth;
    // While this is above zero no entry is erased, so the indexes held by NextProc objects stay
    // right. The outermost call to finish sweeps out the dead ones.
    ++w->dispatchDepth;
    LResult r = 0;
    try {
        r = CallChain(w.get(), w->hooks.size(), w->handle, m, wp, lp);
    } catch (...) {
        // A failing handler must not take the dispatcher down with it.
        r = 0;
    }
    if (--w->dispatchDepth == 0)
        std::erase_if(w->hooks, [](const std::shared_ptr<HookEntry>& e) { return !e->alive; });
    --callDepth;
    FlushDeferredIfIdle();
    return r;
}

void WindowSystem::Impl::FlushDeferredIfIdle() {
    while (callDepth == 0 && pumpDepth == 0 && !deferred.empty()) {
        // Moved out first, since a function may call DeleteLater and so flush again while this
        // loop is still running.
        auto list = std::move(deferred);
        deferred.clear();
        for (auto& fn : list) {
            try {
                fn();
            } catch (...) {
            }
        }
    }
}

void WindowSystem::DeleteLater(std::function<void()> fn) {
    if (!fn) return;
    impl_->deferred.push_back(std::move(fn));
    // With no call or pump in progress the function runs before this returns, so a caller must not
    // count on a delay.
    impl_->FlushDeferredIfIdle();
}

LResult WindowSystem::SendMessage(Hwnd h, MessageId m, WParam w, LParam l) {
    auto win = impl_->Hold(h);
    if (!win) return 0;
    return impl_->Call(win, m, w, l);
}

bool WindowSystem::PostMessage(Hwnd h, MessageId m, WParam w, LParam l) {
    // Handle 0 is accepted and queued without a window.
    if (h != 0 && !IsWindow(h)) return false;
    impl_->posted.push_back({h, m, w, l});
    return true;
}

void WindowSystem::PostQuitMessage(int exitCode) {
    impl_->quit = true;
    impl_->exitCode = exitCode;
}
bool WindowSystem::QuitPosted() const { return impl_->quit; }
bool WindowSystem::MessagesPosted() const { return impl_->quit || !impl_->posted.empty(); }

MessageId WindowSystem::RegisterWindowMessage(std::string_view name) {
    if (name.empty()) return 0;
    // Names are compared in lower case, so "Ping" and "ping" get the same id.
    std::string key = LowerAscii(name);
    auto it = impl_->registered.find(key);
    if (it != impl_->registered.end()) return it->second;
    MessageId id = impl_->nextRegistered++;
    impl_->registered.emplace(std::move(key), id);
    return id;
}

bool WindowSystem::SetWindowProc(Hwnd h, WindowProc proc) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    // CallChain runs a copy of the procedure, so a window may replace its own while inside it. An
    // empty one sends messages to DefWindowProc.
    w->proc = std::move(proc);
    return true;
}

HookId WindowSystem::AddHook(Hwnd h, WindowHook hook) {
    Window* w = impl_->Get(h);
    if (!w || !hook) return 0;
    auto e = std::make_shared<HookEntry>();
    // Ids count up across all windows from 1, which leaves 0 free to mean failure.
    e->id = impl_->nextHook++;
    e->fn = std::move(hook);
    w->hooks.push_back(e);
    return e->id;
}

bool WindowSystem::RemoveHook(Hwnd h, HookId id) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    for (std::size_t i = 0; i < w->hooks.size(); ++i) {
        auto& e = w->hooks[i];
        if (e->id != id || !e->alive) continue;
        // Enough by itself to stop further calls: CallChain skips dead entries, and the call that
        // brings the depth back to zero erases them.
        e->alive = false;
        // Drop the closure now unless the chain is running through it.
        if (w->dispatchDepth == 0) w->hooks.erase(w->hooks.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

LResult WindowSystem::CallBelowHook(Hwnd h, HookId id, MessageId m, WParam wp, LParam lp) {
    auto win = impl_->Hold(h);
    if (!win) return 0;
    for (std::size_t i = 0; i < win->hooks.size(); ++i) {
        if (win->hooks[i]->id != id || !win->hooks[i]->alive) continue;
        ++win->dispatchDepth;
        LResult r = 0;
        try {
            // Passing `i` starts just beneath the named hook, with hooks 0 to i - 1 still to run.
            r = impl_->CallChain(win.get(), i, h, m, wp, lp);
        } catch (...) {
            r = 0;
        }
        if (--win->dispatchDepth == 0)
            std::erase_if(win->hooks, [](const std::shared_ptr<HookEntry>& e) { return !e->alive; });
        return r;
    }
    return 0;
}

std::size_t WindowSystem::HookCount(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return 0;
    return static_cast<std::size_t>(
        std::count_if(w->hooks.begin(), w->hooks.end(), [](auto& e) { return e->alive; }));
}

LResult WindowSystem::DefWindowProc(Hwnd h, MessageId m, WParam wp, LParam lp) {
    Window* w = impl_->Get(h);
    if (!w) return 0;
    switch (m) {
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_SETTEXT:
        w->text = lp ? reinterpret_cast<const char*>(lp) : "";
        if (!w->parent) impl_->MarkAttributes(h);
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LResult>(w->text.size());
    case WM_GETTEXT: {
        // A size of 0 has to stop here, as `wp - 1` would wrap to a huge count.
        if (wp == 0 || lp == 0) return 0;
        // `wp` counts the terminator: for "Hello" and a size of 4, "Hel" and a zero are written
        // and 3 is returned.
        std::size_t n = std::min<std::size_t>(w->text.size(), wp - 1);
        std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
        reinterpret_cast<char*>(lp)[n] = '\0';
        return static_cast<LResult>(n);
    }
    case WM_PAINT:
        BeginPaint(h);
        EndPaint(h);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SYSCOMMAND:
        // The low four bits carry a detail such as the hit code: 0xF012 is SC_MOVE with HTCAPTION.
        // The mask drops them for the choice, while SizeMoveLoop gets the whole value.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(h, WM_CLOSE);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(h, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(h, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(h, SW_RESTORE);
            return 0;
        case SC_MOVE:
        case SC_SIZE:
            impl_->SizeMoveLoop(h, wp);
            return 0;
        default:
            return 0;
        }
    case WM_NCLBUTTONDOWN:
        if (wp == static_cast<WParam>(HTCAPTION)) {
            // Sent as a message, not called directly, so hooks and the window's procedure can step
            // in before the loop starts.
            SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lp);
        } else if (wp == static_cast<WParam>(HTBOTTOMRIGHT)) {
            SendMessage(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lp);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WindowPos*>(lp);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOSIZE)) {
            WParam kind = w->state == WindowState::Minimized   ? SIZE_MINIMIZED
                          : w->state == WindowState::Maximized ? SIZE_MAXIMIZED
                                                               : SIZE_RESTORED;
            SendMessage(h, WM_SIZE, kind, MakeLParam(pos->cx, pos->cy));
        }
        // The WM_SIZE handler may have destroyed the window, hence the second check.
        if (!(pos->flags & SWP_NOMOVE) && IsWindow(h)) SendMessage(h, WM_MOVE, 0, MakeLParam(pos->x, pos->y));
        return 0;
    }
    case WM_ACTIVATE:
        if (LoWord(wp) != WA_INACTIVE && w->state != WindowState::Minimized) {
            Hwnd f = impl_->focus;
            // Focus already on this window or inside it stays where it is.
            if (f != h && !IsChild(h, f)) SetFocus(h);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            // Ancestors are asked first, and a nonzero answer from one overrides the default for
            // this window.
            LResult r = SendMessage(w->parent, WM_MOUSEACTIVATE, wp, lp);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
        if (w->parent) return SendMessage(w->parent, m, wp, lp);
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

// WM_DESTROY goes parent first, WM_NCDESTROY children first: for P with child C the order is P, C,
// then C, P. Both walk a copy of the child list, since handlers may change it.
void WindowSystem::Impl::SendDestroy(Hwnd h) {
    auto w = Hold(h);
    if (!w) return;
    self->SendMessage(h, WM_DESTROY);
    std::vector<Hwnd> kids = w->children;
    for (Hwnd c : kids) SendDestroy(c);
}

void WindowSystem::Impl::SendNcDestroy(Hwnd h) {
    auto w = Hold(h);
    if (!w) return;
    std::vector<Hwnd> kids = w->children;
    for (Hwnd c : kids) SendNcDestroy(c);
    self->SendMessage(h, WM_NCDESTROY);
}

void WindowSystem::Impl::DestroyTree(Hwnd h) {
    auto w = Hold(h);
    if (!w) return;
    std::vector<Hwnd> kids = w->children;
    for (Hwnd c : kids) DestroyTree(c);
    // The parent may already be gone, and then there is no sibling list to leave.
    if (w->parent == 0 || Get(w->parent)) {
        auto& sib = Siblings(*w);
        sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
    }
    std::erase_if(timers, [h](const TimerEntry& t) { return t.hwnd == h; });
    leaveTracked.erase(h);
    if (capture == h) capture = 0;
    if (focus == h) focus = 0;
    if (active == h) active = 0;
    // Keeps a later press from pairing with one made on this window.
    if (lastDownWindow == h) lastDownValid = false;
    windows.erase(h);
    dirtyWindows.erase(h);
    parkedDirty.erase(h);
    host.WindowDestroyed(h);
}

bool WindowSystem::DestroyWindow(Hwnd h) {
    Impl& I = *impl_;
    auto w = I.Hold(h);
    // Handlers run during destruction may call this again for the same window; the flag turns that
    // away.
    if (!w || w->destroying) return false;
    w->destroying = true;
    // Owned windows go first.
    std::vector<Hwnd> owned;
    // Collected first, because destroying an owned window changes `topLevels`.
    for (Hwnd t : I.topLevels)
        if (const Window* tw = I.Get(t); tw && tw->owner == h) owned.push_back(t);
    for (Hwnd o : owned) DestroyWindow(o);
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (wasVisible && w->parent) I.MarkRect(*w);
    w->style &= ~WS_VISIBLE;
    if (I.capture == h || IsChild(h, I.capture)) ReleaseCapture();
    if (I.focus == h || IsChild(h, I.focus)) {
        Hwnd old = I.focus;
        // Cleared before the message, so the handler no longer finds the focus on the old window.
        I.focus = 0;
        SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    if (w->parent == 0 && I.active == h) I.ActivateAnotherThan(h);
    if (wasVisible && w->parent == 0) I.host.WindowHidden(h);
    // Both message rounds finish before any handle of the tree is dropped, so handlers can still
    // query their window.
    I.SendDestroy(h);
    I.SendNcDestroy(h);
    I.DestroyTree(h);
    I.FlushDeferredIfIdle();
    return true;
}

}  // namespace vyx::platform::ui
