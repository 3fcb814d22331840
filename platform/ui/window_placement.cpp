// Position, size, z-order, show state, placement, activation and the
// move and size loop.
#include <algorithm>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {
// Decides where windows sit, how large they are, which lies above which and which one is active.
// Sizes requested through SetWindowPos are clamped to the track limits for top-level windows, then
// go to ApplyRect, which stores the rectangle, resizes the surface and tells the window; state
// changes in ShowWindow call ApplyRect directly, without the clamp. Sibling lists run from bottom
// to top, so their end is the front. Messages sent on the way may destroy the window or call back
// in, which is why fields are set before a send and IsWindow is asked again after it.
constexpr Point kMinimizedPos{-32000, -32000};
constexpr Size kMinimizedSize{160, 28};
}  // namespace

MinMaxInfo WindowSystem::Impl::QueryMinMax(Hwnd h) {
    Rect wa = host.WorkArea();
    MinMaxInfo mmi;
    mmi.maxSize = {wa.Width(), wa.Height()};
    mmi.maxPosition = {wa.left, wa.top};
    mmi.minTrackSize = {0, 0};
    mmi.maxTrackSize = {32767, 32767};
    // The handler edits the defaults in place through this pointer. It may also destroy the
    // window, so callers check IsWindow before going on.
    self->SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&mmi));
    return mmi;
}

DesktopFrame FrameFor(const MinMaxInfo& limits, std::uint32_t style, Size size) {
    // WS_CAPTION is made of two bits, so the whole mask is compared; a non-zero test would also
    // accept a window with just WS_BORDER.
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    Point lo{std::max(0, limits.minTrackSize.x), std::max(0, limits.minTrackSize.y)};
    // The upper limit is never below the lower one: a minimum width of 300 with a maximum of 200
    // gives 300 for both, a fixed width.
    Point hi{std::max(lo.x, limits.maxTrackSize.x), std::max(lo.y, limits.maxTrackSize.y)};
    // A caption without a sizing border pins both limits to the current size, so the frame is
    // neither resizable nor maximizable.
    if (captioned && !(style & WS_THICKFRAME)) lo = hi = Point{size.cx, size.cy};
    DesktopFrame f;
    f.minSize = {lo.x, lo.y};
    f.maxSize = {hi.x, hi.y};
    f.resizable = !(lo == hi);
    f.maximizable = f.resizable && (!captioned || (style & WS_MAXIMIZEBOX) != 0);
    f.minimizable = !captioned || (style & WS_MINIMIZEBOX) != 0;
    f.closable = !captioned || (style & WS_SYSMENU) != 0;
    return f;
}

void WindowSystem::Impl::TellFrames() {
    if (!framesDue) return;
    // Cleared before the loop, so a request raised by a handler during it survives for the next
    // call.
    framesDue = false;
    const std::vector<Hwnd> tops = topLevels;  // asking may create or end windows
    for (Hwnd t : tops) {
        auto w = Hold(t);
        // A hidden window keeps its frameDue mark, and ShowWindow marks the frame again when it
        // appears.
        if (!w || !w->frameDue || !(w->style & WS_VISIBLE)) continue;
        w->frameDue = false;
        const MinMaxInfo limits = QueryMinMax(t);
        if (!self->IsWindow(t)) continue;
        const DesktopFrame f = FrameFor(limits, w->style, {w->rect.Width(), w->rect.Height()});
        if (w->toldFrame && *w->toldFrame == f) continue;
        w->toldFrame = f;
        host.FrameChanged(t, f);
    }
}

