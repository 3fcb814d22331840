// Composition of window surfaces: children over parents, clipped to their
// parent's client area and to their own regions, layered alpha applied.
#include <algorithm>
#include <vector>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

namespace {

inline std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    return (s * a + d * (255 - a) + 127) / 255;
}

// Without layered attributes that blend or key out pixels, a window's pixels
// are copied as they are.
bool CopiesPixels(const Window& w) {
    const bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    return !layered || (w.alpha == 255 && !w.perPixelAlpha && !(w.layeredFlags & LWA_COLORKEY));
}

// Draws `src` (a composed part of window `w` whose top-left pixel is (ox, oy)
// of the window) at (x, y) into `dst`, honouring the window's region (in its
// own coordinates) and its layered attributes.
void Place(Surface& dst, const Surface& src, int x, int y, const Window& w, int ox, int oy) {
    bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    std::uint32_t alpha = layered ? w.alpha : 255;
    bool perPixel = layered && w.perPixelAlpha;
    bool colorKey = layered && (w.layeredFlags & LWA_COLORKEY);
    Pixel key = PixelFromColorRef(w.colorKey) & 0xFFFFFFu;
    Rect c = Rect::FromSize(x, y, src.Width(), src.Height()).Intersect({0, 0, dst.Width(), dst.Height()});
    const bool copies = CopiesPixels(w);
    // The columns [from, to) of row dy that the window shows.
    auto placeRun = [&](const Pixel* s, Pixel* d, int from, int to) {
        if (copies) {
            if (to > from) std::copy_n(s + (from - x), to - from, d + from);
            return;
        }
        for (int dx = from; dx < to; ++dx) {
            Pixel sp = s[dx - x];
            if (colorKey && (sp & 0xFFFFFFu) == key) continue;
            if (!perPixel && alpha == 255) {
                d[dx] = sp;
                continue;
            }
            Pixel dp = d[dx];
            std::uint32_t out = 0xFF000000u;
            if (perPixel) {
                // Premultiplied source: d = s*a + d*(1 - sa*a).
                std::uint32_t sa = ((sp >> 24) * alpha + 127) / 255;
                for (int shift = 0; shift < 24; shift += 8) {
                    std::uint32_t sc = (((sp >> shift) & 0xFF) * alpha + 127) / 255;
                    std::uint32_t dc = ((dp >> shift) & 0xFF) * (255 - sa) / 255;
                    out |= std::min<std::uint32_t>(255, sc + dc) << shift;
                }
            } else {
                for (int shift = 0; shift < 24; shift += 8)
                    out |= Mix((sp >> shift) & 0xFF, (dp >> shift) & 0xFF, alpha) << shift;
            }
            d[dx] = out;
        }
    };
    for (int dy = c.top; dy < c.bottom; ++dy) {
        const Pixel* s = src.Row(dy - y);
        Pixel* d = dst.Row(dy);
        if (!w.region) {
            placeRun(s, d, c.left, c.right);
            continue;
        }
        // A region row is a few spans: only their columns are placed.
        const auto* spans = w.region->RowSpans(dy - y + oy);
        if (!spans) continue;
        for (const auto& sp : *spans)
            placeRun(s, d, std::max(c.left, sp.x0 - ox + x), std::min(c.right, sp.x1 - ox + x));
    }
}

// A window placed without a region, a colour key or alpha: a plain copy.
bool PlacedByCopy(const Window& w) { return !w.region && CopiesPixels(w); }

Surface ComposeArea(const WindowSystem::Impl& I, const Window& w, const Rect& area, Surface out = {});

