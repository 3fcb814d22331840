// The text form of one hive's settings file: sections named by key path, each
// holding typed values. Lines that cannot be read are kept verbatim so that a
// rewrite never drops what a person typed into the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::settings {

enum class ValueType : std::uint8_t { String, ExpandString, Binary, Dword, MultiString };

struct StoredValue {
    ValueType type = ValueType::String;
    std::string data;
    bool operator==(const StoredValue&) const = default;
};

class SettingsDocument {
public:
    // Never fails: what cannot be parsed stays as raw text.
    static SettingsDocument Parse(std::string_view fileText);
    std::string Serialize() const;

    // Key paths and value names compare ASCII case-insensitively.
    std::optional<StoredValue> Find(std::string_view keyPath, std::string_view name) const;
    void Set(std::string_view keyPath, std::string_view name, StoredValue value);
    bool RemoveKey(std::string_view keyPath);
    bool RemoveValue(std::string_view keyPath, std::string_view name);
    std::size_t ValueCount() const;

    // Key paths and names that the file form cannot hold (line breaks, NUL,
    // "[" / "]" at the ends of a key, empty key).
    static bool IsStorableKey(std::string_view keyPath);

private:
    struct Item {
        bool raw = false;
        std::string text;  // raw line, or the value's name
        StoredValue value;
    };
    struct Section {
        std::string key;
        std::vector<Item> items;
    };
    Section* FindSection(std::string_view keyPath);
    const Section* FindSection(std::string_view keyPath) const;

    std::vector<std::string> preamble_;  // raw lines before the first section
    std::vector<Section> sections_;
};

}  // namespace vyx::platform::settings
