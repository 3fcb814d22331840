/*
 * Walks the text once, gathering the entries of the current section and handing them over when the
 * next header or the end arrives.
 */
#include "platform/ini/ini_sections.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ini/ini_line.h"

namespace vyx::platform::ini {

void ForEachIniSection(std::string_view text,
                       const std::function<void(std::string_view, std::span<const IniEntry>)>& fn) {
    std::unordered_set<std::string> seen;  // section names in ASCII lower case
    std::vector<IniEntry> entries;
    std::string_view name;
    bool inSection = false, wanted = false;
    // The entries are cleared after the call, so the span is valid only during fn.
    auto flush = [&] {
        if (wanted) fn(name, entries);
        entries.clear();
    };
    ForEachIniLine(text, [&](std::string_view raw) {
        const IniLine line = ReadIniLine(raw, inSection);
        if (line.kind == IniLineKind::Section) {
            flush();
            inSection = true;
            name = line.name;
            // Insert reports false for a name seen before, and that section's entries are then
            // skipped.
            wanted = seen.insert(FoldedIniName(name)).second;
        } else if (line.kind == IniLineKind::Entry && wanted) {
            entries.push_back({line.name, line.value});
        }
    });
    // No header follows the last section, so it is handed over here.
    flush();
}

}  // namespace vyx::platform::ini
