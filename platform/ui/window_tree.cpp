// Creation, destruction, the tree, geometry, text, properties and styles.
#include <algorithm>
#include <cstring>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {
// Each thread has its own pointer. A new system saves the previous value and its destructor puts
// it back, so systems nested on one thread must be destroyed in reverse order of creation.
thread_local WindowSystem* g_current = nullptr;
}

// Lowers only the letters A to Z and leaves other bytes, such as those of UTF-8 text, untouched.
// Class and property names are stored and looked up in this form, so "MyProp" and "MYPROP" are one
// key.
std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

WindowSystem::WindowSystem(Host& host) : impl_(std::make_unique<Impl>(this, host)) {
    impl_->previousCurrent = g_current;
    g_current = this;
}

WindowSystem::~WindowSystem() {
    // Destroy what is left so that every window gets its destroy messages.
    std::vector<Hwnd> tops = impl_->topLevels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
    // Zeroed before the flush, so that it does not take the system for one still inside a call or
    // a message pump.
    impl_->callDepth = 0;
    impl_->pumpDepth = 0;
    impl_->FlushDeferredIfIdle();
    if (g_current == this) g_current = impl_->previousCurrent;
}

WindowSystem* WindowSystem::Current() { return g_current; }
Host& WindowSystem::GetHost() const { return impl_->host; }

bool WindowSystem::RegisterClass(WindowClass cls) {
    if (cls.name.empty()) return false;
    // The key is made before cls is moved into the map. A second registration under the same name
    // in any letter case fails and leaves the first in place.
    std::string key = LowerAscii(cls.name);
    if (impl_->classes.count(key)) return false;
    impl_->classes.emplace(std::move(key), std::move(cls));
    return true;
}

bool WindowSystem::ClassHasStyle(Hwnd h, std::uint32_t classStyle) const {
    const Window* w = impl_->Get(h);
    // All the bits asked for must be set, not just one of them. Windows hold a copy of the class
    // style taken at creation.
    return w && (w->classStyle & classStyle) == classStyle;
}

// The list that holds w, in order from bottom to top. It is chosen by w.parent, so fetch it before
// changing that field; a nonzero parent must still exist, since the lookup is not checked.
std::vector<Hwnd>& WindowSystem::Impl::Siblings(const Window& w) {
    if (w.parent == 0) return topLevels;
    return Get(w.parent)->children;
}

// Adds up the offsets along the parent chain: a child at (10, 20) in a top-level window at (100,
// 50) gives (110, 70). Owners play no part.
Point WindowSystem::Impl::ScreenOrigin(const Window& w) const {
    Point p{w.rect.left, w.rect.top};
    Hwnd par = w.parent;
    while (par) {
        const Window* pw = Get(par);
        if (!pw) break;
        p.x += pw->rect.left;
        p.y += pw->rect.top;
        par = pw->parent;
    }
    return p;
}

Hwnd WindowSystem::CreateWindow(const CreateParams& p) {
    Impl& I = *impl_;
    bool child = (p.style & WS_CHILD) != 0;
    // A child without a live parent is refused, while a bad owner of a top-level window is merely
    // dropped further down.
    if (child && !I.Get(p.parent)) return 0;
    auto w = std::make_shared<Window>();
    w->handle = I.nextHandle;
    I.nextHandle += 2;
    w->className = p.className;
    auto cls = I.classes.find(LowerAscii(p.className));
    // An unregistered class is no error; the window then keeps the default class style, background
    // and procedure.
    if (cls != I.classes.end()) {
        w->classStyle = cls->second.style;
        w->background = cls->second.background;
        w->proc = cls->second.proc;
    }
    // A procedure given by the caller wins over the one from the class.
    if (p.proc) w->proc = p.proc;
    w->parent = child ? p.parent : 0;
    // The owner is raised to its top-level window: naming a button as owner makes the dialog
    // around it the owner.
    w->owner = child ? 0 : (I.Get(p.owner) ? I.RootWindow_(p.owner) : 0);
    w->rect = Rect::FromSize(p.x, p.y, std::max(0, p.width), std::max(0, p.height));
    w->normalRect = w->rect;
    // WS_VISIBLE is held back until ShowWindow at the end, so the create, size and move handlers
    // run while the window is still hidden.
    w->style = p.style & ~WS_VISIBLE;
    w->exStyle = p.exStyle;
    w->acceptFiles = (p.exStyle & WS_EX_ACCEPTFILES) != 0;
    w->text = p.text;
    w->surface = Surface(w->rect.Width(), w->rect.Height(), w->background);
    Hwnd h = w->handle;
    // The window must be in the map before WM_CREATE, or its handler could not use the handle.
    I.windows[h] = w;
    I.SetDirty(*w, true);
    if (!child) I.MarkFrame(*w);
    if (child) {
        I.Get(p.parent)->children.push_back(h);
    } else if (p.exStyle & WS_EX_TOPMOST) {
        I.topLevels.push_back(h);
    } else {
        // Below the topmost windows.
        auto pos = std::find_if(I.topLevels.begin(), I.topLevels.end(), [&](Hwnd t) {
            const Window* tw = I.Get(t);
            return tw && (tw->exStyle & WS_EX_TOPMOST);
        });
        // Goes in before the first topmost window, or at the end if there is none: with T topmost,
        // a new N turns [A, B, T] into [A, B, N, T].
        I.topLevels.insert(pos, h);
    }
    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    // The handler may have destroyed the window without returning -1, hence a check by handle
    // after the messages.
    if (!IsWindow(h)) return 0;
    // Read back here rather than taken from p, so WM_SIZE reports a size the create handler may
    // have changed.
    Rect r = ClientRect(h);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MakeLParam(r.Width(), r.Height()));
    SendMessage(h, WM_MOVE, 0, MakeLParam(p.x, p.y));
    if ((p.style & WS_VISIBLE) && IsWindow(h)) ShowWindow(h, SW_SHOW);
    return IsWindow(h) ? h : 0;
}

