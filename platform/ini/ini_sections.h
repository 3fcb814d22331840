// An INI text read section by section in one pass, by the rules of
// IniDocument (first section of a name, ASCII case ignored), without
// keeping its lines: a list file of thousands of sections is read in time
// proportional to its size.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace vyx::platform::ini {

struct IniEntry {
    std::string_view key, value;  // as IniDocument gives them
};

// fn(name, entries) for the first section of each name, in file order, with
// every entry of that section in file order (a key named twice is there
// twice; the first counts). The views are parts of `text`.
void ForEachIniSection(std::string_view text,
                       const std::function<void(std::string_view name, std::span<const IniEntry> entries)>& fn);

}  // namespace vyx::platform::ini