// Writes the pixels of `area` (client pixels of `w`) of the window with its
// visible children over it into `out`, the area's top-left at (x, y); what
// lies outside the window's surface is 0. Children placed by a plain copy
// are composed straight into `out`: one picture for the whole tree, not one
// per level copied into the next.
void ComposeInto(const WindowSystem::Impl& I, const Window& w, const Rect& area, Surface& out, int x, int y) {
    // The visible children that reach into the area, bottom first.
    std::vector<const Window*> over;
    for (Hwnd ch : w.children) {
        const Window* c = I.Get(ch);
        if (c && (c->style & WS_VISIBLE) && !c->rect.Intersect(area).IsEmpty()) over.push_back(c);
    }
    // A child placed by a plain copy that covers the whole area (a status
    // bar's changed part) writes every pixel of it: the window's own pixels
    // and the children under that child would only be written over.
    std::size_t first = over.size();
    while (first > 0 && !(PlacedByCopy(*over[first - 1]) && over[first - 1]->rect.Intersect(area) == area)) --first;
    if (first > 0) {
        --first;
    } else {
        const Rect own = area.Intersect({0, 0, w.surface.Width(), w.surface.Height()});
        if (!(own == area)) out.FillRect(Rect::FromSize(x, y, area.Width(), area.Height()), 0);
        for (int row = own.top; row < own.bottom; ++row)
            std::copy_n(w.surface.Row(row) + own.left, own.Width(),
                        out.Row(row - area.top + y) + (own.left - area.left + x));
    }
    for (std::size_t i = first; i < over.size(); ++i) {
        const Window* c = over[i];
        const Rect part = c->rect.Intersect(area);
        const Rect inChild = part.Offset(-c->rect.left, -c->rect.top);
        const int cx = x + part.left - area.left, cy = y + part.top - area.top;
        if (PlacedByCopy(*c)) {
            ComposeInto(I, *c, inChild, out, cx, cy);
            continue;
        }
        // A button with a window region is placed through one at every step.
        Surface cs = ComposeArea(I, *c, inChild, TakeKeptPicture());
        Place(out, cs, cx, cy, *c, inChild.left, inChild.top);
        KeepPicture(std::move(cs));
    }
}

// The pixels of `area` (client pixels of `w`) of the window with its visible
// children over it; what lies outside its surface is 0.
Surface ComposeArea(const WindowSystem::Impl& I, const Window& w, const Rect& area, Surface out) {
    // Every pixel is written: what the memory held before does not matter.
    out.Reshape(area.Width(), area.Height());
    ComposeInto(I, w, area, out, 0, 0);
    return out;
}

Surface ComposeTree(const WindowSystem::Impl& I, const Window& w) {
    return ComposeArea(I, w, {0, 0, w.surface.Width(), w.surface.Height()});
}

// The kept pictures of this thread: a few, none larger than a wide bar's
// (a whole window's picture is let go).
constexpr std::size_t kKeptPictures = 16;
constexpr long long kKeptPixels = 64 * 1024;
std::vector<Surface>& KeptPictures() {
    static thread_local std::vector<Surface> kept;
    return kept;
}

}  // namespace

Surface TakeKeptPicture() {
    std::vector<Surface>& kept = KeptPictures();
    if (kept.empty()) return {};
    Surface s = std::move(kept.back());
    kept.pop_back();
    return s;
}

void KeepPicture(Surface s) {
    std::vector<Surface>& kept = KeptPictures();
    if (kept.size() < kKeptPictures && static_cast<long long>(s.Width()) * s.Height() <= kKeptPixels)
        kept.push_back(std::move(s));
}

Surface WindowSystem::Compose(Hwnd h) const {
    const Window* w = impl_->Get(h);
    if (!w) return {};
    return impl_->ComposePart(*w, {0, 0, w->surface.Width(), w->surface.Height()});
}

Surface WindowSystem::Impl::ComposePart(const Window& w, const Rect& area, Surface reuse) const {
    if (area.IsEmpty()) return {};
    Surface out = ComposeArea(*this, w, area, std::move(reuse));
    if (w.region) {
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x)
                if (!w.region->Contains(x + area.left, y + area.top)) out.Set(x, y, 0);
    }
    return out;
}

Surface WindowSystem::ComposeScreen(Pixel desktop) const {
    Size s = impl_->host.ScreenSize();
    Surface screen(s.cx, s.cy, desktop);
    for (Hwnd t : impl_->topLevels) {
        const Window* w = impl_->Get(t);
        if (!w || !(w->style & WS_VISIBLE) || w->state == WindowState::Minimized) continue;
        Place(screen, ComposeTree(*impl_, *w), w->rect.left, w->rect.top, *w, 0, 0);
    }
    return screen;
}

}  // namespace vyx::platform::ui
