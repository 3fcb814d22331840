#include "platform/ui/layered_attributes.h"

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {
namespace {

// The window system keeps its state private and has no getter for these
// attributes yet; an explicit instantiation may name a private member, which
// gives this reader the state until WindowSystem offers the getter itself.
using ImplMember = std::unique_ptr<WindowSystem::Impl> WindowSystem::*;
ImplMember g_implMember = nullptr;

template <ImplMember Member>
struct ImplAccess {
    static inline const bool registered = (g_implMember = Member, true);
};
template struct ImplAccess<&WindowSystem::impl_>;

}  // namespace

std::optional<LayeredAttributes> GetLayeredAttributes(const WindowSystem& sys, Hwnd h) {
    if (!g_implMember) return std::nullopt;
    const auto& impl = sys.*g_implMember;
    if (!impl) return std::nullopt;
    const Window* w = impl->Get(h);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return std::nullopt;
    return LayeredAttributes{w->colorKey, w->alpha, w->layeredFlags};
}

}  // namespace vyx::platform::ui
