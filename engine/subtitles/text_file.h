// Whole text files in six encodings, chosen by or marked with a byte-order
// mark. Texts are UTF-8 in memory; "ANSI" files are GBK, read by the ANSI rule
// (bytes valid as UTF-8 are UTF-8). Nothing throws: failures give the empty
// text, false or -1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::subtitles {

// Codes of TextEncodingCode.
namespace TextEncodingCode {
inline constexpr std::int32_t Detect = -1;  // load: from the mark; save: keep the file's
inline constexpr std::int32_t Ansi = 0;
inline constexpr std::int32_t Utf8 = 1;
inline constexpr std::int32_t Utf16LE = 2;
inline constexpr std::int32_t Utf16BE = 3;
inline constexpr std::int32_t Utf32LE = 4;
inline constexpr std::int32_t Utf32BE = 5;
}  // namespace TextEncodingCode

// dwFirst: the first four bytes as a little-endian value (missing bytes 0).
// Returns the mark length and sets fmt to the code found (0 without a mark).
std::int32_t UEFCheckBOM(std::uint32_t dwFirst, std::int32_t& fmt);
// Mark of fmt (written low byte first); 0 and no mark outside 1 to 5.
std::int32_t UEFMakeBOM(std::int32_t fmt, std::uint32_t& dwFirst);
// Code of the file's mark (0 to 5), -1 when it cannot be opened.
std::int32_t UEFCheckTextFileFormat(const std::string& Filename);

// The file's text without its mark. With fmt -1 the code found is written back.
std::string UEFLoadTextFile(const std::string& Filename, std::int32_t& fmt);
std::string UEFLoadTextFile(const std::string& Filename, std::int32_t&& fmt);
std::string UEFLoadTextFile(const std::string& Filename);

// Writes the text in fmt (0 to 3; -1 only when appending: the file's own, or
// DefFmt for an empty file). True when the text was written.
bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend,
                     std::int32_t& fmt, std::int32_t DefFmt = TextEncodingCode::Ansi);
// The same for a code given as a value (the caller does not want it back).
bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend,
                     std::int32_t&& fmt, std::int32_t DefFmt = TextEncodingCode::Ansi);
bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend = false);

// The encoding a rewrite of an existing file keeps: the code of its mark,
// and for a file without one, UTF-8 (written without a mark) when its bytes
// are valid UTF-8 holding non-ASCII characters, else ANSI. A missing file,
// or one in an encoding that is not written, gives ANSI.
struct KeptTextEncoding {
    std::int32_t fmt = TextEncodingCode::Ansi;
    bool mark = true;  // false: the file's UTF-8 had no mark and gets none
};
KeptTextEncoding KeptEncodingOf(const std::string& Filename);

// The whole file's bytes; no value when it cannot be read or is 2 GiB or more.
std::optional<std::string> ReadTextFileBytes(const std::string& Filename);

// Decoding of loaded bytes as UEFLoadTextFile does it (mark handling included).
std::string DecodeTextBytes(std::string_view bytes, std::int32_t& fmt);
// The same, taking over the bytes where they need no decoding.
std::string DecodeTextBytes(std::string&& bytes, std::int32_t& fmt);
// The bytes of a text in a code as saving writes them (no mark); false for
// codes that are not written.
bool EncodeTextBytes(std::string_view text, std::int32_t fmt, std::string& out);
// A whole new file of the text in fmt (0 to 3): its mark, then the text;
// false for other codes and for a text that encodes to nothing.
bool TextFileBytes(std::string_view text, std::int32_t fmt, std::string& out);
// The same in place: `text` becomes the file's bytes (unchanged on false).
bool TextFileBytesInPlace(std::string& text, std::int32_t fmt);

}  // namespace vyx::subtitles
