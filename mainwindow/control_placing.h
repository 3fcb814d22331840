// How the main window places a designed control: created on its container at
// its design geometry (twips, in the container's own units), then read from
// its stored description as a loaded form reads its controls. The description
// holds the properties the form sets when it is built; every other one reads as its key's
// default. Reading it is what starts a control's window hooks (the buttons'
// hover and MouseUp, the players' wheel and host-form events).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/property_bag.h"
#include "platform/ui/scale.h"
#include "platform/ui/window_system.h"

namespace vyx::mainwindow {

// Design geometry in twips (left, top, width, height).
struct Geometry {
    int index;
    int left, top, width, height;
};

inline int TwipsToPixels(double twips, double tpp) { return static_cast<int>(std::nearbyint(twips / tpp)); }

// Design twips in the container's own units: pixels on the two surfaces,
// twips inside the caption bars and time fields.
inline float ContainerUnits(double twips, double tpp, platform::ui::Hwnd container) {
    auto* sys = platform::ui::CurrentSystem();
    const bool pixels = sys && sys->GetProp(container, platform::ui::kScaleModeProp) ==
                                   static_cast<std::intptr_t>(platform::ui::ScaleMode::Pixels);
    return static_cast<float>(pixels ? TwipsToPixels(twips, tpp) : twips);
}

template <typename T>
std::unique_ptr<T> PlaceMadeControl(std::unique_ptr<T> c, platform::ui::Hwnd container, platform::ui::Form* form,
                             const std::string& name, const Geometry& g, int index,
                             const platform::ui::PropertyBag& design = {}, bool visible = true) {
    auto* sys = platform::ui::CurrentSystem();
    const double tx = sys ? sys->TwipsPerPixelX() : 15, ty = sys ? sys->TwipsPerPixelY() : 15;
    c->Create(container, form, name, ContainerUnits(g.left, tx, container), ContainerUnits(g.top, ty, container),
              ContainerUnits(g.width, tx, container), ContainerUnits(g.height, ty, container), index);
    c->Load(design);
    if (!visible) c->SetVisible(false);
    return c;
}

template <typename T>
std::unique_ptr<T> PlaceControl(platform::ui::Hwnd container, platform::ui::Form* form, const std::string& name,
                         const Geometry& g, int index, bool visible = true,
                         const platform::ui::PropertyBag& design = {}) {
    return PlaceMadeControl(std::make_unique<T>(), container, form, name, g, index, design, visible);
}

}  // namespace vyx::mainwindow
