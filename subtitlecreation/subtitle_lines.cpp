#include "subtitlecreation/subtitle_lines.h"

#include "engine/subtitles/subtitle_readers.h"
#include "engine/subtitles/text_helpers.h"

namespace vyx::subtitleedit {

namespace {
constexpr std::string_view kArrow = "->";
}  // namespace

std::string StartPiece(std::string_view range) {
    const std::size_t at = range.find(kArrow);
    return std::string(at == std::string_view::npos ? range : range.substr(0, at));
}

std::string EndPiece(std::string_view range) {
    const std::size_t at = range.find(kArrow);
    if (at == std::string_view::npos) return {};
    range.remove_prefix(at + kArrow.size());
    const std::size_t next = range.find(kArrow);  // a third piece is not part of the end
    return std::string(next == std::string_view::npos ? range : range.substr(0, next));
}

std::string JoinRange(std::string_view start, std::string_view end) {
    std::string out;
    out.reserve(start.size() + end.size() + 2);
    out.append(start).append(kArrow).append(end);
    return out;
}

std::optional<SubtitleLine> ParseLineFormatLine(std::string_view line) {
    std::string clean;
    clean.reserve(line.size());
    for (char c : line) {
        if (c != '\r' && c != '\n') clean.push_back(c);
    }
    if (clean.find(kArrow) == std::string::npos) return std::nullopt;
    const std::size_t bar = clean.find('|');
    if (bar == std::string::npos) return std::nullopt;
    // The text is everything after the first "|", as the converter reads
    // the format: a bar in a cue's text stays.
    SubtitleLine out;
    out.TitleText = clean.substr(0, bar);
    out.Text = subtitles::StxtText(std::string_view(clean).substr(bar + 1));
    return out;
}

std::vector<SubtitleLine> ParseLineFormatText(std::string_view text) {
    std::vector<SubtitleLine> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        if (auto l = ParseLineFormatLine(text.substr(pos, end - pos))) out.push_back(std::move(*l));
        pos = end + 1;
    }
    return out;
}

std::string LineFormatLine(const SubtitleLine& line) {
    // Every break (CR LF, CR or LF) is one; the format writes it as a word,
    // since a real one would end the hand-over line.
    std::string text;
    text.reserve(line.Text.size());
    for (std::size_t i = 0; i < line.Text.size(); ++i) {
        const char c = line.Text[i];
        if (c == '\r') {
            text.push_back('\n');
            if (i + 1 < line.Text.size() && line.Text[i + 1] == '\n') ++i;
        } else {
            text.push_back(c);
        }
    }
    return line.TitleText + "|" +
           subtitles::ReplaceAll(subtitles::StxtEscaped(text), subtitles::kNewLineMarker, subtitles::kStxtNewLine);
}

}  // namespace vyx::subtitleedit
