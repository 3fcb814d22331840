// The checks of the profile and preset fuzz targets, shared with the tests
// that replay their seeds: a reader never fails, and what it gives back
// keeps its promises.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "panels/settings/settings_commands.h"
#include "panels/settings/user_profiles.h"
#include "platform/text/codec.h"

namespace vyx::fuzz {

inline void CheckProfileReader(std::string_view bytes) {
    const auto items = modCore::ReadProfileItems(bytes, "VYX");
    if (!items) return;
    Check(bytes.size() <= modCore::kMaxProfileBytes, "an oversized file is refused");
    for (const auto& [key, value] : *items) {
        bool known = false;
        for (std::string_view k : modCore::ProfileKeys()) known = known || k == key;
        Check(known, "only profile keys are taken");
        Check(platform::text::IsValidUtf8(value), "values are UTF-8");
    }
    Check(!modCore::ReadProfileItems(bytes, "VYX-other").has_value(), "a profile of another variant is refused");
}

inline void CheckPresetReader(std::string_view bytes) {
    const std::string options = modCore::PresetBytesToOptions(bytes);
    Check(options.find('\n') == std::string::npos && options.find('\r') == std::string::npos,
          "options are one line");
    Check(options.empty() || options.front() != ' ', "no blank in front");
    if (bytes.size() + 3 <= modCore::kMaxPresetBytes && platform::text::IsValidUtf8(bytes))
        Check(modCore::PresetBytesToOptions("\xEF\xBB\xBF" + std::string(bytes)) == options,
              "a byte-order mark in front changes nothing");
    Check(platform::text::IsValidUtf8(options), "options are UTF-8");
}

}  // namespace vyx::fuzz
