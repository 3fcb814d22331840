// One-line descriptions of the output formats and task kinds, shown beside
// each entry of the extended output-format list.
#pragma once

#include <string>
#include <string_view>

namespace modMain {

// The description of the key (compared lower-cased; "" when unknown), a tab,
// and the MEncoder note when the key carries the "/me" mark anywhere.
std::string GetFormatDescription(std::string_view formatKey);

}  // namespace modMain
