// Internal: stepping through UTF-8 by characters. An invalid byte is one
// character of its own, so every byte string has defined positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vyx::vb::detail {

// Whether every byte is ASCII: then characters and bytes are one, and the
// callers count positions without stepping.
inline bool IsAscii(std::string_view s) {
    unsigned char any = 0;
    for (const char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}
// Length in bytes of the character starting at s[i] (1 for an invalid byte).
std::size_t CharBytes(std::string_view s, std::size_t i);
// Bytes from `from` up to the first invalid byte (s.size() when the rest is
// valid UTF-8); runs of ASCII are skipped a word at a time.
std::size_t ValidUtf8Prefix(std::string_view s, std::size_t from = 0);
// Code point of the character at s[i]; the byte value for an invalid byte.
std::int32_t CodePointAt(std::string_view s, std::size_t i);

}  // namespace vyx::vb::detail
