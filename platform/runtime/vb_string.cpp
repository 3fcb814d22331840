// Character-based string functions on UTF-8 text.
#include "platform/runtime/utf8_chars.h"
#include "platform/runtime/vb.h"

#include <algorithm>

namespace vyx::vb {

using detail::CharBytes;

// Counts characters, not bytes: pure ASCII text has one byte for each, other text is walked from
// one character start to the next.
std::int32_t Len(std::string_view s) {
    if (detail::IsAscii(s)) return static_cast<std::int32_t>(s.size());
    std::int32_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++n;
    return n;
}

// Turns a count of characters into the byte offset just after them. A count past the end gives the
// size of the text, so callers can pass the result straight to substr.
std::size_t ByteOffset(std::string_view s, std::int64_t chars) {
    if (chars <= 0) return 0;
    const std::size_t plain = static_cast<std::size_t>(std::min<std::int64_t>(chars, static_cast<std::int64_t>(s.size())));
    // The wanted characters take at least one byte each, so if that many leading bytes are all
    // ASCII, the count is already the offset. For "aéb" and 2 the second byte is not ASCII, and
    // the walk below gives 1 + 2 = 3.
    if (detail::IsAscii(s.substr(0, plain))) return plain;
    std::size_t i = 0;
    for (; i < s.size() && chars > 0; --chars) i += CharBytes(s, i);
    return i;
}

std::int32_t AscW(std::string_view s) { return s.empty() ? 0 : detail::CodePointAt(s, 0); }

std::string ChrW(std::int32_t cp) {
    std::string out;
    // Surrogates and numbers beyond U+10FFFF have no UTF-8 form, so they become the replacement
    // character U+FFFD.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits of the code point: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Positions count characters from 1, and a negative length means the rest of the text. Mid("aéb",
// 2, 1) starts at byte 1, finds that one character from there takes 2 bytes, and returns "é".
std::string Mid(std::string_view s, std::int64_t start, std::int64_t length) {
    if (start < 1) start = 1;
    const std::size_t b = ByteOffset(s, start - 1);
    if (length < 0) return std::string(s.substr(b));
    const std::size_t e = b + ByteOffset(s.substr(b), length);
    return std::string(s.substr(b, e - b));
}

std::string Left(std::string_view s, std::int64_t length) {
    if (length <= 0) return {};
    return std::string(s.substr(0, ByteOffset(s, length)));
}

std::string Right(std::string_view s, std::int64_t length) {
    if (length <= 0) return {};
    const std::int64_t n = Len(s);
    // Returning here keeps n - length above zero below, where it is the number of leading
    // characters to skip.
    if (length >= n) return std::string(s);
    return std::string(s.substr(ByteOffset(s, n - length)));
}

namespace {

// Folds ASCII letters only. Bytes of multi-byte characters pass unchanged and the length never
// changes, which lets the comparisons below work byte by byte.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchAt(std::string_view s, std::size_t i, std::string_view f, Compare cmp) {
    // Needs i to be at most s.size(), or the unsigned subtraction would wrap. The check also keeps
    // s[i + k] inside the text.
    if (s.size() - i < f.size()) return false;
    if (cmp == Compare::Binary) return s.compare(i, f.size(), f) == 0;
    for (std::size_t k = 0; k < f.size(); ++k)
        if (Fold(s[i + k]) != Fold(f[k])) return false;
    return true;
}

// Byte offsets of character starts, plus the end.
std::vector<std::size_t> CharStarts(std::string_view s) {
    // For "aéb" the result is 0, 1, 3, 4: entry k is where character k + 1 begins and also where
    // character k ends. InStrRev relies on both readings.
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < s.size(); i += CharBytes(s, i)) v.push_back(i);
    v.push_back(s.size());
    return v;
}

}  // namespace

