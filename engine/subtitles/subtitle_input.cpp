#include "engine/subtitles/subtitle_input.h"

#include <algorithm>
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

// How many bytes of a ZeroBytes mask are marked (a sum of eight 0/1 bytes).
constexpr std::size_t MarkedBytes(std::uint64_t mask) {
    return static_cast<std::size_t>(((mask >> 7) * 0x0101010101010101ull) >> 56);
}

// Counts the LF characters, eight bytes at a time.
std::size_t LineFeeds(std::string_view text) {
    constexpr std::uint64_t kLF = 0x0A0A0A0A0A0A0A0Aull;
    std::size_t r = 0, lf = 0;
    for (; r + 8 <= text.size(); r += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + r, 8);
        lf += MarkedBytes(ZeroBytes(x ^ kLF));
    }
    for (; r < text.size(); ++r) lf += text[r] == '\n';
    return lf;
}

// Drops every CR from the text: the pieces between them move down in one
// copy each.
void DropCarriageReturns(std::string& text) {
    char* p = text.data();
    const std::size_t n = text.size();
    const void* first = std::memchr(p, '\r', n);
    if (!first) return;
    std::size_t w = static_cast<std::size_t>(static_cast<const char*>(first) - p), r = w;
    while (r < n) {
        if (p[r] == '\r') {
            ++r;
            continue;
        }
        const void* cr = std::memchr(p + r, '\r', n - r);
        const std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) : n;
        std::memmove(p + w, p + r, end - r);
        w += end - r;
        r = end;
    }
    text.resize(w);
}

}  // namespace

TextLines::TextLines(std::string& text) {
    DropCarriageReturns(text);
    all_ = text;
    count_ = LineFeeds(all_);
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
