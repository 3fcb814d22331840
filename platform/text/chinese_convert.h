// Traditional <-> simplified Chinese through OpenCC (t2s.json / s2t.json).
// When OpenCC or its data cannot be loaded the text comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::text {

std::string TraditionalToSimplified(std::string_view utf8);
std::string SimplifiedToTraditional(std::string_view utf8);
// True when the converter of that direction loaded (for diagnostics/tests).
bool ChineseConversionAvailable();

}  // namespace vyx::platform::text
