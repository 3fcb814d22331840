// The saved description of an engine as its window keeps it: named text
// entries with per-entry defaults, as a control's property bag works.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::engine {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored text of an entry; no value when the description has none.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    // Stores the entry; a value equal to its default is not kept.
    virtual void Write(std::string_view name, const std::string& value,
                       const std::string& defaultValue) = 0;
};

class MemoryPropertyBag : public PropertyBag {
public:
    std::optional<std::string> Read(std::string_view name) const override {
        auto it = entries_.find(std::string(name));
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }
    void Write(std::string_view name, const std::string& value,
               const std::string& defaultValue) override {
        if (value == defaultValue)
            entries_.erase(std::string(name));
        else
            entries_[std::string(name)] = value;
    }
    void Set(std::string_view name, std::string value) { entries_[std::string(name)] = std::move(value); }
    const std::map<std::string, std::string>& Entries() const { return entries_; }

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace vyx::engine
