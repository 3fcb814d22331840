/*
 * Decides whether a file name fits a Windows-style pattern. Name and pattern are first turned into
 * vectors of folded character codes, which one backtracking loop compares. The special endings
 * ".*" and "." are cut off before that, so the loop itself needs to know just "*" and "?".
 */
#include "platform/files/wildcard.h"

#include <cstdint>
#include <vector>

namespace vyx::platform::files {

namespace {

// Splits UTF-8 into characters (a stray byte is one character of its own) and
// folds ASCII letters, so "?" takes whole Chinese characters.
std::vector<std::uint32_t> Characters(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < len; ++k) v = (v << 8) | static_cast<unsigned char>(s[i + k]);
        if (len == 1 && c >= 'A' && c <= 'Z') v = c + 32;
        // A stray byte is marked in bit 31: a lone 0xE4 becomes 0x800000E4, while a whole
        // three-byte character stays below bit 24.
        out.push_back(v | (static_cast<std::uint32_t>(len == 1 && c >= 0x80) << 31));
        i += len;
    }
    return out;
}

bool Match(const std::vector<std::uint32_t>& name, const std::vector<std::uint32_t>& pat) {
    std::size_t n = 0, p = 0, starP = SIZE_MAX, starN = 0;
    while (n < name.size()) {
        if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pat.size() && (pat[p] == '?' || pat[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != SIZE_MAX) {
            // On a mismatch the latest "*" takes one more character and the rest is tried again.
            // For "aab" against "*ab", the first "a" fits, then "a" meets "b"; the star takes the
            // first "a" and "ab" fits from there. Earlier stars need no second try.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return false;
    if (pattern == "*.*" || pattern == "*") return true;
    auto nameChars = Characters(name);
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        if (Match(nameChars, Characters(pattern.substr(0, pattern.size() - 2)))) return true;
        return Match(nameChars, Characters(pattern));
    }
    if (pattern.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        return Match(nameChars, Characters(pattern.substr(0, pattern.size() - 1)));
    }
    return Match(nameChars, Characters(pattern));
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace vyx::platform::files
