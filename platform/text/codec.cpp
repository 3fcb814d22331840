// iconv-based conversions. Each call opens its own converter, so the functions
// are safe to use from any thread.
#include "platform/text/codec.h"

#include "platform/runtime/utf8_chars.h"

#include <cerrno>
#include <iconv.h>

namespace vyx::platform::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

const char* IconvName(CodePage cp) {
    switch (cp) {
        case CodePage::Gbk: return "CP936";
        case CodePage::Big5: return "CP950";
        case CodePage::Utf16LE: return "UTF-16LE";
        case CodePage::Utf16BE: return "UTF-16BE";
        case CodePage::Utf32LE: return "UTF-32LE";
        case CodePage::Utf32BE: return "UTF-32BE";
        case CodePage::Utf8: return "UTF-8";
    }
    return "UTF-8";
}

// The number of bytes Decode skips after an invalid sequence. Skipping whole units keeps UTF-16
// and UTF-32 input aligned; the multibyte code pages move by one byte, so the following byte can
// still start a character.
std::size_t UnitSize(CodePage cp) {
    switch (cp) {
        case CodePage::Utf16LE:
        case CodePage::Utf16BE: return 2;
        case CodePage::Utf32LE:
        case CodePage::Utf32BE: return 4;
        default: return 1;
    }
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // iconv_open signals failure with -1 cast to the handle type, not with null.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

enum class Stop { Done, Invalid, Incomplete, Failed };

// Converts as much as possible, appending to out; `in` advances past what was
// consumed. Stops at the first invalid or incomplete sequence.
Stop Run(iconv_t cd, std::string_view& in, std::string& out) {
    char buf[4096];
    while (true) {
        char* ip = const_cast<char*>(in.data());
        std::size_t il = in.size();
        char* op = buf;
        std::size_t ol = sizeof buf;
        // Empty input is passed as null pointers, which makes iconv reset its state and succeed,
        // so the call ends in Done.
        const std::size_t r = iconv(cd, il ? &ip : nullptr, il ? &il : nullptr, &op, &ol);
        // Saved at once, because the append below may allocate and change errno.
        const int err = errno;
        // Appended before the result is examined: even a call that stops with an error may have
        // converted the text ahead of the bad spot.
        out.append(buf, static_cast<std::size_t>(op - buf));
        in = std::string_view(ip, il);
        if (r != static_cast<std::size_t>(-1)) {
            if (in.empty()) {
                // Flush any shift state.
                op = buf;
                ol = sizeof buf;
                iconv(cd, nullptr, nullptr, &op, &ol);
                out.append(buf, static_cast<std::size_t>(op - buf));
                return Stop::Done;
            }
            continue;
        }
        // The buffer was full, not the input bad; `in` has already advanced, so the next round
        // goes on with an empty buffer.
        if (err == E2BIG) continue;
        if (err == EILSEQ) return Stop::Invalid;
        if (err == EINVAL) return Stop::Incomplete;
        return Stop::Failed;
    }
}

// Invalid UTF-8 bytes replaced by `rep`.
std::string ReplaceInvalidUtf8(std::string_view s, std::string_view rep) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        // `valid` is a position in `s`, not a length: everything from `i` up to it is copied
        // unchanged.
        const std::size_t valid = vb::detail::ValidUtf8Prefix(s, i);
        out.append(s.substr(i, valid - i));
        if (valid >= s.size()) break;
        out += rep;
        // Only one byte is skipped per replacement, so two stray bytes in "a\xFF\xFE" give two
        // replacements after the "a".
        i = valid + 1;
    }
    return out;
}

}  // namespace

bool IsValidUtf8(std::string_view s) { return vb::detail::ValidUtf8Prefix(s) == s.size(); }

std::string SanitizeUtf8(std::string_view bytes) { return ReplaceInvalidUtf8(bytes, kReplacement); }

std::string Decode(std::string_view bytes, CodePage cp) {
    if (cp == CodePage::Utf8) return SanitizeUtf8(bytes);
    Converter c("UTF-8", IconvName(cp));
    // With no converter for the code page, the bytes are treated as UTF-8 rather than lost.
    if (!c.ok()) return SanitizeUtf8(bytes);
    std::string out;
    std::string_view in = bytes;
    const std::size_t unit = UnitSize(cp);
    while (!in.empty()) {
        const Stop s = Run(c.get(), in, out);
        if (s == Stop::Done) break;
        out += kReplacement;
        if (s != Stop::Invalid) break;  // incomplete tail or failure: end
        // In UTF-16LE the bytes 00 DC 41 00 start with a lone surrogate: one U+FFFD is written,
        // two bytes are skipped, and "A" follows. An odd byte at the end is incomplete instead, so
        // it gives one U+FFFD and ends the loop above.
        in.remove_prefix(std::min(unit, in.size()));
    }
    return out;
}

