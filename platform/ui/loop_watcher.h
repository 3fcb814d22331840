// The window system's message loop as the watcher of a descriptor for the
// layers below it (an opener's end, a timer descriptor).
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>

#include "platform/system/shell_launcher.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// Empty for no window system. The stop function it gives is called only from
// a watch's handler or while `sys` lives.
inline system::DescriptorWatcher LoopWatcher(WindowSystem* sys) {
    if (!sys) return {};
    return [sys](int fd, std::function<void()> ready) -> std::function<void()> {
        const std::uint32_t id = sys->WatchDescriptor(fd, POLLIN, std::move(ready));
        if (id == 0) return {};
        return [sys, id] { sys->UnwatchDescriptor(id); };
    };
}

}  // namespace vyx::platform::ui
