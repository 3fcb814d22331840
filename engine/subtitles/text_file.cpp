/*
 * Turns the bytes of text files into UTF-8 text and back, with the encoding given as a code or
 * found from the mark at the start. Loading reads the whole file, compares its mark with the code
 * asked for and decodes what follows; saving settles the code first, then writes a mark only into
 * an empty file, then the encoded text. A code of -1 is replaced through the reference once it is
 * known.
 */
#include "engine/subtitles/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files/whole_file.h"
#include "platform/text/codec.h"

namespace vyx::subtitles {
namespace {

namespace tx = vyx::platform::text;

constexpr long long kMaxFileSize = 2LL * 1024 * 1024 * 1024;

// Packs byte 0 lowest, so EF BB BF gives 0xBFBBEF when the fourth byte is missing or zero; bytes
// past the end count as zero, so short texts need no check first.
std::uint32_t FirstFour(std::string_view b) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4 && i < b.size(); ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
}

// The whole file; none when it is no regular file, cannot be read or is
// 2 GiB or more.
std::optional<std::string> ReadAll(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= kMaxFileSize) return std::nullopt;
    return platform::files::ReadFileBytes(path, static_cast<std::size_t>(kMaxFileSize - 1));
}

bool ValidCode(std::int32_t fmt) { return fmt >= 0 && fmt <= 5; }

}  // namespace

std::int32_t UEFCheckBOM(std::uint32_t dwFirst, std::int32_t& fmt) {
    // The four-byte marks go first: FF FE 00 00 packs to 0x0000FEFF, whose low half is the
    // UTF-16LE mark too, and would otherwise be taken for code 2.
    if (dwFirst == 0xFEFFu) return fmt = 4, 4;
    if (dwFirst == 0xFFFE0000u) return fmt = 5, 4;
    if ((dwFirst & 0xFFFFu) == 0xFEFFu) return fmt = 2, 2;
    if ((dwFirst & 0xFFFFu) == 0xFFFEu) return fmt = 3, 2;
    if ((dwFirst & 0xFFFFFFu) == 0xBFBBEFu) return fmt = 1, 3;
    fmt = 0;
    return 0;
}

std::int32_t UEFMakeBOM(std::int32_t fmt, std::uint32_t& dwFirst) {
    switch (fmt) {
        case 1: dwFirst = 0xBFBBEFu; return 3;
        case 2: dwFirst = 0xFEFFu; return 2;
        case 3: dwFirst = 0xFFFEu; return 2;
        case 4: dwFirst = 0xFEFFu; return 4;
        case 5: dwFirst = 0xFFFE0000u; return 4;
        default: dwFirst = 0; return 0;
    }
}

