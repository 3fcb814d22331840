/*
 * Splits a command line in one pass from left to right and builds one by the same quote and
 * backslash rules. Joining doubles just those backslashes that splitting would halve, so a change
 * to one function needs its match in the other. Neither reports an error: an unclosed quote runs
 * to the end of the text.
 */
#include "platform/process/command_line.h"

namespace vyx::platform::process {

std::vector<std::string> SplitCommandLine(std::string_view s) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        while (i < n && isBlank(s[i])) ++i;
        if (i >= n) break;
        std::string arg;
        bool inQuotes = false;
        while (i < n) {
            char c = s[i];
            if (!inQuotes && isBlank(c)) break;
            if (c == '\\') {
                std::size_t count = 0;
                while (i < n && s[i] == '\\') {
                    ++count;
                    ++i;
                }
                // Three backslashes and a quote give one backslash (3 / 2) and a literal quote,
                // which is skipped here so that it cannot toggle quoting.
                if (i < n && s[i] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                    // an even count leaves the quote for the next round
                } else {
                    arg.append(count, '\\');
                }
                continue;
            }
            if (c == '"') {
                // The pair adds one quote and quoting stays on: "a""b" becomes a"b.
                if (inQuotes && i + 1 < n && s[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                inQuotes = !inQuotes;
                ++i;
                continue;
            }
            arg.push_back(c);
            ++i;
        }
        // Reached for an empty argument too, which is how "" is kept; trailing blanks end the loop
        // earlier.
        args.push_back(std::move(arg));
    }
    return args;
}

std::string JoinCommandLine(const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (k > 0) out.push_back(' ');
        bool needQuotes = a.empty() || a.find_first_of(" \t\r\n\"") != std::string::npos;
        if (!needQuotes) {
            out += a;
            continue;
        }
        out.push_back('"');
        // A run of backslashes is held back until the character after it shows whether it must be
        // doubled.
        std::size_t backslashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') {
                // One backslash before a quote becomes three: two for itself and one to make the
                // quote literal.
                out.append(backslashes * 2 + 1, '\\');
                out.push_back('"');
            } else {
                out.append(backslashes, '\\');
                out.push_back(c);
            }
            backslashes = 0;
        }
        // A run at the end meets the closing quote, so it is doubled, or it would escape that
        // quote.
        out.append(backslashes * 2, '\\');
        out.push_back('"');
    }
    return out;
}

}  // namespace vyx::platform::process
