/*
 * Hands out one cached drawing context over a surface's own pixels; the returned pointer holds
 * only until the next rebuild or Reset().
 */
#include "platform/ui/surface_dc.h"

namespace vyx::platform::ui {

draw::DeviceContext* SurfaceDC::For(Surface* surface) {
    if (!surface || surface->Empty()) {
        dc_.reset();
        return nullptr;
    }
    // The size is compared too, because Reshape() can change it without moving the pixels.
    if (dc_ && bits_ == surface->Bits() && width_ == surface->Width() && height_ == surface->Height())
        return dc_.get();
    dc_.reset();
    draw::DibPtr dib = draw::Dib::Wrap(surface->Bits(), surface->Width(), surface->Height());
    if (!dib) return nullptr;
    dc_ = std::make_unique<draw::DeviceContext>(std::move(dib));
    bits_ = surface->Bits();
    width_ = surface->Width();
    height_ = surface->Height();
    return dc_.get();
}

}  // namespace vyx::platform::ui
