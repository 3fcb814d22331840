// Input: pointer routing, capture, leave tracking, double clicks, wheel,
// keys, focus, hit testing and dropped files.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {

// Turns host input events into window messages and keeps the state they depend on: cursor, key
// table, capture, focus, leave tracking and the last button press. ProcessInput updates that state
// first, then picks a target, by InputTarget for the pointer or by focus and then active window
// for keys, and sends to it before returning. Handlers run inside those sends and may destroy
// windows or move the focus, so handles are looked up again wherever they are used after one. The
// query and setter methods work on the same Impl fields.
bool HitsWindow(const Window& w, Point local) {
    if (local.x < 0 || local.y < 0 || local.x >= w.rect.Width() || local.y >= w.rect.Height()) return false;
    return !w.region || w.region->Contains(local.x, local.y);
}

// The character an access key stands for: letters in lower case, digits of
// either row; 0 for every other key.
int AccessChar(int vk) {
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    // The second digit range folds onto the first: 0x61 gives 0x61 - 0x60 + '0', which is '1'.
    if (vk >= 0x60 && vk <= 0x69) return vk - 0x60 + '0';
    return 0;
}

int ButtonVk(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

MessageId DownMessage(MouseButton b) {
    return b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}

}  // namespace

Hwnd WindowSystem::ChildWindowFromPoint(Hwnd parent, Point client) const {
    const Window* w = impl_->Get(parent);
    if (!w) return 0;
    // Children are stored bottom first, so walking backwards finds the topmost one. Disabled
    // children are still hit here; InputTarget deals with them.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        const Window* c = impl_->Get(*it);
        if (!c || !(c->style & WS_VISIBLE) || (c->exStyle & WS_EX_TRANSPARENT)) continue;
        Point local{client.x - c->rect.left, client.y - c->rect.top};
        if (HitsWindow(*c, local)) return *it;
    }
    return 0;
}

Hwnd WindowSystem::WindowFromPoint(Point screen) const {
    const Impl& I = *impl_;
    for (auto it = I.topLevels.rbegin(); it != I.topLevels.rend(); ++it) {
        const Window* t = I.Get(*it);
        if (!t || !(t->style & WS_VISIBLE) || t->state == WindowState::Minimized) continue;
        if (t->exStyle & WS_EX_TRANSPARENT) continue;
        Point local{screen.x - t->rect.left, screen.y - t->rect.top};
        if (!HitsWindow(*t, local)) continue;
        Hwnd found = *it;
        // Goes down one level per turn, moving the point into the child's own coordinates each
        // time. With a top-level at (100, 50) and a child at (10, 20) in it, screen (115, 75)
        // becomes (15, 25) and then (5, 5).
        for (;;) {
            Hwnd c = ChildWindowFromPoint(found, local);
            if (!c) break;
            const Window* cw = I.Get(c);
            local = {local.x - cw->rect.left, local.y - cw->rect.top};
            found = c;
        }
        return found;
    }
    return 0;
}

// Where pointer input at `screen` goes: the capture, else the window under
// it; a disabled child passes it to its parent, and nothing inside a
// disabled window takes any (a form held off by its modal box included).
Hwnd WindowSystem::Impl::InputTarget(Point screen) const {
    // The capture wins outright, without the disabled checks below.
    if (capture) return capture;
    Hwnd h = self->WindowFromPoint(screen);
    Hwnd target = 0;
    while (h) {
        const Window* w = Get(h);
        if (!w) return 0;
        // The walk goes on to the root even after a target is found, because a disabled ancestor
        // must still cancel it. For an enabled button in a disabled panel on an enabled form, the
        // target is first the button, then 0, then the form.
        if (w->style & WS_DISABLED) target = 0;
        else if (!target) target = h;
        if (!w->parent) return target;
        h = w->parent;
    }
    return 0;
}