bool WindowSystem::IsWindow(Hwnd h) const { return impl_->Get(h) != nullptr; }

std::string WindowSystem::ClassName(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w ? w->className : std::string();
}
Hwnd WindowSystem::GetParent(Hwnd h) const {
    const Window* w = impl_->Get(h);
    // For a top-level window this is the owner, unlike the return value of SetParent, which is the
    // tree parent alone.
    return w ? (w->parent ? w->parent : w->owner) : 0;
}
Hwnd WindowSystem::GetOwner(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w ? w->owner : 0;
}

Hwnd WindowSystem::Impl::RootWindow_(Hwnd h) const {
    const Window* w = Get(h);
    while (w && w->parent) w = Get(w->parent);
    return w ? w->handle : 0;
}
Hwnd WindowSystem::RootWindow(Hwnd h) const { return impl_->RootWindow_(h); }

// True for descendants at any depth, but not for the window itself, and owned windows do not
// count.
bool WindowSystem::IsChild(Hwnd parent, Hwnd h) const {
    const Window* w = impl_->Get(h);
    while (w && w->parent) {
        if (w->parent == parent) return true;
        w = impl_->Get(w->parent);
    }
    return false;
}

Hwnd WindowSystem::SetParent(Hwnd child, Hwnd parent) {
    Impl& I = *impl_;
    Window* w = I.Get(child);
    // Placing a window inside itself or its own descendant would close the parent chain into a
    // ring, and the loops that climb it would never end. The result 0 also stands for success when
    // the window was top-level before.
    if (!w || (parent && !I.Get(parent)) || child == parent || (parent && IsChild(child, parent))) return 0;
    Hwnd old = w->parent;
    // Marked here at its old place and again at the end at its new one, since both areas change.
    I.MarkRect(*w);
    I.UnparkDirty();
    auto& sib = I.Siblings(*w);
    sib.erase(std::remove(sib.begin(), sib.end(), child), sib.end());
    // The rect stays as it is and now counts from the new parent: a child at (10, 20) that becomes
    // top-level lands at (10, 20) on the screen.
    w->parent = parent;
    if (parent) {
        w->style = (w->style | WS_CHILD) & ~WS_POPUP;
        I.Get(parent)->children.push_back(child);
    } else {
        w->style &= ~WS_CHILD;
        I.topLevels.push_back(child);
        // No real size equals this, so the window cannot pass for already presented at its current
        // size.
        w->presentedSize = {-1, -1};
        I.MarkFrame(*w);
    }
    I.MarkRect(*w);
    return old;
}

std::vector<Hwnd> WindowSystem::Children(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return {};
    // The stored order is reversed, so callers get the topmost child first, in a list of their
    // own.
    return {w->children.rbegin(), w->children.rend()};
}
std::vector<Hwnd> WindowSystem::TopLevelWindows() const {
    return {impl_->topLevels.rbegin(), impl_->topLevels.rend()};
}

Rect WindowSystem::WindowRect(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return {};
    Point o = impl_->ScreenOrigin(*w);
    return Rect::FromSize(o.x, o.y, w->rect.Width(), w->rect.Height());
}
Rect WindowSystem::ClientRect(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return {};
    return {0, 0, w->rect.Width(), w->rect.Height()};
}
Rect WindowSystem::RectInParent(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w ? w->rect : Rect{};
}
Point WindowSystem::ClientToScreen(Hwnd h, Point p) const {
    const Window* w = impl_->Get(h);
    if (!w) return p;
    Point o = impl_->ScreenOrigin(*w);
    return {p.x + o.x, p.y + o.y};
}
Point WindowSystem::ScreenToClient(Hwnd h, Point p) const {
    const Window* w = impl_->Get(h);
    if (!w) return p;
    Point o = impl_->ScreenOrigin(*w);
    return {p.x - o.x, p.y - o.y};
}

