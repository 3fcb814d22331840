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

// UTF-16 of text that is known to be valid UTF-8: the code units the
// converter library gives, without a call into it for every block.
void AppendUtf16(std::string_view text, bool bigEndian, std::string& out) {
    // Never more than two bytes for each byte of UTF-8.
    const std::size_t from = out.size();
    out.resize(from + 2 * text.size());
    char* o = out.data() + from;
    const int hiAt = bigEndian ? 0 : 1;
    auto unit = [&](std::uint32_t u) {
        o[hiAt] = static_cast<char>(u >> 8);
        o[1 - hiAt] = static_cast<char>(u & 0xFF);
        o += 2;
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            unit(b);
            ++i;
            continue;
        }
        std::uint32_t cp = static_cast<std::uint32_t>(vb::detail::CodePointAt(text, i));
        i += vb::detail::CharBytes(text, i);
        if (cp < 0x10000) {
            unit(cp);
        } else {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
}

}  // namespace

SubtitleOutputFile::SubtitleOutputFile(const std::string& path, std::int32_t fmt, std::size_t blockBytes, bool mark)
    : file_(path, 0644, false), fmt_(fmt), mark_(mark), block_(blockBytes > 0 ? blockBytes : kBlockBytes) {}

bool SubtitleOutputFile::WriteMark() {
    if (!mark_) return true;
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
    if (fmt_ == TextEncodingCode::Utf16LE || fmt_ == TextEncodingCode::Utf16BE) {
        AppendUtf16(done, fmt_ == TextEncodingCode::Utf16BE, encoded);
    } else if (fmt_ != TextEncodingCode::Utf8 && (!EncodeTextBytes(done, fmt_, encoded) || encoded.empty())) {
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
        if (mark_) return TextFileBytesInPlace(text, fmt_) && file_.Append(text) && file_.Commit();
        std::string encoded;
        return EncodeTextBytes(text, fmt_, encoded) && !encoded.empty() && file_.Append(encoded) && file_.Commit();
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
