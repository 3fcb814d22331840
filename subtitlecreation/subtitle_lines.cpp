#include "subtitlecreation/subtitle_lines.h"

namespace vyx::subtitleedit {

namespace {
constexpr std::string_view kArrow = "->";
constexpr std::string_view kFullWidthBar = "\xEF\xBD\x9C";  // U+FF5C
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
    const std::size_t bar2 = clean.find('|', bar + 1);
    SubtitleLine out;
    out.TitleText = clean.substr(0, bar);
    out.Text = clean.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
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
    std::string out = line.TitleText;
    out.push_back('|');
    for (char c : line.Text) {
        if (c == '|') {
            out.append(kFullWidthBar);
        } else if (c != '\r' && c != '\n') {  // a break would end the hand-over line
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace vyx::subtitleedit