// Returns the 1-based character position of the first match at or after start, or 0 when there is
// none.
std::int32_t InStr(std::string_view s, std::string_view f, std::int64_t start, Compare cmp) {
    if (start < 1) start = 1;
    if (s.empty()) return 0;  // VB: an empty text holds nothing, not even ""
    // In ASCII text positions are bytes: no stepping by characters.
    const bool ascii = detail::IsAscii(s);
    const std::int64_t n = ascii ? static_cast<std::int64_t>(s.size()) : Len(s);
    // The position just after the last character is still allowed, so an empty search text is
    // found there: InStr("abc", "", 4) is 4, while a start of 5 gives 0.
    if (start > n + 1) return 0;
    if (f.empty()) return static_cast<std::int32_t>(start);
    std::size_t i = ascii ? static_cast<std::size_t>(start - 1) : ByteOffset(s, start - 1);
    if (ascii && cmp == Compare::Binary) {
        const std::size_t at = s.find(f, i);
        return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
    }
    // Only the case-insensitive comparison gets this far with ASCII text; the binary one has
    // returned above.
    if (ascii) {
        // The rest is compared only where the first character matches in either case.
        const char lower = Fold(f[0]);
        const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
        for (; i + f.size() <= s.size(); ++i)
            if ((s[i] == lower || s[i] == upper) && MatchAt(s, i, f, cmp)) return static_cast<std::int32_t>(i + 1);
        return 0;
    }
    // Trying only character starts keeps pos in step with i: in "aéb" the "b" lies at byte 3 but
    // is reported as position 3, not 4.
    for (std::int64_t pos = start; i < s.size(); ++pos, i += CharBytes(s, i))
        if (MatchAt(s, i, f, cmp)) return static_cast<std::int32_t>(pos);
    return 0;
}

std::int32_t InStrRev(std::string_view s, std::string_view f, std::int64_t start, Compare cmp) {
    const std::vector<std::size_t> starts = CharStarts(s);
    const std::int64_t n = static_cast<std::int64_t>(starts.size()) - 1;
    // A negative start means the end of the text. For an empty text that is 0, so the next line
    // answers 0.
    if (start < 0) start = n;
    if (start == 0 || start > n) return 0;
    if (f.empty()) return static_cast<std::int32_t>(start);
    // The match must end at or before character `start`.
    const std::size_t limit = starts[static_cast<std::size_t>(start)];
    for (std::int64_t pos = start; pos >= 1; --pos) {
        const std::size_t b = starts[static_cast<std::size_t>(pos - 1)];
        // The whole match has to fit before the limit, not just its beginning. InStrRev("abab",
        // "ab", 3) has limit 3, so the match at position 3, which ends at byte 4, is passed over
        // and the answer is 1.
        if (b + f.size() <= limit && MatchAt(s, b, f, cmp)) return static_cast<std::int32_t>(pos);
    }
    return 0;
}

std::string Replace(std::string_view s, std::string_view f, std::string_view with, Compare cmp) {
    // An empty search text would match everywhere without moving i forward, and the loop would not
    // end.
    if (f.empty()) return std::string(s);
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (MatchAt(s, i, f, cmp)) {
            out += with;
            // The scan goes on behind the match and never looks at inserted text, so a replacement
            // may contain the search text. Replace "aa" by "b" in "aaa" and the result is "ba".
            i += f.size();
        } else {
            const std::size_t n = CharBytes(s, i);
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

// An empty text gives no parts at all, not one empty part. Otherwise there is one part more than
// there are delimiters: "a,,b," gives "a", "", "b" and "".
std::vector<std::string> Split(std::string_view s, std::string_view delimiter) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    if (delimiter.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t b = 0;
    for (;;) {
        std::size_t e = s.find(delimiter, b);
        if (e == std::string_view::npos) {
            out.emplace_back(s.substr(b));
            return out;
        }
        out.emplace_back(s.substr(b, e - b));
        b = e + delimiter.size();
    }
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += delimiter;
        out += parts[i];
    }
    return out;
}

std::string LTrim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string Trim(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    // The second search cannot fail, because the first has found a character other than a space.
    // Tabs and line breaks are not trimmed.
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string UCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Fold(c);
    return out;
}

int StrComp(std::string_view a, std::string_view b, Compare cmp) {
    if (cmp == Compare::Text) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Compared as unsigned, so that bytes of non-ASCII characters sort after ASCII, as
            // they do in the binary comparison. Folding to lower case puts "_" before "A" here,
            // while the binary order puts it after.
            const auto x = static_cast<unsigned char>(Fold(a[i]));
            const auto y = static_cast<unsigned char>(Fold(b[i]));
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool TextEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;  // the settings' lookups call this in their loops
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

std::string Space(std::int64_t n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

std::string String(std::int64_t n, std::string_view ch) {
    if (n < 1 || ch.empty()) return {};
    // Only the first character of ch is repeated, with all its bytes: String(3, "éa") is "ééé", 6
    // bytes long.
    const std::string_view c = ch.substr(0, CharBytes(ch, 0));
    std::string out;
    out.reserve(c.size() * static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out += c;
    return out;
}

}  // namespace vyx::vb
