// Language names to ISO 639-2 codes, for the language tag of a subtitle track.
#pragma once

#include <string>
#include <string_view>

namespace modMain {

// The three-letter code of an English language name, compared whole after
// lower-casing (no trimming); "und" for any other name, the empty one too.
std::string LanguageToIso639(std::string_view languageName);

}  // namespace modMain