void WindowSystem::Impl::ApplyRect(Window& w, const Rect& r, std::uint32_t swpFlags) {
    bool moved = r.left != w.rect.left || r.top != w.rect.top;
    bool sized = r.Width() != w.rect.Width() || r.Height() != w.rect.Height();
    if (!moved && !sized) return;
    Hwnd h = w.handle;
    auto hold = Hold(h);
    const Rect old = w.rect;
    w.rect = r;
    if (sized) {
        w.surface.Resize(r.Width(), r.Height(), w.background);
        SetDirty(w, true);
    }
    // normalRect follows the window only in the Normal state, so the way back from minimised or
    // maximised is not lost. This relies on ShowWindow setting the state before it calls here.
    if (w.state == WindowState::Normal) w.normalRect = r;
    if (w.parent) {
        // Two places in the parent change: the one uncovered and the one now covered.
        MarkChanged(w.parent, &old);
        MarkChanged(w.parent, &r);
    } else {
        MarkAttributes(h);  // a new size sends the whole window
        if (sized) MarkFrame(w);
    }
    WindowPos pos{h, 0, r.left, r.top, r.Width(), r.Height(), swpFlags};
    if (!moved) pos.flags |= SWP_NOMOVE;
    if (!sized) pos.flags |= SWP_NOSIZE;
    self->SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LParam>(&pos));
}

