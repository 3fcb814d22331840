// An indexed group of like controls with one handler per event, which gets
// the index of the control that raised it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/event.h"

namespace vyx::platform::ui {

template <typename T>
class ControlArray {
public:
    // Adds the control under `index` (replacing one there); sets its Index;
    // connects the array's handlers to it.
    T& Load(int index, std::unique_ptr<T> control) {
        T& ref = *control;
        ref.SetIndex(index);
        for (auto& connect : connectors_) connect(index, ref);
        items_[index] = std::move(control);
        return ref;
    }
    // Removes the control; its destruction waits for `deleteLater` when given.
    void Unload(int index, const std::function<void(std::function<void()>)>& deleteLater = {}) {
        auto it = items_.find(index);
        if (it == items_.end()) return;
        std::shared_ptr<T> owned(std::move(it->second));
        items_.erase(it);
        if (deleteLater) deleteLater([owned]() mutable { owned.reset(); });
    }
    T* Item(int index) const {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.get();
    }
    T* operator[](int index) const { return Item(index); }
    bool Contains(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    std::vector<int> Indices() const {
        std::vector<int> v;
        for (auto& [i, _] : items_) v.push_back(i);
        return v;
    }

    // One handler for `event` of every member, present and future.
    template <typename... A, typename F>
    void On(Event<A...> T::*event, F handler) {
        auto fn = std::make_shared<std::function<void(int, A...)>>(std::move(handler));
        auto connect = [event, fn](int index, T& c) {
            (c.*event).Connect([fn, index](A... args) { (*fn)(index, args...); });
        };
        for (auto& [i, c] : items_) connect(i, *c);
        connectors_.push_back(connect);
    }

private:
    std::map<int, std::unique_ptr<T>> items_;
    std::vector<std::function<void(int, T&)>> connectors_;
};

}  // namespace vyx::platform::ui
