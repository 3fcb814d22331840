// The text of an edit box as characters, with the caret, the selection
// anchor and a maximum length for what the user types or pastes. Positions
// count characters (code points), as the text box's SelStart does.
#pragma once

#include <string>
#include <string_view>

namespace vyx::platform::ui {

std::u32string Utf8ToChars(std::string_view s);  // invalid bytes become U+FFFD
std::string CharsToUtf8(std::u32string_view s);
// Whether a code point may be typed: a scalar value, not NUL.
bool TypableChar(char32_t c);

class EditBuffer {
public:
    const std::u32string& Chars() const { return text_; }
    std::string Text() const { return CharsToUtf8(text_); }
    int Length() const { return static_cast<int>(text_.size()); }
    // Replaces everything; caret to the end of nothing (0), selection none.
    void SetText(std::u32string t);

    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int SelLength() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
    std::u32string Selected() const { return text_.substr(SelStart(), SelLength()); }
    // Caret to `pos` (clamped); the anchor follows unless `extend`.
    void MoveTo(int pos, bool extend);
    void Select(int start, int length);

    // Replaces the selection by `s`, limited so that the text stays within
    // `maxLength` characters (0: no limit). Returns whether the text changed.
    bool Replace(std::u32string_view s, int maxLength);
    // Deletes the selection, else the character before (back) or after the caret.
    bool Delete(bool backwards);

    // Lines split at LF; a CR before it belongs to the line break.
    int LineCount() const;
    int LineOf(int pos) const;
    int LineStart(int line) const;
    int LineEnd(int line) const;  // before the CR LF
    std::u32string LineText(int line) const;

private:
    std::u32string text_;
    int caret_ = 0;
    int anchor_ = 0;
};

}  // namespace vyx::platform::ui
