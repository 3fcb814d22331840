/*
 * Finds a language's code by lower-casing the name and scanning a small constant table.
 */
#include "app/language_codes.h"

#include "platform/runtime/vb.h"

#include <array>
#include <utility>

namespace modMain {
namespace {

// Names must be lower case to match. The size must equal the number of entries: a larger one would
// add empty pairs, and an empty name would then return "" instead of "und".
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kLanguages{{
    {"danish", "dan"},   {"dutch", "dut"},      {"english", "eng"},  {"french", "fre"},
    {"german", "ger"},   {"hebrew", "heb"},     {"italian", "ita"},  {"japanese", "jpn"},
    {"korean", "kor"},   {"polish", "pol"},     {"portuguese", "por"}, {"russian", "rus"},
    {"spanish", "spa"},  {"swedish", "swe"},    {"thai", "tha"},     {"chinese", "zho"},
}};

}  // namespace

std::string LanguageToIso639(std::string_view languageName) {
    const std::string name = vyx::vb::LCase(languageName);
    for (const auto& [language, code] : kLanguages)
        if (name == language) return std::string(code);
    return "und";
}

}  // namespace modMain