// Needs the visible flag on the window and on each ancestor; HasVisibleStyle looks at the window's
// own flag alone.
bool WindowSystem::IsVisible(Hwnd h) const {
    const Window* w = impl_->Get(h);
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) return true;
        w = impl_->Get(w->parent);
    }
    return false;
}
bool WindowSystem::HasVisibleStyle(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w && (w->style & WS_VISIBLE);
}

// Returns whether the window was disabled before, not whether the call worked.
bool WindowSystem::EnableWindow(Hwnd h, bool enable) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // No change means no message: disabling a disabled window compares true with true and returns
    // at once.
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Focus leaves also when a descendant holds it, whereas capture is released only if this
        // very window has it.
        if (impl_->focus == h || IsChild(h, impl_->focus)) SetFocus(0);
        if (impl_->capture == h) ReleaseCapture();
    }
    SendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}
bool WindowSystem::IsEnabled(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w && !(w->style & WS_DISABLED);
}

std::string WindowSystem::GetWindowText(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w ? w->text : std::string();
}
bool WindowSystem::SetWindowText(Hwnd h, std::string_view text) {
    if (!IsWindow(h)) return false;
    // The message carries a bare pointer, so the text needs a terminating zero, which a
    // string_view does not promise. The copy lives only until SendMessage returns, so a handler
    // must not keep the pointer.
    std::string copy(text);
    return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

bool WindowSystem::SetProp(Hwnd h, std::string_view name, std::intptr_t value) {
    Window* w = impl_->Get(h);
    if (!w || name.empty()) return false;
    std::string key = LowerAscii(name);
    for (auto& [k, v] : w->props)
        if (k == key) {
            v = value;
            return true;
        }
    w->props.emplace_back(std::move(key), value);
    return true;
}
// 0 means either a missing property or a stored zero.
std::intptr_t WindowSystem::GetProp(Hwnd h, std::string_view name) const {
    const Window* w = impl_->Get(h);
    if (!w) return 0;
    std::string key = LowerAscii(name);
    for (auto& [k, v] : w->props)
        if (k == key) return v;
    return 0;
}
std::intptr_t WindowSystem::RemoveProp(Hwnd h, std::string_view name) {
    Window* w = impl_->Get(h);
    if (!w) return 0;
    std::string key = LowerAscii(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->first == key) {
            std::intptr_t v = it->second;
            w->props.erase(it);
            return v;
        }
    return 0;
}

std::uint32_t WindowSystem::GetWindowLong(Hwnd h, int index) const {
    const Window* w = impl_->Get(h);
    if (!w) return 0;
    if (index == GWL_STYLE) return w->style;
    if (index == GWL_EXSTYLE) return w->exStyle;
    return 0;
}
std::uint32_t WindowSystem::SetWindowLong(Hwnd h, int index, std::uint32_t value) {
    Window* w = impl_->Get(h);
    if (!w) return 0;
    std::uint32_t old = 0;
    if (index == GWL_STYLE) {
        old = w->style;
        // Visibility and the child flag change through their own calls.
        w->style = (value & ~(WS_VISIBLE | WS_CHILD)) | (old & (WS_VISIBLE | WS_CHILD));
        // The frame is marked only for top-level windows, and only if the style really changed.
        if (w->parent == 0 && w->style != old) impl_->MarkFrame(*w);
    } else if (index == GWL_EXSTYLE) {
        old = w->exStyle;
        w->exStyle = value;
        w->acceptFiles = (value & WS_EX_ACCEPTFILES) != 0;
        // The XOR leaves the bits that differ, so the window is moved in the stacking order only
        // when the topmost flag flips.
        if ((old ^ value) & WS_EX_TOPMOST) {
            SetWindowPos(h, (value & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    impl_->MarkRect(*w);
    return old;
}

bool WindowSystem::SetLayeredAttributes(Hwnd h, std::uint32_t colorKey, std::uint8_t alpha, std::uint32_t flags) {
    Window* w = impl_->Get(h);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return false;
    // Keeps the low 24 bits: 0x12345678 becomes 0x345678.
    w->colorKey = colorKey & 0xFFFFFFu;
    // Without LWA_ALPHA the passed alpha is ignored and the window is fully opaque.
    w->alpha = (flags & LWA_ALPHA) ? alpha : 255;
    w->layeredFlags = flags;
    // A top-level window's alpha is the host's to apply.
    if (w->parent) impl_->MarkRect(*w);
    else impl_->MarkAttributes(h);
    return true;
}
bool WindowSystem::GetLayeredAttributes(Hwnd h, std::uint32_t* colorKey, std::uint8_t* alpha,
                                        std::uint32_t* flags) const {
    const Window* w = impl_->Get(h);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return false;
    if (colorKey) *colorKey = w->colorKey;
    if (alpha) *alpha = w->alpha;
    if (flags) *flags = w->layeredFlags;
    return true;
}
bool WindowSystem::SetPerPixelAlpha(Hwnd h, bool on) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    w->perPixelAlpha = on;
    if (w->parent) impl_->MarkRect(*w);
    else impl_->MarkAttributes(h);
    return true;
}
bool WindowSystem::SetWindowRegion(Hwnd h, std::optional<Region> region, bool redraw) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    // An empty optional removes the region.
    w->region = std::move(region);
    impl_->MarkRect(*w);
    if (redraw) InvalidateRect(h);
    return true;
}
// The pointer leads into the window's own data, so don't hold it across a region change or the
// window's destruction.
const Region* WindowSystem::WindowRegion(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return (w && w->region) ? &*w->region : nullptr;
}

Surface* WindowSystem::WindowSurface(Hwnd h) {
    Window* w = impl_->Get(h);
    return w ? &w->surface : nullptr;
}
void WindowSystem::InvalidateRect(Hwnd h, const Rect* r) {
    Window* w = impl_->Get(h);
    if (!w) return;
    // Dirty is one flag for the whole window; r only narrows the area passed on as changed.
    impl_->SetDirty(*w, true);
    impl_->MarkChanged(h, r);
}
void WindowSystem::ValidateRect(Hwnd h) {
    if (Window* w = impl_->Get(h)) impl_->SetDirty(*w, false);
}
bool WindowSystem::NeedsPaint(Hwnd h) const {
    const Window* w = impl_->Get(h);
    return w && w->dirty;
}
bool WindowSystem::UpdateWindow(Hwnd h) {
    Window* w = impl_->Get(h);
    if (!w) return false;
    // A hidden window stays dirty and sends nothing, so its paint is still due once it is shown.
    if (w->dirty && IsVisible(h)) {
        // Cleared before the message, so an InvalidateRect made by the paint handler survives for
        // the next round.
        impl_->SetDirty(*w, false);
        SendMessage(h, WM_PAINT, 0, 0);
    }
    return true;
}
PaintContext WindowSystem::BeginPaint(Hwnd h) {
    Window* w = impl_->Get(h);
    if (!w) return {};
    impl_->SetDirty(*w, false);
    impl_->MarkChanged(h);
    // Painters draw straight into the window's surface and get the full client area, never a
    // smaller update rectangle, which leaves EndPaint nothing to do.
    return {&w->surface, {0, 0, w->rect.Width(), w->rect.Height()}};
}
void WindowSystem::EndPaint(Hwnd) {}

Size WindowSystem::ScreenSize() const { return impl_->host.ScreenSize(); }
Rect WindowSystem::WorkArea() const { return impl_->host.WorkArea(); }
std::vector<Monitor> WindowSystem::Monitors() const { return impl_->host.Monitors(); }
// Picks the monitor holding the window's centre, else the one nearest to it.
Monitor WindowSystem::MonitorOf(Hwnd h) const {
    const std::vector<Monitor> all = Monitors();
    if (all.empty()) return Monitor{Rect::FromSize(0, 0, ScreenSize().cx, ScreenSize().cy), WorkArea()};
    const Rect r = WindowRect(h);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const Monitor* best = &all.front();
    long long bestDistance = -1;
    for (const Monitor& m : all) {
        if (m.bounds.Contains(cx, cy)) return m;
        // Distance to the nearest column inside, 0 if cx is within. The right edge is exclusive,
        // hence the + 1: for bounds 0 to 1920, cx 1950 gives 31 and cx -5 gives 5.
        const long long dx = cx < m.bounds.left ? m.bounds.left - cx : cx >= m.bounds.right ? cx - m.bounds.right + 1 : 0;
        const long long dy = cy < m.bounds.top ? m.bounds.top - cy : cy >= m.bounds.bottom ? cy - m.bounds.bottom + 1 : 0;
        // Squared distances order the same as real ones, so no root is needed; long long keeps the
        // squares from overflowing an int.
        const long long d = dx * dx + dy * dy;
        // The -1 start lets the first monitor in, and the strict comparison keeps the earlier one
        // on a tie.
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = &m;
    }
    return *best;
}
float WindowSystem::TwipsPerPixelX() const { return impl_->host.TwipsPerPixelX(); }
float WindowSystem::TwipsPerPixelY() const { return impl_->host.TwipsPerPixelY(); }

}  // namespace vyx::platform::ui