std::optional<std::string> DecodeStrict(std::string_view bytes, CodePage cp) {
    if (cp == CodePage::Utf8) {
        if (!IsValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    Converter c("UTF-8", IconvName(cp));
    if (!c.ok()) return std::nullopt;
    std::string out;
    std::string_view in = bytes;
    // Output gathered before a bad sequence is discarded, so the caller gets either the whole text
    // or no value.
    if (Run(c.get(), in, out) != Stop::Done) return std::nullopt;
    return out;
}

std::string Encode(std::string_view utf8, CodePage cp) {
    if (cp == CodePage::Utf8) return ReplaceInvalidUtf8(utf8, "?");
    Converter c(IconvName(cp), "UTF-8");
    if (!c.ok()) return ReplaceInvalidUtf8(utf8, "?");
    std::string question;
    {
        // The question mark must be in the target encoding, for example 3F 00 in UTF-16LE. A
        // converter of its own leaves the state of `c` untouched.
        Converter q(IconvName(cp), "UTF-8");
        std::string_view qi = "?";
        if (q.ok()) Run(q.get(), qi, question);
        if (question.empty()) question = "?";
    }
    std::string out;
    std::string_view in = utf8;
    while (!in.empty()) {
        const Stop s = Run(c.get(), in, out);
        if (s == Stop::Done) break;
        out += question;
        if (s == Stop::Failed || in.empty()) break;
        // Skips the whole UTF-8 character, so one that GBK lacks becomes a single "?" rather than
        // one for each of its bytes. Unlike in Decode, an incomplete sequence is also skipped and
        // the loop goes on.
        in.remove_prefix(vb::detail::CharBytes(in, 0));
    }
    return out;
}

std::optional<std::string> EncodeStrict(std::string_view utf8, CodePage cp) {
    // Checked ahead of the code page, so malformed input is refused for every target, UTF-8
    // included.
    if (!IsValidUtf8(utf8)) return std::nullopt;
    if (cp == CodePage::Utf8) return std::string(utf8);
    Converter c(IconvName(cp), "UTF-8");
    if (!c.ok()) return std::nullopt;
    std::string out;
    std::string_view in = utf8;
    if (Run(c.get(), in, out) != Stop::Done) return std::nullopt;
    return out;
}

std::string DecodeAnsi(std::string_view bytes) {
    // UTF-8 is tried first and wins when both readings are possible. The bytes C4 E3 are not valid
    // UTF-8, so they are decoded as GBK.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Decode(bytes, CodePage::Gbk);
}

std::string EncodeAnsi(std::string_view utf8) { return Encode(utf8, CodePage::Gbk); }

std::optional<Bom> DetectBom(std::string_view b) {
    auto starts = [&](std::string_view p) { return b.substr(0, p.size()) == p; };
    using namespace std::string_view_literals;
    // Must come before the UTF-16LE test, whose mark FF FE is the start of this one. The sv suffix
    // keeps the zero bytes, where a plain literal would end at the first.
    if (starts("\xFF\xFE\x00\x00"sv)) return Bom{CodePage::Utf32LE, 4};
    if (starts("\x00\x00\xFE\xFF"sv)) return Bom{CodePage::Utf32BE, 4};
    if (starts("\xEF\xBB\xBF"sv)) return Bom{CodePage::Utf8, 3};
    if (starts("\xFF\xFE"sv)) return Bom{CodePage::Utf16LE, 2};
    if (starts("\xFE\xFF"sv)) return Bom{CodePage::Utf16BE, 2};
    return std::nullopt;
}

std::string_view BomBytes(CodePage cp) {
    using namespace std::string_view_literals;
    switch (cp) {
        case CodePage::Utf8: return "\xEF\xBB\xBF"sv;
        case CodePage::Utf16LE: return "\xFF\xFE"sv;
        case CodePage::Utf16BE: return "\xFE\xFF"sv;
        case CodePage::Utf32LE: return "\xFF\xFE\x00\x00"sv;
        case CodePage::Utf32BE: return "\x00\x00\xFE\xFF"sv;
        // GBK and Big5 have no mark, so they give an empty view.
        default: return {};
    }
}

}  // namespace vyx::platform::text
