// Subtitle and lyric formats: one row per format code with its file
// extensions, its line reader and its writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vyx::subtitles {

class SubtitleReader;
struct WriterContext;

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

struct SubtitleFormatRow {
    std::int32_t code;
    // Lower-case extensions that are read and written in this format; the
    // order of the rows and of the extensions is the order they are matched in.
    std::array<std::string_view, 2> extensions;
    void (SubtitleReader::*read)(std::string_view line, std::vector<std::string>& cues);
    void (*write)(const WriterContext& c, std::string& out);
};

std::span<const SubtitleFormatRow> SubtitleFormats();
// The row of a format code; nullptr for a code without one.
const SubtitleFormatRow* FindSubtitleFormat(std::int32_t code);

// The text after the last "." of the path's last component (the whole path
// without one), lower-cased.
std::string SubtitleExtension(std::string_view path);
// Whether a lower-case extension names a format the converter reads.
bool IsSubtitleExtension(std::string_view extension);
// Format of an input file; no value for an extension the converter cannot read.
std::optional<std::int32_t> InputFormatCode(std::string_view path);
// Format of an output file; unknown extensions are written as SSA.
std::int32_t OutputFormatCode(std::string_view path);

}  // namespace vyx::subtitles