bool WindowSystem::MoveWindow(Hwnd h, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(h, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool WindowSystem::SetWindowPos(Hwnd h, Hwnd insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    Impl& I = *impl_;
    auto w = I.Hold(h);
    if (!w) return false;
    if (!(flags & SWP_NOZORDER)) {
        auto& sib = I.Siblings(*w);
        // Taken out before the new place is looked up, because erasing invalidates iterators into
        // the list. No message may be sent between here and the insert, or handlers would find the
        // window missing from its siblings.
        sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
        auto isTopmost = [&](Hwnd t) {
            const Window* tw = I.Get(t);
            return tw && (tw->exStyle & WS_EX_TOPMOST);
        };
        // The topmost bit changes first, as the choice of place below reads it.
        if (w->parent == 0 && insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        if (w->parent == 0 && insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        // The end is the very top, kept for children, topmost windows and an insertAfter that is
        // not a sibling. With A, B and topmost T listed bottom to top, HWND_TOP for A leaves B, T
        // and inserts before T, giving B, A, T.
        auto pos = sib.end();
        if (insertAfter == HWND_BOTTOM) {
            pos = sib.begin();
        } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            // Top of its band: non-topmost windows stay below the topmost ones.
            if (w->parent == 0 && !(w->exStyle & WS_EX_TOPMOST))
                pos = std::find_if(sib.begin(), sib.end(), isTopmost);
        } else {
            auto it = std::find(sib.begin(), sib.end(), insertAfter);
            pos = (it == sib.end()) ? sib.end() : it;  // just below insertAfter
        }
        sib.insert(pos, h);
        if (w->parent) I.MarkRect(*w);
        else I.MarkAttributes(h);
    }
    // The frame's sizes and commands are worked out again (the Windows way to
    // say that a style or the size limits changed).
    if (flags & SWP_FRAMECHANGED && w->parent == 0) I.MarkFrame(*w);
    Rect r = w->rect;
    if (!(flags & SWP_NOMOVE)) r = Rect::FromSize(x, y, r.Width(), r.Height());
    if (!(flags & SWP_NOSIZE)) {
        int nw = std::max(0, cx), nh = std::max(0, cy);
        // Only a top-level window whose size really changes is asked for its limits; a child takes
        // any size from 0 up.
        if (w->parent == 0 && (nw != r.Width() || nh != r.Height())) {
            MinMaxInfo mmi = I.QueryMinMax(h);
            if (!IsWindow(h)) return false;
            // std::clamp needs a lower bound not above the upper one, hence the inner max. With a
            // minimum of 200, a requested width of 120 becomes 200.
            nw = std::clamp(nw, mmi.minTrackSize.x, std::max(mmi.minTrackSize.x, mmi.maxTrackSize.x));
            nh = std::clamp(nh, mmi.minTrackSize.y, std::max(mmi.minTrackSize.y, mmi.maxTrackSize.y));
        }
        r = Rect::FromSize(r.left, r.top, nw, nh);
    }
    I.ApplyRect(*w, r, flags);
    // A handler destroyed the window after the move was done, which still counts as success, but
    // nothing is left to show or hide.
    if (!IsWindow(h)) return true;
    if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
    return true;
}

bool WindowSystem::BringWindowToTop(Hwnd h) {
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void WindowSystem::Impl::Activate(Hwnd top, std::uint32_t how) {
    if (top == active) return;
    Hwnd old = active;
    // Set before the messages go out, so handlers see the new active window and a nested call for
    // the same one returns at once.
    active = top;
    if (Window* ow = Get(old)) {
        // Read before the sends, since a handler may destroy the old window; ow is not used after
        // them.
        WParam minimized = ow->state == WindowState::Minimized ? 1 : 0;
        self->SendMessage(old, WM_NCACTIVATE, 0, 0);
        self->SendMessage(old, WM_ACTIVATE, MakeWParam(WA_INACTIVE, static_cast<int>(minimized)), top);
    }
    if (active != top) return;  // a handler activated something else meanwhile
    if (Window* nw = Get(top)) {
        WParam minimized = nw->state == WindowState::Minimized ? 1 : 0;
        self->SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        self->SendMessage(top, WM_NCACTIVATE, 1, 0);
        self->SendMessage(top, WM_ACTIVATE, MakeWParam(static_cast<int>(how), static_cast<int>(minimized)), old);
    } else if (focus && !Get(focus)) {
        // Nothing live is being activated, so a focus left on a dead handle is dropped.
        focus = 0;
    }
}

void WindowSystem::Impl::ActivateAnotherThan(Hwnd h) {
    const Window* w = Get(h);
    Hwnd next = 0;
    // A visible owner comes first, so an owned dialog hands back to its owner. Otherwise the list
    // is walked from the front to the first visible window that is neither minimised nor a tool
    // window.
    if (w && w->owner && self->IsVisible(w->owner)) next = w->owner;
    for (auto it = topLevels.rbegin(); !next && it != topLevels.rend(); ++it) {
        const Window* t = Get(*it);
        if (*it != h && t && (t->style & WS_VISIBLE) && t->state != WindowState::Minimized &&
            !(t->exStyle & WS_EX_TOOLWINDOW))
            next = *it;
    }
    if (focus && (focus == h || self->IsChild(h, focus))) {
        Hwnd old = focus;
        focus = 0;
        self->SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    if (next) {
        Activate(next, WA_ACTIVE);
    } else if (active == h) {
        active = 0;
        // Looked up again because the WM_KILLFOCUS handler may have destroyed the window.
        if (Get(h)) {
            self->SendMessage(h, WM_NCACTIVATE, 0, 0);
            self->SendMessage(h, WM_ACTIVATE, MakeWParam(WA_INACTIVE, 0), 0);
        }
    }
}

Hwnd WindowSystem::SetActiveWindow(Hwnd h) {
    Hwnd old = impl_->active;
    // Activation belongs to top-level windows, so a child stands for its root. A result of 0 means
    // that no window was active before or that h has no root.
    Hwnd top = RootWindow(h);
    if (!top) return 0;
    impl_->Activate(top, WA_ACTIVE);
    return old;
}
Hwnd WindowSystem::GetActiveWindow() const { return impl_->active; }

bool WindowSystem::ShowWindow(Hwnd h, int cmd) {
    Impl& I = *impl_;
    auto w = I.Hold(h);
    if (!w) return false;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool top = w->parent == 0;
    auto setVisible = [&](bool v) {
        if (v == ((w->style & WS_VISIBLE) != 0)) return;
        if (v) {
            w->style |= WS_VISIBLE;
            if (top) I.MarkFrame(*w);
            // PaintPending parks dirty windows it finds invisible; showing this one may make it
            // and its descendants paintable again.
            I.UnparkDirty();
        } else {
            w->style &= ~WS_VISIBLE;
        }
        I.MarkRect(*w);
        I.SetDirty(*w, true);
        SendMessage(h, WM_SHOWWINDOW, v ? 1 : 0, 0);
        if (!v && top) I.host.WindowHidden(h);
    };
    auto toState = [&](WindowState s) {
        if (!top || w->state == s) return;
        WindowState old = w->state;
        if (old == WindowState::Normal) w->normalRect = w->rect;
        // Lets SW_RESTORE return to Maximized where SW_SHOWNORMAL goes to Normal. If an 800 by 600
        // window is maximised and then minimised, normalRect still holds the 800 by 600 rectangle,
        // because the line above saves it just on leaving Normal.
        if (s == WindowState::Minimized) w->restoreToMaximized = old == WindowState::Maximized;
        w->state = s;
        MinMaxInfo mmi = I.QueryMinMax(h);
        if (!IsWindow(h)) return;
        Rect r;
        if (s == WindowState::Minimized) {
            r = Rect::FromSize(kMinimizedPos.x, kMinimizedPos.y, kMinimizedSize.cx, kMinimizedSize.cy);
            w->minPos = kMinimizedPos;
        } else if (s == WindowState::Maximized) {
            r = Rect::FromSize(mmi.maxPosition.x, mmi.maxPosition.y, mmi.maxSize.x, mmi.maxSize.y);
            w->maxPos = mmi.maxPosition;
        } else {
            r = w->normalRect;
        }
        // A handler of WM_WINDOWPOSCHANGED may overwrite normalRect, so it is put back after the
        // call if the window still exists.
        Rect keepNormal = w->normalRect;
        I.ApplyRect(*w, r, SWP_NOZORDER);
        if (Window* still = I.Get(h)) still->normalRect = (s == WindowState::Normal) ? r : keepNormal;
    };
    switch (cmd) {
    case SW_HIDE:
        // Activation or focus moves away while the window is still visible. Handlers of those
        // messages may destroy it, hence the check before hiding.
        if (top && I.active == h) I.ActivateAnotherThan(h);
        else if (I.focus == h || IsChild(h, I.focus)) SetFocus(0);
        if (IsWindow(h)) setVisible(false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->state == WindowState::Minimized && cmd == SW_RESTORE && w->restoreToMaximized)
            toState(WindowState::Maximized);
        else
            toState(WindowState::Normal);
        setVisible(true);
        if (top && IsWindow(h)) I.Activate(h, WA_ACTIVE);
        break;
    case SW_SHOW:
        setVisible(true);
        if (top && IsWindow(h)) I.Activate(h, WA_ACTIVE);
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        setVisible(true);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Shown first, as Windows does, so that a handler of the size
        // message may hide the minimised window and it stays hidden.
        setVisible(true);
        if (IsWindow(h)) toState(WindowState::Minimized);
        // Of the three minimising commands only SW_MINIMIZE passes activation on.
        if (top && I.active == h && IsWindow(h) && cmd == SW_MINIMIZE) I.ActivateAnotherThan(h);
        break;
    case SW_MAXIMIZE:
        // Sized before it is shown, so a hidden window appears at its maximised size at once.
        toState(WindowState::Maximized);
        if (IsWindow(h)) setVisible(true);
        if (top && IsWindow(h)) I.Activate(h, WA_ACTIVE);
        break;
    default:
        setVisible(true);
        break;
    }
    return wasVisible;
}

WindowState WindowSystem::State(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w ? w->state : WindowState::Normal;
}

std::optional<WindowPlacement> WindowSystem::GetPlacement(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return std::nullopt;
    WindowPlacement p;
    p.showCmd = w->state == WindowState::Minimized   ? SW_SHOWMINIMIZED
                : w->state == WindowState::Maximized ? SW_SHOWMAXIMIZED
                                                     : SW_SHOWNORMAL;
    p.minPosition = w->minPos;
    p.maxPosition = w->maxPos;
    // While minimised or maximised, rect holds the parked or full-size place, so the saved
    // rectangle is reported instead.
    p.normalPosition = w->state == WindowState::Normal ? w->rect : w->normalRect;
    return p;
}

bool WindowSystem::SetPlacement(Hwnd h, const WindowPlacement& p) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    // Remembered for GetPlacement; ShowWindow replaces them with the positions it uses when the
    // window is next minimised or maximised.
    w->minPos = p.minPosition;
    w->maxPos = p.maxPosition;
    if (w->state == WindowState::Normal) {
        MoveWindow(h, p.normalPosition.left, p.normalPosition.top, p.normalPosition.Width(),
                   p.normalPosition.Height());
    } else {
        w->normalRect = p.normalPosition;
    }
    if (!IsWindow(h)) return false;
    if (p.showCmd == SW_HIDE) {
        ShowWindow(h, SW_HIDE);
    } else if (p.showCmd == SW_SHOWMINIMIZED || p.showCmd == SW_MINIMIZE || p.showCmd == SW_SHOWMINNOACTIVE) {
        // SW_MINIMIZE is turned into SW_SHOWMINIMIZED, since the former would make ShowWindow
        // activate another window.
        ShowWindow(h, SW_SHOWMINIMIZED);
    } else if (p.showCmd == SW_SHOWMAXIMIZED) {
        ShowWindow(h, SW_MAXIMIZE);
    } else {
        ShowWindow(h, SW_SHOWNORMAL);
    }
    return true;
}

// The platform's modal loop behind a caption drag or a frame drag: the
// desktop's own drag where the host has one, else reads the pointer until
// the left button is released (or, on a host that cannot wait, until no
// input is left), reporting WM_MOVING / WM_SIZING on the way.
void WindowSystem::Impl::SizeMoveLoop(Hwnd h, WParam cmd) {
    Window* w = Get(h);
    if (!w || w->parent != 0) return;
    // The low four bits name the dragged edge: 0xF008 & 0xFFF0 is SC_SIZE (0xF000), and 0xF008 &
    // 0xF is 8, the bottom right corner.
    bool sizing = (cmd & 0xFFF0) == SC_SIZE;
    if (sizing && w->state != WindowState::Normal) return;
    auto hold = Hold(h);
    capture = 0;
    self->SendMessage(h, WM_ENTERSIZEMOVE);
    if (self->IsWindow(h) && host.BeginDesktopDrag(h, sizing)) {
        // Until the button is up, however long the hand rests on the way.
        constexpr std::uint32_t kCeilingMs = 10 * 60 * 1000;
        self->RunUntil([&] { return !self->IsWindow(h) || !host.DesktopDragRunning(h); }, kCeilingMs);
        keyDown[VK_LBUTTON] = false;
        return;
    }
    Point start = cursor;
    // Moves are measured from this start, not from the previous event, so changes made by
    // WM_MOVING or WM_SIZING handlers do not add up. With the drag begun at x 300 and a left edge
    // of 100, a pointer at 340 gives 140.
    Rect startRect = self->WindowRect(h);
    bool ended = false;
    while (!ended && self->IsWindow(h)) {
        std::optional<InputEvent> e = host.NextInput();
        if (!e) {
            // With the queue empty, the loop goes on only while the button is down and the host
            // can wait.
            if (!keyDown[VK_LBUTTON] || !host.WaitForInput(100)) break;
            continue;
        }
        switch (e->kind) {
        case InputEvent::Kind::MouseMove: {
            cursor = e->pt;
            int dx = e->pt.x - start.x, dy = e->pt.y - start.y;
            if (sizing) {
                Rect r{startRect.left, startRect.top, startRect.right + dx, startRect.bottom + dy};
                self->SendMessage(h, WM_SIZING, cmd & 0xF, reinterpret_cast<LParam>(&r));
                self->SetWindowPos(h, 0, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                Rect r = startRect.Offset(dx, dy);
                // The handler may edit r, and what it leaves there is what SetWindowPos applies.
                self->SendMessage(h, WM_MOVING, 0, reinterpret_cast<LParam>(&r));
                self->SetWindowPos(h, 0, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        }
        case InputEvent::Kind::ButtonUp:
            if (e->button == MouseButton::Left) {
                keyDown[VK_LBUTTON] = false;
                ended = true;
            }
            break;
        case InputEvent::Kind::KeyDown:
            keyDown[e->key & 0xFF] = true;
            break;
        case InputEvent::Kind::KeyUp:
            keyDown[e->key & 0xFF] = false;
            break;
        default:
            break;
        }
        // Posted messages are served between events; this loop itself runs no timers or paints.
        DrainPosted();
    }
    // The loop can also end with the button still recorded as down, when the host could not wait.
    keyDown[VK_LBUTTON] = false;
    if (self->IsWindow(h)) self->SendMessage(h, WM_EXITSIZEMOVE);
}

}  // namespace vyx::platform::ui
