// A one-shot timer as a descriptor, so a message loop that watches
// descriptors can wait for the end of a wait among its other work.
#pragma once

#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace vyx::platform::system {

// Readable once `after` has passed; -1 when the kernel gives none.
inline int TimerDescriptor(std::chrono::milliseconds after) {
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (fd < 0) return -1;
    itimerspec t{};
    t.it_value.tv_sec = static_cast<time_t>(after.count() / 1000);
    t.it_value.tv_nsec = static_cast<long>(after.count() % 1000) * 1000000L;
    if (::timerfd_settime(fd, 0, &t, nullptr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace vyx::platform::system
