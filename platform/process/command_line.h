// Windows-style command lines: split into an argument vector by the rules a
// Windows program's start-up code applies, and join back for logs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyx::platform::process {

// Blanks and tabs separate arguments outside quotes. Quotes group and are
// removed; backslashes are literal except before a quote: 2n backslashes and
// a quote give n backslashes and the quote toggles quoting, 2n+1 give n
// backslashes and a literal quote. Inside quotes a doubled quote is a literal
// quote. Empty quoted arguments ("") are kept.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The reverse: a command line that SplitCommandLine turns back into `args`.
std::string JoinCommandLine(const std::vector<std::string>& args);

}  // namespace vyx::platform::process
