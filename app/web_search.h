// Searching the web for a text with one of the named search services.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace modMain {

// The search address of the named engine (compared exactly, case and blanks
// included) for the query; no value for an unknown engine. Blanks of the
// query become "+", every other byte outside the unreserved URL characters
// is percent-encoded from the UTF-8 text, so the address is always valid.
std::optional<std::string> WebSearchAddress(std::string_view engineName, std::string_view query);

// Opens the search in the user's web browser (the address is one argument of
// the opener); nothing for an unknown engine. A failure of the opener is
// ignored. The owner window plays no part on this platform.
void WebSearch(std::intptr_t ownerWindow, std::string_view engineName, std::string_view query);

}  // namespace modMain
