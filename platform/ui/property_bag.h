// The stored description of a control: named, typed values. A value equal to
// its key's default is not stored, and a missing key reads as the default the
// reader names, so a description holds only what differs from the defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vyx::platform::ui {

using Bytes = std::vector<std::uint8_t>;
using PropertyValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string, Bytes>;

class PropertyBag {
public:
    // The stored value converted to T (numbers between numeric types, texts
    // through Val/CStr), or `defaultValue` when the key is missing or the
    // value cannot be converted. A number outside an integer T's range reads
    // as the default too (never wrapped: a stored 300 is no byte 44), and the
    // read is logged. Keys compare case-insensitively.
    template <typename T>
    T ReadProperty(std::string_view name, T defaultValue) const;

    // Stores `value` unless it equals `defaultValue` (then the key is dropped).
    void WriteProperty(std::string_view name, PropertyValue value, const PropertyValue& defaultValue);

    // A description as a window's designer stores it: every value kept, also
    // one that equals its key's default.
    static PropertyBag Designed(std::initializer_list<std::pair<std::string_view, PropertyValue>> values);

    const PropertyValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return entries_.size(); }
    std::vector<std::string> Keys() const;
    void Clear() { entries_.clear(); }

    // One line per entry, "Name = t:value", in write order.
    std::string Serialize() const;
    static std::optional<PropertyBag> Parse(std::string_view text);

    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    std::vector<std::pair<std::string, PropertyValue>> entries_;
};

// Where a read that fell back to its default reports it: a callback the
// program sets (to its diagnostics log); without one the messages go nowhere.
void SetPropertyBagLogger(std::function<void(const std::string&)> logger);
void LogPropertyOutOfRange(std::string_view name, std::int64_t value);

// Conversions used by ReadProperty.
std::optional<bool> PropertyAsBool(const PropertyValue& v);
std::optional<std::int64_t> PropertyAsInt(const PropertyValue& v);
std::optional<double> PropertyAsDouble(const PropertyValue& v);
std::optional<std::string> PropertyAsText(const PropertyValue& v);

template <typename T>
T PropertyBag::ReadProperty(std::string_view name, T defaultValue) const {
    const PropertyValue* v = Find(name);
    if (!v) return defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        return PropertyAsBool(*v).value_or(defaultValue);
    } else if constexpr (std::is_integral_v<T>) {
        auto n = PropertyAsInt(*v);
        if (!n) return defaultValue;
        if (!std::in_range<T>(*n)) {
            LogPropertyOutOfRange(name, *n);
            return defaultValue;
        }
        return static_cast<T>(*n);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto d = PropertyAsDouble(*v);
        if (!d) return defaultValue;
        return static_cast<T>(*d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return PropertyAsText(*v).value_or(defaultValue);
    } else if constexpr (std::is_same_v<T, Bytes>) {
        if (auto* b = std::get_if<Bytes>(v)) return *b;
        return defaultValue;
    } else {
        static_assert(sizeof(T) == 0, "unsupported property type");
    }
}

}  // namespace vyx::platform::ui
