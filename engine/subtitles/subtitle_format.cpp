#include "engine/subtitles/subtitle_format.h"

#include <array>
#include <utility>

namespace vyx::subtitles {
namespace {

constexpr std::array<std::pair<std::string_view, std::int32_t>, 16> kExtensions = {{
    {"txt", 0}, {"srt", 1}, {"utf", 1}, {"ssa", 2}, {"ass", 2}, {"lrc", 3}, {"ksc", 4}, {"krc", 5},
    {"smi", 6}, {"sami", 6}, {"snc", 7}, {"qly", 8}, {"stl", 9}, {"vsf", 10}, {"dks", 11}, {"stxt", 99},
}};

}  // namespace

std::string SubtitleExtension(std::string_view path) {
    std::size_t dot = path.rfind('.');
    std::string ext(dot == std::string_view::npos ? path : path.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext;
}

std::optional<std::int32_t> InputFormatCode(std::string_view path) {
    const std::string ext = SubtitleExtension(path);
    for (const auto& [e, code] : kExtensions)
        if (e == ext) return code;
    return std::nullopt;
}

std::int32_t OutputFormatCode(std::string_view path) {
    return InputFormatCode(path).value_or(SubtitleFormatCode::Ssa);
}

}  // namespace vyx::subtitles
