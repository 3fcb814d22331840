#include "platform/ui/modal_loop.h"

#include <cstring>

#include "platform/ui/headless_host.h"

namespace vyx::platform::ui {

namespace {
constexpr int kHeadlessIdlePumps = 200;
// A wait with nothing due still ends now and then.
constexpr std::uint32_t kIdleWaitMs = 3600u * 1000u;
constexpr std::uint32_t kTaskLookMs = 50;
int modalDepth = 0;
}  // namespace

int ModalLoopDepth() { return modalDepth; }

bool RunModalLoop(WindowSystem& sys, const std::function<bool()>& done) {
    Host& host = sys.GetHost();
    auto* headless = dynamic_cast<HeadlessHost*>(&host);
    int idle = 0;
    struct Depth {
        Depth() { ++modalDepth; }
        ~Depth() { --modalDepth; }
    } depth;
    for (;;) {
        sys.DoEvents();
        if (done()) return true;
        if (sys.QuitPosted()) return false;
        if (headless) {
            if (headless->InputPending()) {
                idle = 0;
            } else if (++idle > kHeadlessIdlePumps) {
                return false;
            }
            continue;
        }
        // Asleep until input, a watched descriptor, a posted message, a
        // wake-up or the next timer: a box left up after a run costs nothing
        // while it waits. Tasks that run at every pump still get a pump every
        // few moments.
        const std::uint32_t now = host.TickCount();
        std::uint32_t until = now + (sys.PumpTasksRegistered() ? kTaskLookMs : kIdleWaitMs);
        if (auto due = sys.NextTimerDue(); due && static_cast<std::int32_t>(*due - until) < 0)
            until = static_cast<std::int32_t>(*due - now) > 0 ? *due : now;
        if (until != now) host.WaitUntil(until);
    }
}

void PaintSurface(Surface& s, const std::function<void(draw::DeviceContext&)>& paint) {
    if (s.Empty()) return;
    draw::DibPtr dib = draw::Dib::Create(s.Width(), -s.Height());
    if (!dib) return;
    for (int y = 0; y < s.Height(); ++y) std::memcpy(dib->Row(y), s.Row(y), static_cast<std::size_t>(s.Stride()));
    dib->MarkDirty();
    {
        draw::DeviceContext dc(dib);
        try {
            paint(dc);
        } catch (...) {
        }
    }
    cairo_surface_flush(dib->Surface());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) s.Set(x, y, dib->Row(y)[x] | 0xFF000000u);
}

Pixel SysPixel(int index) { return PixelFromColorRef(draw::GetSysColor(index)); }

}  // namespace vyx::platform::ui
