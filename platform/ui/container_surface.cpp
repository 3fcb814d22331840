/*
 * Keeps a container's AutoRedraw and ScaleMode as window properties, and copies out part of its
 * surface. Everything goes through the current WindowSystem; without one, reads give defaults
 * (off, Twips, no bitmap) and writes do nothing.
 */
#include "platform/ui/container_surface.h"

#include <cstring>

#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

bool ContainerAutoRedraw(Hwnd container) {
    WindowSystem* s = WindowSystem::Current();
    return s && s->GetProp(container, kAutoRedrawProp) != 0;
}

void SetContainerAutoRedraw(Hwnd container, bool on) {
    if (WindowSystem* s = WindowSystem::Current()) s->SetProp(container, kAutoRedrawProp, on ? 1 : 0);
}

ScaleMode ContainerScaleModeOf(Hwnd container) {
    WindowSystem* s = WindowSystem::Current();
    if (!s) return ScaleMode::Twips;
    std::intptr_t v = s->GetProp(container, kScaleModeProp);
    // Any stored value other than Pixels, an absent property included, reads as Twips.
    return v == static_cast<std::intptr_t>(ScaleMode::Pixels) ? ScaleMode::Pixels : ScaleMode::Twips;
}

void SetContainerScaleMode(Hwnd container, ScaleMode mode) {
    if (WindowSystem* s = WindowSystem::Current())
        s->SetProp(container, kScaleModeProp, static_cast<std::intptr_t>(mode));
}

draw::DibPtr ContainerSurfaceUnder(Hwnd container, const Rect& area, Rect* got) {
    WindowSystem* s = WindowSystem::Current();
    Surface* surface = s ? s->WindowSurface(container) : nullptr;
    if (!surface || surface->Empty()) return nullptr;
    Rect r = area.Intersect({0, 0, surface->Width(), surface->Height()});
    if (r.IsEmpty()) return nullptr;
    // The negative height asks for a top-down bitmap, so row 0 holds surface row r.top.
    draw::DibPtr dib = draw::Dib::Create(r.Width(), -r.Height());
    if (!dib) return nullptr;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(dib->Row(y - r.top), surface->Row(y) + r.left, static_cast<std::size_t>(r.Width()) * 4);
    dib->MarkDirty();
    // Written on success only: an area from -5 to 20 reports left 0, which tells the caller where
    // the clipped bitmap belongs.
    if (got) *got = r;
    return dib;
}

}  // namespace vyx::platform::ui
