#include "platform/text/console_decoder.h"

#include "platform/text/codec.h"
#include "platform/runtime/utf8_chars.h"

namespace vyx::platform::text {

namespace {

// Bytes a sequence with this lead byte needs; 0 when it is no lead byte.
std::size_t SequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// Whether s[p..] (shorter than its sequence) can still become a character.
bool ValidPrefix(std::string_view s, std::size_t p) {
    const auto c = static_cast<unsigned char>(s[p]);
    for (std::size_t k = p + 1; k < s.size(); ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return false;
    if (s.size() - p >= 2) {
        const auto c1 = static_cast<unsigned char>(s[p + 1]);
        if (c == 0xE0 && c1 < 0xA0) return false;
        if (c == 0xED && c1 >= 0xA0) return false;
        if (c == 0xF0 && c1 < 0x90) return false;
        if (c == 0xF4 && c1 >= 0x90) return false;
    }
    return true;
}

// Start of an incomplete sequence at the end of s, or s.size() when none.
std::size_t IncompleteTail(std::string_view s) {
    const std::size_t stop = s.size() > 3 ? s.size() - 3 : 0;
    for (std::size_t p = s.size(); p-- > stop;) {
        const auto c = static_cast<unsigned char>(s[p]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t need = SequenceLength(c);
        if (need > s.size() - p && ValidPrefix(s, p)) return p;
        break;
    }
    return s.size();
}

}  // namespace

std::string ConsoleDecoder::Feed(std::string_view chunk) {
    // Console text is nearly always plain ASCII: then there is nothing to
    // hold back or replace.
    if (pending_.empty() && vb::detail::IsAscii(chunk)) return std::string(chunk);
    std::string data = std::move(pending_);
    pending_.clear();
    data.append(chunk);
    const std::size_t cut = IncompleteTail(data);
    pending_.assign(data, cut, std::string::npos);
    data.resize(cut);
    return SanitizeUtf8(data);
}

std::string ConsoleDecoder::Flush() {
    std::string rest = SanitizeUtf8(pending_);
    pending_.clear();
    return rest;
}

}  // namespace vyx::platform::text
