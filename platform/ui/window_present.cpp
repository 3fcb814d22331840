// What the host shows: each top-level window collects the parts of it that
// changed (invalidated, painted, moved, shown or hidden windows), and one
// present per pump composes just those parts and hands them over.
#include <algorithm>

#include "platform/draw/update_lock.h"
#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {

// More separate parts than this are sent as the one rectangle around them.
constexpr std::size_t kMaxParts = 8;

bool Touch(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Adds `r` to `parts`, merging the parts it overlaps or touches.
void AddPart(std::vector<Rect>& parts, Rect r) {
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = parts.begin(); it != parts.end(); ++it)
            if (Touch(*it, r)) {
                r = r.Union(*it);
                parts.erase(it);
                merged = true;
                break;
            }
    }
    parts.push_back(r);
    if (parts.size() > kMaxParts) {
        Rect all;
        for (const Rect& p : parts) all = all.Union(p);
        parts.assign(1, all);
    }
}

}  // namespace

void WindowSystem::Impl::MarkChanged(Hwnd h, const Rect* r) {
    Window* w = Get(h);
    if (!w) return;
    Rect area = Rect{0, 0, w->rect.Width(), w->rect.Height()};
    if (r) area = r->Intersect(area);
    while (w->parent) {
        // A hidden child (or one inside a hidden child) changes nothing on
        // screen; showing it marks its place.
        if (area.IsEmpty() || !(w->style & WS_VISIBLE)) return;
        area = area.Offset(w->rect.left, w->rect.top);
        w = Get(w->parent);
        if (!w) return;
        area = area.Intersect({0, 0, w->rect.Width(), w->rect.Height()});
    }
    screenDirty = true;
    w->presentDue = true;
    if (!area.IsEmpty()) AddPart(w->toPresent, area);
}

void WindowSystem::Impl::MarkRect(const Window& w) {
    if (!w.parent) {
        MarkChanged(w.handle);
        return;
    }
    const Rect r = w.rect;
    MarkChanged(w.parent, &r);
}

void WindowSystem::Impl::MarkAttributes(Hwnd h) {
    Window* w = Get(RootWindow_(h));
    if (!w) return;
    screenDirty = true;
    w->presentDue = true;
}

void WindowSystem::Impl::Present() {
    TellFrames();
    if (!screenDirty || !host.WantsPresentation()) return;
    screenDirty = false;
    // A copy: a host call may create or destroy windows.
    const std::vector<Hwnd> tops = topLevels;
    for (Hwnd t : tops) {
        auto w = Hold(t);
        if (!w || !w->presentDue) continue;
        if (!(w->style & WS_VISIBLE)) {
            // Showing it again sends it whole.
            w->toPresent.clear();
            w->presentDue = false;
            continue;
        }
        const auto locked = static_cast<Hwnd>(draw::LockedWindow());
        if (locked != 0 && (HeldByUpdateLock(t) || HeldByUpdateLockInside(t, locked))) {
            screenDirty = true;  // presented once the lock goes
            continue;
        }
        const Size size{w->rect.Width(), w->rect.Height()};
        if (!(size == w->presentedSize)) w->toPresent.assign(1, Rect{0, 0, size.cx, size.cy});
        std::vector<PresentedPart> parts;
        for (const Rect& r : w->toPresent) {
            const Rect a = r.Intersect({0, 0, w->surface.Width(), w->surface.Height()});
            if (!a.IsEmpty()) parts.push_back({a, ComposePart(*w, a, TakeKeptPicture())});
        }
        w->toPresent.clear();
        w->presentDue = false;
        w->presentedSize = size;
        host.Present(t, parts, self->WindowRect(t), w->alpha);
        for (PresentedPart& p : parts) KeepPicture(std::move(p.pixels));
    }
}

}  // namespace vyx::platform::ui
