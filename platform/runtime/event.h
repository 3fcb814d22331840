// Multicast event of the controls and the engine: handlers run synchronously in
// connection order. Raising survives a handler that disconnects itself or others,
// connects new handlers (they run from the next raise on) or destroys the raiser.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vyx {

using EventConnection = std::size_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventConnection Connect(Handler h) {
        state_->slots.push_back({++state_->nextId, std::move(h), true});
        return state_->nextId;
    }

    void Disconnect(EventConnection id) {
        for (auto& s : state_->slots)
            if (s.id == id) s.alive = false;
        Compact(*state_);
    }

    void DisconnectAll() {
        for (auto& s : state_->slots) s.alive = false;
        Compact(*state_);
    }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (auto& s : state_->slots) n += s.alive ? 1 : 0;
        return n;
    }

    // Raise the event. The state is held by a local reference, so destroying the
    // raiser inside a handler is safe; the remaining handlers still run.
    void operator()(Args... args) const {
        std::shared_ptr<State> st = state_;
        const std::size_t count = st->slots.size();
        ++st->depth;
        for (std::size_t i = 0; i < count && i < st->slots.size(); ++i) {
            if (!st->slots[i].alive) continue;
            Handler h = st->slots[i].fn;  // copy: the vector may grow inside the call
            h(args...);
        }
        --st->depth;
        Compact(*st);
    }

private:
    struct Slot {
        EventConnection id;
        Handler fn;
        bool alive;
    };
    struct State {
        std::vector<Slot> slots;
        EventConnection nextId = 0;
        int depth = 0;
    };
    static void Compact(State& st) {
        if (st.depth != 0) return;
        std::erase_if(st.slots, [](const Slot& s) { return !s.alive; });
    }
    std::shared_ptr<State> state_;
};

}  // namespace vyx
