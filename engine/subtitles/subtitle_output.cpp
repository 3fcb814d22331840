#include "engine/subtitles/subtitle_output.h"

#include "engine/subtitles/text_file.h"
#include "platform/runtime/utf8_chars.h"

namespace vyx::subtitles {
namespace {

// End of the text's last complete character: a lead byte in the last three
// bytes whose character runs past the end is left for the next block.
std::size_t CompleteCharactersEnd(const std::string& text) {
    const std::size_t n = text.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char b = static_cast<unsigned char>(text[n - back]);
        if ((b & 0xC0) == 0x80) continue;
        const std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return len > back ? n - back : n;
    }
    return n;
}

}  // namespace

SubtitleOutputFile::SubtitleOutputFile(const std::string& path, std::int32_t fmt, std::size_t blockBytes)
    : file_(path, 0644, false), fmt_(fmt), block_(blockBytes > 0 ? blockBytes : kBlockBytes) {}

bool SubtitleOutputFile::WriteMark() {
    std::uint32_t mark = 0;
    const std::int32_t markLen = UEFMakeBOM(fmt_, mark);
    std::string bytes;
    for (std::int32_t i = 0; i < markLen; ++i) bytes.push_back(static_cast<char>((mark >> (8 * i)) & 0xFF));
    return file_.Append(bytes);
}

void SubtitleOutputFile::Take(std::string& text) {
    if (whole_ || !file_.Ok()) return;
    const std::size_t cut = CompleteCharactersEnd(text);
    if (cut == 0) return;
    const std::string_view done(text.data(), cut);
    if (vb::detail::ValidUtf8Prefix(done) != cut) {
        whole_ = true;
        return;
    }
    std::string encoded;
    if (fmt_ != TextEncodingCode::Utf8 && (!EncodeTextBytes(done, fmt_, encoded) || encoded.empty())) {
        whole_ = true;
        return;
    }
    if (taken_ == 0 && !WriteMark()) return;
    if (!file_.Append(fmt_ == TextEncodingCode::Utf8 ? done : std::string_view(encoded))) return;
    taken_ += cut;
    text.erase(0, cut);
}

bool SubtitleOutputFile::Finish(std::string& text) {
    if (!file_.Ok()) return false;
    if (taken_ == 0) {
        // Nothing written yet: the whole file at once.
        return TextFileBytesInPlace(text, fmt_) && file_.Append(text) && file_.Commit();
    }
    if (!text.empty()) {
        std::string encoded;
        if (fmt_ == TextEncodingCode::Utf8 && !whole_ && vb::detail::ValidUtf8Prefix(text) == text.size()) {
            if (!file_.Append(text)) return false;
        } else if (!EncodeTextBytes(text, fmt_, encoded) || !file_.Append(encoded)) {
            return false;
        }
    }
    return file_.Commit();
}

}  // namespace vyx::subtitles
