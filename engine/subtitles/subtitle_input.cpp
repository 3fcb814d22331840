#include "engine/subtitles/subtitle_input.h"

#include "engine/subtitles/text_file.h"
#include "platform/text/chinese_convert.h"
#include "platform/text/codec.h"

namespace vyx::subtitles {

namespace tx = vyx::platform::text;

std::string ConvertChineseLine(std::string_view line, std::int32_t mode) {
    if (mode == 1) return tx::TraditionalToSimplified(line);
    if (mode == 2) return tx::Decode(tx::Encode(line, tx::CodePage::Big5), tx::CodePage::Gbk);
    return std::string(line);
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t at = text.find('\n', from);
        std::string_view piece = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        std::string line;
        line.reserve(piece.size());
        for (char ch : piece)
            if (ch != '\r') line.push_back(ch);
        if (at == std::string_view::npos) {
            if (!line.empty()) lines.push_back(std::move(line));
            break;
        }
        lines.push_back(std::move(line));
        from = at + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> LoadSubtitleLines(const std::string& path, std::int32_t chineseMode) {
    std::optional<std::string> bytes = ReadTextFileBytes(path);
    if (!bytes) return std::nullopt;
    std::int32_t found = -1;
    std::string text = DecodeTextBytes(*bytes, found);
    // A Big5 file without a mark: its bytes are Big5, not GBK.
    if (chineseMode == 1 && found == 0 && !tx::IsValidUtf8(*bytes)) text = tx::Decode(*bytes, tx::CodePage::Big5);
    if (text.empty()) return std::nullopt;
    std::vector<std::string> lines = SplitTextLines(text);
    if (chineseMode == 1 || chineseMode == 2)
        for (auto& line : lines) line = ConvertChineseLine(line, chineseMode);
    return lines;
}

}  // namespace vyx::subtitles
