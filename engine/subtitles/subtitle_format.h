// Subtitle and lyric formats by file extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vyx::subtitles {

namespace SubtitleFormatCode {
inline constexpr std::int32_t PlainText = 0;      // txt
inline constexpr std::int32_t SubRip = 1;         // srt, utf
inline constexpr std::int32_t Ssa = 2;            // ssa, ass, and any unknown output
inline constexpr std::int32_t Lrc = 3;            // lrc
inline constexpr std::int32_t KaraokeScript = 4;  // ksc
inline constexpr std::int32_t XmlLyric = 5;       // krc
inline constexpr std::int32_t Sami = 6;           // smi, sami
inline constexpr std::int32_t Snc = 7;            // snc
inline constexpr std::int32_t Qly = 8;            // qly
inline constexpr std::int32_t Stl = 9;            // stl
inline constexpr std::int32_t Vsf = 10;           // vsf
inline constexpr std::int32_t Dks = 11;           // dks
inline constexpr std::int32_t Stxt = 99;          // stxt, the editor's line format
}  // namespace SubtitleFormatCode

// The text after the last "." of the path (the whole path without one), lower-cased.
std::string SubtitleExtension(std::string_view path);
// Format of an input file; no value for an extension the converter cannot read.
std::optional<std::int32_t> InputFormatCode(std::string_view path);
// Format of an output file; unknown extensions are written as SSA.
std::int32_t OutputFormatCode(std::string_view path);

}  // namespace vyx::subtitles
