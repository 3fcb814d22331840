// Text codecs between the program's UTF-8 strings and the byte encodings that
// files and tools use. Built on iconv; nothing throws.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vyx::platform::text {

// Code pages by their Windows numbers.
enum class CodePage : int {
    Gbk = 936,       // "ANSI" of the program
    Big5 = 950,
    Utf16LE = 1200,
    Utf16BE = 1201,
    Utf32LE = 12000,
    Utf32BE = 12001,
    Utf8 = 65001,
};

// bytes -> UTF-8. Invalid or incomplete sequences become U+FFFD each. A
// byte-order mark is kept as U+FEFF: strip it first (see DetectBom).
std::string Decode(std::string_view bytes, CodePage cp);
// Like Decode, but no value when any byte sequence is invalid.
std::optional<std::string> DecodeStrict(std::string_view bytes, CodePage cp);
// UTF-8 -> bytes. Characters the code page cannot hold become "?", as Windows
// does; invalid UTF-8 input bytes become "?" as well. No byte-order mark.
std::string Encode(std::string_view utf8, CodePage cp);
// Like Encode, but no value when a character cannot be represented.
std::optional<std::string> EncodeStrict(std::string_view utf8, CodePage cp);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates,
// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Makes any byte string valid UTF-8: invalid bytes become U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// The ANSI rule: bytes valid as UTF-8 are taken as UTF-8, others as GBK.
std::string DecodeAnsi(std::string_view bytes);
// Writing ANSI is writing GBK.
std::string EncodeAnsi(std::string_view utf8);

// Byte-order marks: the code page a BOM at the start names and its length.
struct Bom {
    CodePage cp;
    std::size_t length;
};
std::optional<Bom> DetectBom(std::string_view bytes);
std::string_view BomBytes(CodePage cp);  // empty for code pages without one

}  // namespace vyx::platform::text
