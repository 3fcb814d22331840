/*
 * Measures, checks and decodes UTF-8 characters in a byte string. CharBytes alone judges validity,
 * and the others build on its length: ValidUtf8Prefix stops where a non-ASCII byte gets length 1,
 * and CodePointAt picks its bit mask by it. CharBytes and CodePointAt read s[i] unchecked, so i
 * must be below s.size().
 */
#include "platform/runtime/utf8_chars.h"

#include <cstring>

namespace vyx::vb::detail {

namespace {
bool Cont(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t CharBytes(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    const std::size_t left = s.size() - i;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return (left >= 2 && Cont(at(i + 1))) ? 2 : 1;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !Cont(at(i + 1)) || !Cont(at(i + 2))) return 1;
        const unsigned char c1 = at(i + 1);
        if (c == 0xE0 && c1 < 0xA0) return 1;   // overlong
        if (c == 0xED && c1 >= 0xA0) return 1;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !Cont(at(i + 1)) || !Cont(at(i + 2)) || !Cont(at(i + 3))) return 1;
        const unsigned char c1 = at(i + 1);
        if (c == 0xF0 && c1 < 0x90) return 1;
        // Above U+10FFFF, the last code point.
        if (c == 0xF4 && c1 >= 0x90) return 1;
        return 4;
    }
    return 1;
}

std::size_t ValidUtf8Prefix(std::string_view s, std::size_t i) {
    const std::size_t n = s.size();
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // The high bit may belong to any of the eight bytes, so the code below looks at s[i]
            // again before it calls CharBytes.
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t k = CharBytes(s, i);
        if (k == 1) return i;
        i += k;
    }
    return n;
}

std::int32_t CodePointAt(std::string_view s, std::size_t i) {
    const std::size_t n = CharBytes(s, i);
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c;
    // The lead byte gives the top bits and each later byte six more: E2 82 AC goes 0x2, 0x82,
    // 0x20AC.
    std::int32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

}  // namespace vyx::vb::detail
