/*
 * Ties file extensions, format codes, readers and writers together through one constant table. A
 * path is reduced to its extension, the extension finds a row, and the row's code later leads
 * ReadLine or WriteSubtitleText back to the function to call. Unknown formats differ by direction:
 * an input gets no code, while an output falls back to SSA.
 */
#include "engine/subtitles/subtitle_format.h"

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/subtitle_writers.h"
#include "platform/runtime/path_separator.h"

namespace vyx::subtitles {
namespace {

namespace F = SubtitleFormatCode;
using R = SubtitleReader;

// A format with one extension leaves the second slot an empty view. The first match wins, so a
// code or extension repeated further down would not be found.
constexpr SubtitleFormatRow kFormats[] = {
    {F::PlainText, {"txt"}, &R::ReadPlainText, &WritePlainText},
    {F::SubRip, {"srt", "utf"}, &R::ReadSubRip, &WriteSubRip},
    {F::Ssa, {"ssa", "ass"}, &R::ReadSsa, &WriteSsa},
    {F::Lrc, {"lrc"}, &R::ReadLrc, &WriteLrc},
    {F::KaraokeScript, {"ksc"}, &R::ReadKaraokeScript, &WriteKaraokeScript},
    {F::XmlLyric, {"krc"}, &R::ReadXmlLyric, &WriteXmlLyric},
    {F::Sami, {"smi", "sami"}, &R::ReadSami, &WriteSami},
    {F::Snc, {"snc"}, &R::ReadSnc, &WriteSnc},
    {F::Qly, {"qly"}, &R::ReadQly, &WriteQly},
    {F::Stl, {"stl"}, &R::ReadStl, &WriteStl},
    {F::Vsf, {"vsf"}, &R::ReadVsf, &WriteVsf},
    {F::Dks, {"dks"}, &R::ReadDks, &WriteDks},
    {F::Stxt, {"stxt"}, &R::ReadStxt, &WriteStxt},
};

const SubtitleFormatRow* RowOfExtension(std::string_view ext) {
    // Empty slots are skipped because a path ending in "." has an empty extension, which would
    // otherwise match the free slot of the first row and pass for plain text.
    for (const SubtitleFormatRow& row : kFormats)
        for (std::string_view e : row.extensions)
            if (!e.empty() && e == ext) return &row;
    return nullptr;
}

}  // namespace

std::span<const SubtitleFormatRow> SubtitleFormats() { return kFormats; }

const SubtitleFormatRow* FindSubtitleFormat(std::int32_t code) {
    for (const SubtitleFormatRow& row : kFormats)
        if (row.code == code) return &row;
    return nullptr;
}

std::string SubtitleExtension(std::string_view path) {
    const std::size_t dot = platform::ExtensionDot(path);  // a dot in a folder name starts none
    std::string ext(dot == std::string_view::npos ? path : path.substr(dot + 1));
    // ASCII letters alone are lowered, whatever the locale, so bytes of multi-byte characters stay
    // intact: "Film.SRT" gives "srt".
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext;
}

// The comparison is exact, so "SRT" must be lowered by the caller first.
bool IsSubtitleExtension(std::string_view extension) { return RowOfExtension(extension) != nullptr; }

std::optional<std::int32_t> InputFormatCode(std::string_view path) {
    if (const SubtitleFormatRow* row = RowOfExtension(SubtitleExtension(path))) return row->code;
    return std::nullopt;
}

std::int32_t OutputFormatCode(std::string_view path) { return InputFormatCode(path).value_or(F::Ssa); }

void SubtitleReader::ReadLine(std::int32_t formatCode, std::string_view line, std::vector<std::string>& cues) {
    // The row holds a member pointer, called on this object so that a reader can keep state
    // between lines. A code without a row drops the line.
    if (const SubtitleFormatRow* row = FindSubtitleFormat(formatCode)) (this->*row->read)(line, cues);
}

void WriteSubtitleText(std::int32_t formatCode, const WriterContext& c, std::string& out) {
    const SubtitleFormatRow* row = FindSubtitleFormat(formatCode);
    (row ? row->write : &WriteSsa)(c, out);
}

}  // namespace vyx::subtitles
