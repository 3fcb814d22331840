#include "engine/subtitles/subtitle_input.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

namespace {

// 0x80 in each byte of v that is 0, nothing elsewhere.
constexpr std::uint64_t ZeroBytes(std::uint64_t v) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((v & low7) + low7) | v | low7);
}

// Drops every CR from the text and counts its LF characters, in one pass of
// eight bytes at a time (a text of many short lines has a CR in most words).
std::size_t DropCarriageReturns(std::string& text) {
    constexpr std::uint64_t kCR = 0x0D0D0D0D0D0D0D0Dull, kLF = 0x0A0A0A0A0A0A0A0Aull;
    char* p = text.data();
    const std::size_t n = text.size();
    std::size_t r = 0, w = 0, lf = 0;
    for (; r + 8 <= n; r += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + r, 8);
        lf += static_cast<std::size_t>(std::popcount(ZeroBytes(x ^ kLF)));
        if (ZeroBytes(x ^ kCR) == 0) {
            std::memcpy(p + w, &x, 8);  // w <= r: only bytes already read are overwritten
            w += 8;
            continue;
        }
        for (std::size_t k = 0; k < 8; ++k)
            if (p[r + k] != '\r') p[w++] = p[r + k];
    }
    for (; r < n; ++r) {
        if (p[r] == '\n') ++lf;
        if (p[r] != '\r') p[w++] = p[r];
    }
    text.resize(w);
    return lf;
}

}  // namespace

TextLines::TextLines(std::string& text) {
    count_ = DropCarriageReturns(text);
    all_ = text;
    if (!all_.empty() && all_.back() != '\n') ++count_;  // a last line without its end
}

std::optional<std::string_view> TextLines::Next() {
    if (from_ >= all_.size()) return std::nullopt;
    const std::size_t at = all_.find('\n', from_);
    const std::size_t end = at == std::string_view::npos ? all_.size() : at;
    const std::string_view line = all_.substr(from_, end - from_);
    from_ = end + 1;
    return line;
}

std::vector<std::string_view> SplitTextLinesInPlace(std::string& text) {
    TextLines walk(text);
    std::vector<std::string_view> lines;
    lines.reserve(walk.Count());
    while (auto line = walk.Next()) lines.push_back(*line);
    return lines;
}

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::string copy(text);
    const std::vector<std::string_view> views = SplitTextLinesInPlace(copy);
    return std::vector<std::string>(views.begin(), views.end());
}

std::optional<std::string> LoadSubtitleText(const std::string& path, std::int32_t chineseMode) {
    std::optional<std::string> bytes = ReadTextFileBytes(path);
    if (!bytes) return std::nullopt;
    std::int32_t found = -1;
    std::string text;
    // A Big5 file without a mark: its bytes are Big5, not GBK.
    if (chineseMode == 1 && !tx::IsValidUtf8(*bytes)) {
        text = DecodeTextBytes(*bytes, found);
        if (found == 0) text = tx::Decode(*bytes, tx::CodePage::Big5);
    } else {
        text = DecodeTextBytes(std::move(*bytes), found);
    }
    bytes.reset();
    if (text.empty()) return std::nullopt;
    if (chineseMode != 1 && chineseMode != 2) {
        DropCarriageReturns(text);
        return text;
    }
    // Converted line by line, as the lines are read.
    std::string converted;
    converted.reserve(text.size() + 16);
    for (std::string_view line : SplitTextLinesInPlace(text)) {
        converted += ConvertChineseLine(line, chineseMode);
        converted += '\n';
    }
    return converted;
}

std::optional<std::vector<std::string>> LoadSubtitleLines(const std::string& path, std::int32_t chineseMode) {
    std::optional<std::string> text = LoadSubtitleText(path, chineseMode);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = SplitTextLinesInPlace(*text);
    return std::vector<std::string>(lines.begin(), lines.end());
}

}  // namespace vyx::subtitles
