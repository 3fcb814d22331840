/*
 * Converts between UTF-8 and code points and keeps an edit box's text with its caret and anchor.
 * The selection is the span between caret and anchor, in either order. Deletions go through
 * Replace, which leaves both at the end of the inserted text. Lines are not stored but found by
 * scanning for LF, so line queries take time in proportion to the text.
 */
#include "platform/ui/edit_buffer.h"

#include <algorithm>

namespace vyx::platform::ui {

bool TypableChar(char32_t c) { return c != 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// The lead byte gives the sequence length and its low bits, and each following byte adds six more:
// C3 A9 gives (3 << 6) | 0x29 = 0xE9. NUL is decoded as it stands.
std::u32string Utf8ToChars(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects values written with more bytes than they need, such as C0 80 for 0.
        if (ok && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000))) ok = false;
        if (ok && !TypableChar(cp) && cp != 0) ok = false;
        if (!ok) {
            out += U'\uFFFD';
            // Advances one byte only, so a valid character right after a broken one is not lost.
            // The cut-off sequence E2 82 therefore yields two U+FFFD.
            ++i;
            continue;
        }
        out += cp;
        i += n;
    }
    return out;
}

std::string CharsToUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        // Values that UTF-8 cannot carry are written as U+FFFD, so the output stays well formed.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void EditBuffer::SetText(std::u32string t) {
    text_ = std::move(t);
    caret_ = anchor_ = 0;
}

// A position between CR and LF is pushed on in the direction of travel: in "a\r\nb", moving to 2
// from 1 lands on 3, and from 3 it lands on 1. The arrow keys thus cross a break in one step.
void EditBuffer::MoveTo(int pos, bool extend) {
    pos = std::clamp(pos, 0, Length());
    // Never between the CR and LF of a line break.
    if (pos > 0 && pos < Length() && text_[pos - 1] == U'\r' && text_[pos] == U'\n') pos += pos > caret_ ? 1 : -1;
    caret_ = pos;
    if (!extend) anchor_ = pos;
}

void EditBuffer::Select(int start, int length) {
    start = std::clamp(start, 0, Length());
    anchor_ = start;
    caret_ = std::clamp(start + std::max(length, 0), 0, Length());
}

bool EditBuffer::Replace(std::u32string_view s, int maxLength) {
    int start = SelStart(), len = SelLength();
    std::u32string ins(s);
    if (maxLength > 0) {
        // The selected text makes room for its replacement: with a limit of 10, 8 characters and 3
        // selected, 10 - (8 - 3) = 5 may go in. Room is negative when the text already exceeds the
        // limit, and then counts as 0.
        int room = maxLength - (Length() - len);
        if (room < 0) room = 0;
        if (static_cast<int>(ins.size()) > room) {
            ins.resize(static_cast<std::size_t>(room));
            // Keep a line break whole.
            if (!ins.empty() && ins.back() == U'\r') ins.pop_back();
        }
    }
    // With a selection, empty input still counts as a change, because it deletes the selected
    // text.
    if (len == 0 && ins.empty()) return false;
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(len), ins);
    caret_ = anchor_ = start + static_cast<int>(ins.size());
    return true;
}

bool EditBuffer::Delete(bool backwards) {
    if (SelLength() == 0) {
        int from = caret_, to = caret_;
        if (backwards) {
            if (caret_ == 0) return false;
            from = caret_ - 1;
            if (from > 0 && text_[from] == U'\n' && text_[from - 1] == U'\r') --from;
        } else {
            if (caret_ >= Length()) return false;
            to = caret_ + 1;
            if (text_[caret_] == U'\r' && to < Length() && text_[to] == U'\n') ++to;
        }
        // Selects the character, or the whole CR LF, so that Replace does the removal and places
        // the caret.
        anchor_ = from;
        caret_ = to;
    }
    return Replace(U"", 0);
}

int EditBuffer::LineCount() const { return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), U'\n')); }

int EditBuffer::LineOf(int pos) const {
    pos = std::clamp(pos, 0, Length());
    return static_cast<int>(std::count(text_.begin(), text_.begin() + pos, U'\n'));
}

int EditBuffer::LineStart(int line) const {
    int l = 0;
    for (int i = 0; i < Length(); ++i) {
        if (l == line) return i;
        if (text_[i] == U'\n') ++l;
    }
    return l == line ? Length() : Length();
}

int EditBuffer::LineEnd(int line) const {
    int i = LineStart(line);
    while (i < Length() && text_[i] != U'\n') ++i;
    if (i > 0 && i <= Length() && i > LineStart(line) && text_[i - 1] == U'\r' && i < Length()) --i;
    return i;
}

std::u32string EditBuffer::LineText(int line) const {
    int s = LineStart(line);
    return text_.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(LineEnd(line) - s));
}

}  // namespace vyx::platform::ui
