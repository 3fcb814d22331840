/*
 * Turns subtitle files into lines of UTF-8 text without CR or LF. InputFileLines first tries to
 * stream: Scan checks the encoding and counts the lines in one pass, then Next reads the file
 * again block by block. Where Scan gives up, or a Chinese conversion is asked for,
 * LoadSubtitleText decodes the whole file and TextLines walks the result. The lines are mostly
 * views, so the buffer behind them has to stay alive and unchanged while they are used.
 */
#include "engine/subtitles/subtitle_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/subtitles/text_file.h"
#include "platform/text/chinese_convert.h"
#include "platform/runtime/utf8_chars.h"
#include "platform/text/codec.h"

namespace vyx::subtitles {

namespace tx = vyx::platform::text;

std::string ConvertChineseLine(std::string_view line, std::int32_t mode) {
    if (mode == 1) return tx::TraditionalToSimplified(line);
    // Mode 2 does not translate: it takes the line's Big5 bytes and reads the same bytes as GBK.
    if (mode == 2) return tx::Decode(tx::Encode(line, tx::CodePage::Big5), tx::CodePage::Gbk);
    return std::string(line);
}

namespace {

// 0x80 in each byte of v that is 0, nothing elsewhere.
constexpr std::uint64_t ZeroBytes(std::uint64_t v) {
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    // The sum sets a byte's top bit if one of its low seven bits is set, and at most reaches 0x7F
    // + 0x7F = 0xFE, so nothing carries into the next byte. Byte 00 gives 7F and, inverted, 80;
    // byte 01 gives 80, is filled up to FF and inverts to 00.
    return ~(((v & low7) + low7) | v | low7);
}

// How many bytes of a ZeroBytes mask are marked (a sum of eight 0/1 bytes).
constexpr std::size_t MarkedBytes(std::uint64_t mask) {
    // The product adds all eight bytes up in the top one; the largest sum is 8, so it cannot
    // overflow.
    return static_cast<std::size_t>(((mask >> 7) * 0x0101010101010101ull) >> 56);
}

// Counts the LF characters, eight bytes at a time.
std::size_t LineFeeds(std::string_view text) {
    constexpr std::uint64_t kLF = 0x0A0A0A0A0A0A0A0Aull;
    std::size_t r = 0, lf = 0;
    for (; r + 8 <= text.size(); r += 8) {
        std::uint64_t x;
        // Copied because the text may not be aligned for a 64-bit read. Byte order does not matter
        // to a count.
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
    // `w` is where the next kept piece goes and `r` where reading goes on. In "a\r\nb\r\n" both
    // start at 1; "\nb" moves from 2 to 1, "\n" from 5 to 3, and the length becomes 4. A piece can
    // overlap its target, hence memmove.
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

// Changes the caller's string and then views it, so the string must outlive this object unchanged.
// The view is taken after the CRs are gone, as their removal shortens the text.
TextLines::TextLines(std::string& text) {
    DropCarriageReturns(text);
    all_ = text;
    count_ = LineFeeds(all_);
    if (!all_.empty() && all_.back() != '\n') ++count_;  // a last line without its end
}

std::optional<std::string_view> TextLines::Next() {
    // `from_` may be one past the size after a last line without LF, hence ">=". A text ending in
    // LF yields no empty line after it, in step with count_: "a\n" is one line and "a\nb" two.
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
    // The splitting edits its text and returns views of it, so it works on a copy, and strings are
    // made before that copy goes.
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
        // Not moved, since the bytes are needed again if no mark is found and they have to be
        // decoded as Big5.
        text = DecodeTextBytes(*bytes, found);
        if (found == 0) text = tx::Decode(*bytes, tx::CodePage::Big5);
    } else {
        text = DecodeTextBytes(std::move(*bytes), found);
    }
    // Frees the raw bytes before the converted copy is built, so that three versions of the file
    // are not held at once.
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
        // Also ends a last line that had no LF; the number of lines stays the same.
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

namespace {

// Files of 2 GiB or more are not read, as the whole-file reader refuses them.
constexpr std::size_t kMaxInputBytes = std::size_t(2) * 1024 * 1024 * 1024 - 1;

// Appends the piece without its CR characters.
void AppendWithoutCarriageReturns(std::string& out, std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t cr = piece.find('\r');
        out.append(piece.substr(0, cr));
        if (cr == std::string_view::npos) return;
        piece.remove_prefix(cr + 1);
    }
}

// Whether the bytes from `at` on could begin a UTF-8 character that the
// next block completes: a lead byte and fewer continuation bytes than it needs.
bool IncompleteCharacter(std::string_view s, std::size_t at) {
    const unsigned char b = static_cast<unsigned char>(s[at]);
    // With E4 BD at the end of a block, three bytes are needed and two are there, so the rest may
    // follow. E4 41 is refused because 41 is no continuation byte.
    const std::size_t need = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (need == 0 || s.size() - at >= need) return false;
    for (std::size_t i = at + 1; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

// Scan puts the start of a split character, at most three bytes, ahead of a full block; the extra
// four bytes make room for it.
InputFileLines::InputFileLines(std::size_t blockBytes)
    : blockBytes_(std::max<std::size_t>(blockBytes, 4)), block_(new char[blockBytes_ + 4]) {}

InputFileLines::~InputFileLines() {
    if (fd_ >= 0) ::close(fd_);
}

// On success by streaming the descriptor stays open for Next. A failed open or Scan is not final:
// the whole-file path below then decides.
bool InputFileLines::Open(const std::string& path, std::int32_t chineseMode) {
    if (chineseMode != 1 && chineseMode != 2) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<unsigned long long>(st.st_size) <= kMaxInputBytes && Scan())
            return true;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        // Scan may have set skip_ before it gave up.
        count_ = skip_ = 0;
    }
    std::optional<std::string> text = LoadSubtitleText(path, chineseMode);
    if (!text) return false;
    whole_ = std::move(*text);
    // Views whole_, so the text has to be in its final place first.
    wholeLines_.emplace(whole_);
    count_ = wholeLines_->Count();
    return true;
}

// Reads the file once from start to end without keeping it. False means that it cannot be
// streamed, be it for its encoding, its size, a read error or lack of text.
bool InputFileLines::Scan() {
    std::size_t total = 0, lineFeeds = 0, carry = 0;
    // Starting as LF makes a file of nothing but CRs count no line, which agrees with Next.
    char last = '\n';  // the last character that is no CR
    bool first = true;
    while (true) {
        ssize_t n = ::pread(fd_, block_.get() + carry, blockBytes_, static_cast<off_t>(total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        std::string_view bytes(block_.get(), carry + static_cast<std::size_t>(n));
        total += static_cast<std::size_t>(n);
        if (total > kMaxInputBytes) return false;
        if (first) {
            first = false;
            std::int32_t found = 0;
            std::uint32_t four = 0;
            // Packs the first bytes with the lowest first, so EF BB BF 31 becomes 0x31BFBBEF; a
            // shorter file leaves the upper bytes 0.
            for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i)
                four |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
            UEFCheckBOM(four, found);
            if (found == TextEncodingCode::Utf8) skip_ = 3;
            else if (found != TextEncodingCode::Ansi) return false;  // UTF-16 or UTF-32: decoded whole
            bytes.remove_prefix(std::min(skip_, bytes.size()));
        }
        const std::size_t valid = vb::detail::ValidUtf8Prefix(bytes);
        if (valid < bytes.size() && !IncompleteCharacter(bytes, valid)) return false;  // not UTF-8: decoded whole
        lineFeeds += LineFeeds(bytes.substr(0, valid));
        // A block of CRs alone leaves `last` as the earlier block set it.
        for (std::size_t i = valid; i > 0; --i)
            if (bytes[i - 1] != '\r') {
                last = bytes[i - 1];
                break;
            }
        carry = bytes.size() - valid;
        // The split character moves to the front, where the next read completes it. `total` counts
        // file bytes alone, so it stays the right read position.
        std::memmove(block_.get(), bytes.data() + valid, carry);
    }
    if (carry > 0) return false;       // ends inside a character: not UTF-8
    if (total <= skip_) return false;  // nothing but the mark: no text
    count_ = lineFeeds + (last != '\n' ? 1 : 0);
    offset_ = skip_;
    return true;
}

// Overwrites the block, which ends the life of views into it. A read error is treated like the end
// of the file.
bool InputFileLines::Fill() {
    if (fd_ < 0) return false;
    while (true) {
        ssize_t n = ::pread(fd_, block_.get(), blockBytes_, static_cast<off_t>(offset_));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        offset_ += static_cast<std::size_t>(n);
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
        return true;
    }
}

// The returned view points into the block or into pending_ and holds until the next call, which
// may overwrite either.
std::optional<std::string_view> InputFileLines::Next() {
    if (wholeLines_) return wholeLines_->Next();
    pending_.clear();
    bool partial = false;
    while (true) {
        if (at_ == end_ && !Fill()) {
            // Further calls find no descriptor, so they end here again. Leftovers made of CRs
            // alone leave pending_ empty and are no line, as in Scan's count.
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            if (partial && !pending_.empty()) return std::string_view(pending_);
            return std::nullopt;
        }
        std::string_view piece(block_.get() + at_, end_ - at_);
        const std::size_t lf = piece.find('\n');
        if (lf == std::string_view::npos) {
            // Saved because the next Fill replaces the block: "Hel" at its end and "lo\r\n" in the
            // next one give "Hello".
            AppendWithoutCarriageReturns(pending_, piece);
            partial = true;
            at_ = end_;
            continue;
        }
        piece = piece.substr(0, lf);
        at_ += lf + 1;
        // A line in one block, ended by CR LF or LF: a view of the block.
        if (!partial) {
            if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
            // A CR in the middle of the line rules out a plain view; the line is then copied
            // without it.
            if (piece.find('\r') == std::string_view::npos) return piece;
        }
        AppendWithoutCarriageReturns(pending_, piece);
        return std::string_view(pending_);
    }
}

}  // namespace vyx::subtitles
