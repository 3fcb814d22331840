#include "engine/subtitles/text_helpers.h"

#include <algorithm>

#include "platform/runtime/vb.h"

namespace vyx::subtitles {

std::string_view TrimBlanks(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::vector<std::string_view> SplitAll(std::string_view s, std::string_view delimiter) {
    std::vector<std::string_view> out;
    if (delimiter.empty()) {
        out.push_back(s);
        return out;
    }
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(delimiter, from);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(from));
            return out;
        }
        out.push_back(s.substr(from, at - from));
        from = at + delimiter.size();
    }
}

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with) {
    if (find.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (;;) {
        std::size_t at = s.find(find, from);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(with);
        from = at + find.size();
    }
    out.append(s.substr(from));
    return out;
}

bool ContainsNoCase(std::string_view s, std::string_view word) {
    if (word.empty()) return true;
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    auto it = std::search(s.begin(), s.end(), word.begin(), word.end(),
                          [&](char a, char b) { return fold(a) == fold(b); });
    return it != s.end();
}

bool MatchesPattern(std::string_view text, std::string_view pattern) {
    if (const std::size_t star = pattern.find('*'); star != std::string_view::npos) {
        if (text.size() < star || !MatchesPattern(text.substr(0, star), pattern.substr(0, star))) return false;
        const std::string_view rest = pattern.substr(star + 1);
        for (std::size_t from = star; from <= text.size(); ++from)
            if (MatchesPattern(text.substr(from), rest)) return true;
        return false;
    }
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '#') {
            if (text[i] < '0' || text[i] > '9') return false;
        } else if (text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

bool IsNumericText(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    std::size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

std::int32_t Utf16Length(std::string_view s) {
    std::int32_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead or ASCII byte starts a character
        if (c >= 0xF0) ++n;           // outside the BMP: a surrogate pair
    }
    return n;
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The character of a code point an entity names; a hard space is a blank and
// control characters are blanks too, so no entity makes a line end.
void AppendEntityCharacter(std::string& out, std::uint32_t cp) {
    if (cp == 0xA0 || cp < 0x20) out += ' ';
    else if (cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) out += vb::ChrW(static_cast<std::int32_t>(cp));
}

struct NamedEntity {
    std::string_view name;
    std::uint32_t cp;
};
constexpr NamedEntity kNamedEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
};

// Length of the entity at s[0] ("&name;", "&#digits;" or "&#xhex;"), 0 when
// the text there is no entity; the entity's text goes to out.
std::size_t ReadEntity(std::string_view s, std::string& out) {
    std::size_t i = 1;
    if (i < s.size() && s[i] == '#') {
        ++i;
        const bool hex = i < s.size() && (s[i] == 'x' || s[i] == 'X');
        if (hex) ++i;
        const std::size_t from = i;
        std::uint32_t cp = 0;
        while (i < s.size() && (hex ? IsHexDigit(s[i]) : IsDigit(s[i]))) {
            const char c = s[i++];
            const std::uint32_t d = IsDigit(c) ? static_cast<std::uint32_t>(c - '0')
                                               : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
            cp = std::min<std::uint32_t>(cp * (hex ? 16 : 10) + d, 0x110000);
        }
        if (i == from || i >= s.size() || s[i] != ';') return 0;
        AppendEntityCharacter(out, cp);
        return i + 1;
    }
    const std::size_t from = i;
    while (i < s.size() && IsAsciiLetter(s[i])) ++i;
    if (i == from || i >= s.size() || s[i] != ';') return 0;
    const std::string name = vb::LCase(s.substr(from, i - from));
    for (const auto& e : kNamedEntities)
        if (e.name == name) AppendEntityCharacter(out, e.cp);
    return i + 1;  // an entity without a character here is dropped
}

}  // namespace

std::string StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendStrippedMarkup(out, text);
    return out;
}

void AppendStrippedMarkup(std::string& out, std::string_view text) {
    // Most lines hold no markup at all. (A plain loop: find_first_of searches
    // its set once for every character.)
    std::size_t i = 0;
    while (i < text.size() && text[i] != '<' && text[i] != '{' && text[i] != '&') ++i;
    out.append(text.substr(0, i));
    if (i == text.size()) return;
    while (i < text.size()) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const char third = i + 2 < text.size() ? text[i + 2] : '\0';
        // A tag: "<" and its name right after it ("</" and the name of a
        // closing tag, "<!" of a comment).
        if (c == '<' && (IsAsciiLetter(next) || (next == '/' && IsAsciiLetter(third)) || next == '!')) {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        // An override block: "{" followed by "\".
        if (c == '{' && next == '\\') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        if (c == '&') {
            if (std::size_t used = ReadEntity(text.substr(i), out)) {
                i += used;
                continue;
            }
        }
        out += c;
        ++i;
    }
}

std::string TextAfterNth(std::string_view text, std::string_view delimiter, std::int32_t n, bool wholeWhenAbsent) {
    if (delimiter.empty() || text.find(delimiter) == std::string_view::npos)
        return wholeWhenAbsent ? std::string(text) : std::string();
    std::size_t p = 0;  // 1-based byte position of the last hit, 0 after a miss
    for (std::int32_t k = 0; k < n; ++k) {
        std::size_t f = text.find(delimiter, p);
        p = f == std::string_view::npos ? 0 : f + 1;
    }
    if (p > 0) return std::string(text.substr(p - 1 + delimiter.size()));
    return vb::Mid(text, vb::Len(delimiter));
}

std::string StripMarkPairs(std::string_view text) {
    if (text.find_first_of("<&{") == std::string_view::npos) return std::string(text);
    std::string t(text);
    for (const auto& [open, close] : {std::pair{'<', '>'}, std::pair{'&', ';'}, std::pair{'{', '}'}}) {
        for (;;) {
            const std::size_t a = t.find(open);
            if (a == std::string::npos) break;
            const std::size_t b = t.find(close, a + 1);
            if (b == std::string::npos) break;  // no closing mark after an opening one
            const std::string pair = t.substr(a, b - a + 1);
            t = ReplaceAll(t, pair, "");
        }
    }
    return t;
}

void SortVariantArray(std::vector<std::string>& values) {
    // Texts that compare equal are identical, so an unstable sort gives the
    // same result as the original exchange sort, in n log n.
    std::sort(values.begin(), values.end());
}

}  // namespace vyx::subtitles