std::int32_t UEFCheckTextFileFormat(const std::string& Filename) {
    int fd = ::open(Filename.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char b[4] = {0, 0, 0, 0};
    ssize_t n = ::read(fd, b, 4);
    ::close(fd);
    std::int32_t fmt = 0;
    // An empty file or a failed read gives no bytes and so code 0; -1 stands only for a failed
    // open.
    UEFCheckBOM(FirstFour(std::string_view(b, n > 0 ? static_cast<std::size_t>(n) : 0)), fmt);
    return fmt;
}

std::string DecodeTextBytes(std::string_view bytes, std::int32_t& fmt) {
    if (fmt != -1 && !ValidCode(fmt)) return {};
    std::int32_t found = 0;
    std::int32_t markLen = UEFCheckBOM(FirstFour(bytes), found);
    if (fmt == -1) fmt = found;
    else if (fmt != found) markLen = 0;  // decode everything, the mark's bytes too
    // FF FE alone counts as the UTF-32LE mark of length 4, since missing bytes are zero; without
    // this test substr would throw on those two bytes.
    if (static_cast<std::size_t>(markLen) > bytes.size()) return {};
    std::string_view body = bytes.substr(static_cast<std::size_t>(markLen));
    if (body.empty()) return {};
    switch (fmt) {
        case 0: return tx::DecodeAnsi(body);
        case 1: return tx::Decode(body, tx::CodePage::Utf8);
        // UTF-16 needs whole byte pairs: clearing the lowest bit of the size turns 5 bytes into 4
        // and drops the odd one.
        case 2: return tx::Decode(body.substr(0, body.size() & ~std::size_t{1}), tx::CodePage::Utf16LE);
        case 3: return tx::Decode(body.substr(0, body.size() & ~std::size_t{1}), tx::CodePage::Utf16BE);
        default: return {};  // UTF-32 files are not decoded
    }
}

std::string DecodeTextBytes(std::string&& bytes, std::int32_t& fmt) {
    // ANSI text that is valid UTF-8 is taken as it is (the ANSI rule): no copy.
    std::int32_t found = 0;
    UEFCheckBOM(FirstFour(bytes), found);
    // Only unmarked bytes can be handed over whole; with fmt -1 a marked text must lose its mark
    // first, so it goes to the other overload.
    if ((fmt == -1 || fmt == 0) && found == 0 && !bytes.empty() && tx::IsValidUtf8(bytes)) {
        fmt = 0;
        return std::move(bytes);
    }
    return DecodeTextBytes(std::string_view(bytes), fmt);
}

std::string UEFLoadTextFile(const std::string& Filename, std::int32_t& fmt) {
    if (fmt != -1 && !ValidCode(fmt)) return {};
    const auto bytes = ReadAll(Filename);
    if (!bytes) return {};
    return DecodeTextBytes(*bytes, fmt);
}

std::optional<std::string> ReadTextFileBytes(const std::string& Filename) { return ReadAll(Filename); }

KeptTextEncoding KeptEncodingOf(const std::string& Filename) {
    struct stat st {};
    if (::stat(Filename.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const std::int32_t found = UEFCheckTextFileFormat(Filename);
    if (found >= TextEncodingCode::Utf8 && found <= TextEncodingCode::Utf16BE) return {found, true};
    if (found != TextEncodingCode::Ansi) return {};
    const std::optional<std::string> bytes = ReadAll(Filename);
    if (!bytes) return {};
    // Pure ASCII reads the same as ANSI or as UTF-8, so validity as UTF-8 tells something only
    // when a byte of 0x80 or above occurs; without one the answer stays ANSI.
    bool wide = false;
    for (char c : *bytes) wide = wide || (static_cast<unsigned char>(c) & 0x80) != 0;
    if (wide && tx::IsValidUtf8(*bytes)) return {TextEncodingCode::Utf8, false};
    return {};
}

std::string UEFLoadTextFile(const std::string& Filename, std::int32_t&& fmt) {
    std::int32_t code = fmt;
    return UEFLoadTextFile(Filename, code);
}

std::string UEFLoadTextFile(const std::string& Filename) {
    std::int32_t fmt = -1;
    return UEFLoadTextFile(Filename, fmt);
}

bool EncodeTextBytes(std::string_view text, std::int32_t fmt, std::string& out) {
    switch (fmt) {
        case 0: out = tx::EncodeAnsi(text); return true;
        case 1: out = tx::Encode(text, tx::CodePage::Utf8); return true;
        case 2: out = tx::Encode(text, tx::CodePage::Utf16LE); return true;
        case 3: out = tx::Encode(text, tx::CodePage::Utf16BE); return true;
        default: return false;
    }
}

bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend,
                     std::int32_t& fmt, std::int32_t DefFmt) {
    if (!((fmt >= 0 && fmt <= 3) || (fmt == -1 && IsAppend))) return false;
    // Reading is needed as well as writing, since an append with fmt -1 looks up the mark through
    // the same descriptor.
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (IsAppend ? 0 : O_TRUNC);
    int fd = ::open(Filename.c_str(), flags, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    // Truncated, new and empty files have size 0 here, so an append to an empty file becomes a
    // fresh write and gets the mark of its code.
    if (st.st_size == 0) {
        IsAppend = false;
        if (fmt == -1) fmt = DefFmt;
    }
    std::uint32_t mark = 0;
    std::int32_t markLen = 0;
    if (fmt != -1) {
        if (!IsAppend) markLen = UEFMakeBOM(fmt, mark);
    } else if (IsAppend) {
        char b[4] = {0, 0, 0, 0};
        ssize_t n = ::pread(fd, b, 4, 0);
        // A UTF-32 mark sets fmt to 4 or 5 here, which EncodeTextBytes refuses, so a non-empty
        // text is not appended to such a file.
        UEFCheckBOM(FirstFour(std::string_view(b, n > 0 ? static_cast<std::size_t>(n) : 0)), fmt);
    }
    bool ok = true;
    if (IsAppend) {
        ok = ::lseek(fd, 0, SEEK_END) >= 0;
    } else if (markLen > 0) {
        char mb[4];
        for (int i = 0; i < 4; ++i) mb[i] = static_cast<char>((mark >> (8 * i)) & 0xFF);
        ok = platform::files::WriteAllBytes(fd, std::string_view(mb, static_cast<std::size_t>(markLen)));
    }
    // No text is a success that leaves a new file with its mark alone; a non-empty text that
    // encodes to no bytes is a failure.
    if (ok && !sText.empty()) {
        std::string bytes;
        ok = EncodeTextBytes(sText, fmt, bytes) && !bytes.empty() && platform::files::WriteAllBytes(fd, bytes);
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend,
                     std::int32_t&& fmt, std::int32_t DefFmt) {
    std::int32_t code = fmt;
    return UEFSaveTextFile(Filename, sText, IsAppend, code, DefFmt);
}

bool UEFSaveTextFile(const std::string& Filename, std::string_view sText, bool IsAppend) {
    std::int32_t code = -1;
    return UEFSaveTextFile(Filename, sText, IsAppend, code, TextEncodingCode::Ansi);
}

bool TextFileBytesInPlace(std::string& text, std::int32_t fmt) {
    // The result is built apart, so text keeps its value on false; valid UTF-8 saved as UTF-8
    // skips that and only gets the mark put in front.
    if (fmt != 1 || text.empty() || !tx::IsValidUtf8(text)) {
        std::string out;
        if (!TextFileBytes(text, fmt, out)) return false;
        text = std::move(out);
        return true;
    }
    std::uint32_t mark = 0;
    const std::int32_t markLen = UEFMakeBOM(fmt, mark);
    std::string prefix;
    for (std::int32_t i = 0; i < markLen; ++i) prefix.push_back(static_cast<char>((mark >> (8 * i)) & 0xFF));
    text.insert(0, prefix);
    return true;
}

// The text must not be a view of out, which is cleared before the text is read.
bool TextFileBytes(std::string_view text, std::int32_t fmt, std::string& out) {
    out.clear();
    if (fmt < 0 || fmt > 3) return false;
    std::uint32_t mark = 0;
    const std::int32_t markLen = UEFMakeBOM(fmt, mark);
    for (std::int32_t i = 0; i < markLen; ++i) out.push_back(static_cast<char>((mark >> (8 * i)) & 0xFF));
    if (text.empty()) return true;
    // Valid UTF-8 written as UTF-8 is the text itself: one copy, not two.
    if (fmt == 1 && tx::IsValidUtf8(text)) {
        out.reserve(out.size() + text.size());
        out.append(text);
        return true;
    }
    std::string bytes;
    if (!EncodeTextBytes(text, fmt, bytes) || bytes.empty()) return false;
    // Here out is still empty only for ANSI, which has no mark, so the encoded bytes can be moved
    // in.
    if (out.empty()) out = std::move(bytes);
    else out += bytes;
    return true;
}

}  // namespace vyx::subtitles