// Mouse buttons share the key table with the keyboard: ProcessInput stores them under their
// virtual key, so the flags describe the state after the event being handled.
WParam WindowSystem::Impl::MouseKeyFlags() const {
    WParam f = 0;
    if (keyDown[VK_LBUTTON]) f |= MK_LBUTTON;
    if (keyDown[VK_RBUTTON]) f |= MK_RBUTTON;
    if (keyDown[VK_MBUTTON]) f |= MK_MBUTTON;
    if (keyDown[VK_SHIFT]) f |= MK_SHIFT;
    if (keyDown[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

void WindowSystem::Impl::CheckLeave() {
    if (leaveTracked.empty()) return;
    Hwnd under = self->WindowFromPoint(cursor);
    // Collected first, since erasing from the set while looping over it would invalidate the
    // iterator.
    std::vector<Hwnd> left;
    for (Hwnd t : leaveTracked)
        if (t != under && t != capture) left.push_back(t);
    for (Hwnd t : left) {
        // Tracking is good for one leave: the window has to call TrackMouseLeave again to hear of
        // the next. The message is posted, so no handler runs in here.
        leaveTracked.erase(t);
        self->PostMessage(t, WM_MOUSELEAVE);
    }
}

bool WindowSystem::TrackMouseLeave(Hwnd h) {
    if (!IsWindow(h)) return false;
    // If the pointer is already elsewhere, the leave is posted at once; otherwise it would wait
    // for a crossing that has already happened.
    if (WindowFromPoint(impl_->cursor) != h && impl_->capture != h) {
        impl_->leaveTracked.erase(h);
        PostMessage(h, WM_MOUSELEAVE);
    } else {
        impl_->leaveTracked.insert(h);
    }
    return true;
}

Hwnd WindowSystem::SetCapture(Hwnd h) {
    Hwnd old = impl_->capture;
    if (!IsWindow(h)) return old;
    // Stored before the old holder is told, so a WM_CAPTURECHANGED handler that asks GetCapture
    // sees the new holder.
    impl_->capture = h;
    if (old && old != h) SendMessage(old, WM_CAPTURECHANGED, 0, h);
    return old;
}

bool WindowSystem::ReleaseCapture() {
    Hwnd old = impl_->capture;
    if (!old) return true;
    impl_->capture = 0;
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    // A capturing window is not counted as left while the pointer is outside it, so that leave
    // falls due now.
    impl_->CheckLeave();
    return true;
}
Hwnd WindowSystem::GetCapture() const { return impl_->capture; }

Hwnd WindowSystem::SetFocus(Hwnd h) {
    Impl& I = *impl_;
    Hwnd old = I.focus;
    if (h == old) return old;
    if (h != 0) {
        const Window* w = I.Get(h);
        if (!w || (w->style & WS_DISABLED)) return 0;
        Hwnd top = RootWindow(h);
        // Focus inside another top-level activates that one first. Handlers run by this may
        // destroy `h` or move the focus, even to `h` itself, so both are read again before going
        // on.
        if (top != I.active) {
            I.Activate(top, WA_ACTIVE);
            if (!IsWindow(h)) return 0;
            old = I.focus;
            if (h == old) return old;
        }
    }
    // Set before either message goes out. The WM_KILLFOCUS handler may move the focus again or
    // destroy `h`, and then the WM_SETFOCUS below is left out as out of date.
    I.focus = h;
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WParam>(h), 0);
    if (h && I.focus == h && IsWindow(h)) SendMessage(h, WM_SETFOCUS, static_cast<WParam>(old), 0);
    return old;
}
Hwnd WindowSystem::GetFocus() const { return impl_->focus; }

std::int16_t WindowSystem::GetKeyState(int vk) const {
    if (vk < 0 || vk > 255) return 0;
    std::uint16_t v = 0;
    // The high bit makes the returned 16-bit value negative while the key is down; the low bit is
    // the toggle state.
    if (impl_->keyDown[vk]) v |= 0x8000;
    if (impl_->keyToggled[vk]) v |= 1;
    return static_cast<std::int16_t>(v);
}

Point WindowSystem::CursorPos() const { return impl_->cursor; }
// Takes the same path as a real move, so leave checks and WM_MOUSEMOVE handlers run before this
// returns.
void WindowSystem::SetCursorPos(Point screen) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.pt = screen;
    impl_->ProcessInput(e);
}
void WindowSystem::SetCursor(int cursorId) {
    impl_->cursorShape = cursorId;
    impl_->ShowCursorShape();
}
void WindowSystem::Impl::ShowCursorShape() {
    if (hostCursor == cursorShape) return;
    hostCursor = cursorShape;
    host.CursorChanged(cursorShape);
}
int WindowSystem::Cursor() const { return impl_->cursorShape; }
std::uint32_t WindowSystem::DoubleClickTime() const { return impl_->doubleClickTime; }
void WindowSystem::SetDoubleClickTime(std::uint32_t ms) { impl_->doubleClickTime = ms; }

void WindowSystem::SetKeyPreview(Hwnd topLevel, KeyPreview handler) {
    if (Window* w = impl_->Get(topLevel)) w->keyPreview = std::move(handler);
}

void WindowSystem::SetMenuAccessKeys(Hwnd topLevel, MenuAccessKeys handler) {
    if (Window* w = impl_->Get(topLevel)) w->menuKeys = std::move(handler);
}

void WindowSystem::DragAcceptFiles(Hwnd h, bool accept) {
    Window* w = impl_->Get(h);
    if (!w) return;
    // ProcessInput looks at this flag, not at the style bit, so the two have to change together.
    w->acceptFiles = accept;
    if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
    else w->exStyle &= ~WS_EX_ACCEPTFILES;
}
std::uint32_t WindowSystem::DragQueryFileCount(WParam drop) const {
    auto it = impl_->drops.find(drop);
    return it == impl_->drops.end() ? 0 : static_cast<std::uint32_t>(it->second.files.size());
}
std::string WindowSystem::DragQueryFile(WParam drop, std::uint32_t index) const {
    auto it = impl_->drops.find(drop);
    if (it == impl_->drops.end() || index >= it->second.files.size()) return {};
    return it->second.files[index];
}
Point WindowSystem::DragQueryPoint(WParam drop) const {
    auto it = impl_->drops.find(drop);
    return it == impl_->drops.end() ? Point{} : it->second.pt;
}
// ProcessInput keeps the entry after WM_DROPFILES returns, so the receiver has to call this to
// free the file list.
void WindowSystem::DragFinish(WParam drop) { impl_->drops.erase(drop); }

void WindowSystem::Impl::ProcessInput(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::MouseMove: {
        cursor = e.pt;
        CheckLeave();
        Hwnd t = InputTarget(e.pt);
        if (!t) return;
        // A move over a window shows the arrow, the cursor of every class
        // here, unless the window sets another while it handles the move; the
        // host sees only the outcome, so a shape kept from move to move does
        // not flicker. A capturing window keeps whatever shape it set.
        const bool classShape = !capture;
        if (classShape) cursorShape = IDC_ARROW;
        Point c = self->ScreenToClient(t, e.pt);
        self->SendMessage(t, WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(c.x, c.y));
        if (classShape) ShowCursorShape();
        return;
    }
    case K::ButtonDown: {
        cursor = e.pt;
        // Recorded before a target is sought, so the key table stays right even when no window
        // takes the press.
        keyDown[ButtonVk(e.button)] = true;
        Hwnd t = InputTarget(cursor);
        if (!t) return;
        Hwnd top = RootWindow_(t);
        if (top != active && !capture) {
            // Lets the target decide whether the click activates its top-level. An eaten press
            // returns before the pairing below and leaves the last press as it was.
            LResult r = self->SendMessage(
                t, WM_MOUSEACTIVATE, static_cast<WParam>(top),
                MakeLParam(HTCLIENT, static_cast<int>(DownMessage(e.button))));
            if (r != MA_NOACTIVATE && r != 4 && self->IsWindow(top)) Activate(top, WA_CLICKACTIVE);
            if (r == 2 || r == 4 || !self->IsWindow(t)) return;  // activate-and-eat, no-activate-and-eat
        }
        std::uint32_t now = host.TickCount();
        // With 500 ms and a 4 pixel box, a second press 500 ms later and 2 pixels off pairs; 501
        // ms or 3 pixels does not. The unsigned subtraction holds when the tick count wraps: 0x10
        // - 0xFFFFFFF0 is 32 ms.
        bool pair = lastDownValid && lastDownWindow == t && lastDownButton == e.button &&
                    now - lastDownTime <= doubleClickTime &&
                    std::abs(cursor.x - lastDownPt.x) <= doubleClickCx / 2 &&
                    std::abs(cursor.y - lastDownPt.y) <= doubleClickCy / 2;
        MessageId m = DownMessage(e.button);
        if (pair && self->ClassHasStyle(t, CS_DBLCLKS)) {
            m += 2;  // the double-click message of the same button
            lastDownValid = false;  // a third press starts a new pair
        } else {
            lastDownValid = true;
            lastDownWindow = t;
            lastDownButton = e.button;
            lastDownTime = now;
            lastDownPt = cursor;
        }
        Point c = self->ScreenToClient(t, cursor);
        self->SendMessage(t, m, MouseKeyFlags(), MakeLParam(c.x, c.y));
        return;
    }
    case K::ButtonUp: {
        cursor = e.pt;
        keyDown[ButtonVk(e.button)] = false;
        Hwnd t = InputTarget(cursor);
        if (!t) return;
        Point c = self->ScreenToClient(t, cursor);
        // The up message follows the down message of the same button: 0x0201 becomes 0x0202. The
        // button is already cleared from the flags.
        self->SendMessage(t, DownMessage(e.button) + 1, MouseKeyFlags(), MakeLParam(c.x, c.y));
        return;
    }
    case K::Wheel: {
        Hwnd t = InputTarget(cursor);
        if (!t) t = focus;
        if (!t) return;
        // Unlike the button messages, the wheel carries screen coordinates, which stay valid when
        // DefWindowProc passes it up to a parent.
        self->SendMessage(t, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeyFlags()), e.wheelDelta),
                          MakeLParam(cursor.x, cursor.y));
        return;
    }
    case K::KeyDown:
    case K::KeyUp: {
        int vk = e.key & 0xFF;
        bool down = e.kind == K::KeyDown;
        // Only a change from up to down flips the toggle, so auto-repeat of a held key does not.
        if (down && !keyDown[vk]) keyToggled[vk] = !keyToggled[vk];
        keyDown[vk] = down;
        Hwnd t = focus ? focus : active;
        if (!t) return;
        Hwnd top = t;
        while (const Window* w = Get(top)) {
            if (!w->parent) break;
            top = w->parent;
        }
        // Alt without Ctrl offers the key to the menu first, then the preview sees it, then the
        // focus window. A menu that takes the key ends the route.
        if (const Window* w = Get(top); w && w->menuKeys && down && keyDown[VK_MENU] && !keyDown[VK_CONTROL] &&
                                        !(w->style & WS_DISABLED)) {
            if (const int ch = AccessChar(vk)) {
                MenuAccessKeys keys = w->menuKeys;  // the menu may replace or drop it
                if (keys(ch)) return;
                if (!Get(t)) return;
            }
        }
        if (const Window* w = Get(top); w && w->keyPreview) {
            // Shift counts 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
            const int shift = (keyDown[0x10] ? 1 : 0) | (keyDown[0x11] ? 2 : 0) | (keyDown[0x12] ? 4 : 0);
            KeyPreview preview = w->keyPreview;  // the handler may replace or drop it
            preview(down ? WM_KEYDOWN : WM_KEYUP, vk, shift);
            if (!Get(t)) return;
        }
        // A release carries repeat count 1 plus bits 30 and 31: the key was down before and is now
        // going up.
        self->SendMessage(t, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WParam>(vk),
                          down ? 1 : static_cast<LParam>(0xC0000001u));
        return;
    }
    case K::Char: {
        Hwnd t = focus ? focus : active;
        // Characters skip the menu and the preview, and the code is not cut to 8 bits as key codes
        // are.
        if (t) self->SendMessage(t, WM_CHAR, static_cast<WParam>(e.key), 1);
        return;
    }
    case K::DropFiles: {
        // Uses the window under the point, not InputTarget, so a capture does not draw drops to
        // itself. The nearest ancestor that accepts files takes them.
        Hwnd t = self->WindowFromPoint(e.pt);
        while (t) {
            const Window* w = Get(t);
            if (!w) return;
            if (w->acceptFiles) break;
            t = w->parent;
        }
        if (!t || e.files.empty()) return;
        // A window held off by a modal box (or any disabled window above
        // the taker) refuses the drop, as it refuses clicks.
        for (Hwnd h = t; h;) {
            const Window* w = Get(h);
            if (!w || (w->style & WS_DISABLED)) return;
            h = w->parent;
        }
        WParam drop = nextDrop++;
        // Stored before the send, because the handler fetches the files by the number in wParam.
        drops[drop] = {e.files, self->ScreenToClient(t, e.pt)};
        self->SendMessage(t, WM_DROPFILES, drop, 0);
        return;
    }
    }
}

}  // namespace vyx::platform::ui
