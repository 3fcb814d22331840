// Descriptors served by the message pumps: each pump looks at them without
// waiting, and the host's waits end when one is ready.
#include <poll.h>

#include <algorithm>

#include "platform/ui/window_internal.h"

namespace vyx::platform::ui {

std::uint32_t WindowSystem::WatchDescriptor(int fd, short events, std::function<void()> ready) {
    if (fd < 0 || !ready) return 0;
    Impl& I = *impl_;
    const std::uint32_t id = I.nextWatch++;
    I.watches.push_back({id, fd, events, std::make_shared<std::function<void()>>(std::move(ready))});
    I.host.WatchDescriptor(fd, events);
    return id;
}

void WindowSystem::UnwatchDescriptor(std::uint32_t id) {
    Impl& I = *impl_;
    auto it = std::find_if(I.watches.begin(), I.watches.end(), [&](const DescriptorWatch& w) { return w.id == id; });
    if (it == I.watches.end()) return;
    const int fd = it->fd;
    it->ready.reset();  // a handler running now sees itself gone
    I.watches.erase(it);
    if (std::none_of(I.watches.begin(), I.watches.end(), [&](const DescriptorWatch& w) { return w.fd == fd; }))
        I.host.UnwatchDescriptor(fd);
}

bool WindowSystem::Impl::PollDescriptors() {
    if (watches.empty()) return false;
    std::vector<pollfd> fds;
    fds.reserve(watches.size());
    for (const DescriptorWatch& w : watches) fds.push_back({w.fd, w.events, 0});
    if (::poll(fds.data(), fds.size(), 0) <= 0) return false;
    // A copy: handlers may watch or unwatch.
    std::vector<DescriptorWatch> ready;
    std::vector<std::uint32_t> closed;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // A descriptor closed under its watch would be reported at every pump.
        if (fds[i].revents & POLLNVAL) closed.push_back(watches[i].id);
        else if (fds[i].revents) ready.push_back(watches[i]);
    }
    for (std::uint32_t id : closed) self->UnwatchDescriptor(id);
    for (DescriptorWatch& w : ready) {
        const bool live = std::any_of(watches.begin(), watches.end(), [&](const DescriptorWatch& x) { return x.id == w.id; });
        if (!live || !*w.ready) continue;
        try {
            (*w.ready)();
        } catch (...) {
        }
        // The host watches on for the next wait.
        if (std::any_of(watches.begin(), watches.end(), [&](const DescriptorWatch& x) { return x.id == w.id; }))
            host.WatchDescriptor(w.fd, w.events);
    }
    return !ready.empty();
}

}  // namespace vyx::platform::ui
