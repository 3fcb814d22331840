// A call that may block in the kernel (open() of a pipe, stat() on a stalled
// network share) made on a thread of its own, waited for a bounded time. A
// call that does not return in time is left to finish on its own; the caller
// goes on without its result.
#pragma once

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace vyx::platform::runtime {

// The result of `work()`, or no value when it took longer than `wait` (or no
// thread could be started). `abandoned` (may be null) is set when the caller
// stopped waiting, for a call that can be asked to give up.
template <typename T, typename Work>
std::optional<T> CallWithin(std::chrono::milliseconds wait, Work work,
                            std::shared_ptr<std::atomic<bool>> abandoned = nullptr) {
    struct State {
        std::mutex m;
        std::condition_variable cv;
        std::optional<T> result;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    try {
        std::thread([state, work = std::move(work)]() mutable {
            std::optional<T> r;
            try {
                r = work();
            } catch (...) {
            }
            std::lock_guard<std::mutex> lock(state->m);
            state->result = std::move(r);
            state->done = true;
            state->cv.notify_all();
        }).detach();
    } catch (...) {
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(state->m);
    if (!state->cv.wait_for(lock, wait, [&] { return state->done; })) {
        if (abandoned) abandoned->store(true);
        return std::nullopt;
    }
    return std::move(state->result);
}

}  // namespace vyx::platform::runtime
