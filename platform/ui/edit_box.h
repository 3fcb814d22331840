// A single- or multi-line text box drawn by the layer: caret, selection by
// keys and mouse, clipboard, Locked, MaxLength, PasswordChar, committed
// input-method text, a font, colours, the sunken or a flat single border,
// and the text box's events (Change, KeyDown, KeyPress, KeyUp, GotFocus,
// LostFocus, Click, DblClick, MouseDown, MouseMove, MouseUp). Multi-line
// boxes break lines at CR LF only. Colours are colour references
// (0x00BBGGRR; the high bit names a system colour). Mouse events take
// Button 1 left, 2 right, 4 middle, Shift as KeyDown's, X and Y in client
// pixels; Click comes after MouseUp of a left press inside the box, DblClick
// on the second press of a double click.
#pragma once

#include <memory>
#include <string>

#include "platform/draw/color.h"
#include "platform/runtime/event.h"
#include "platform/ui/edit_buffer.h"
#include "platform/ui/font_object.h"
#include "platform/ui/window_system.h"

namespace vyx::platform::ui {

// The Shift argument of the key events.
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

class EditBox {
public:
    EditBox();
    ~EditBox();
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    bool Create(Hwnd parent, int x, int y, int width, int height, bool multiLine = false);
    Hwnd hWnd() const { return hwnd_; }

    // ---- properties of the text box
    std::string Text() const { return buf_.Text(); }
    void SetText(std::string_view text);  // by code: MaxLength does not cut it
    int SelStart() const { return buf_.SelStart(); }
    void SetSelStart(int pos);
    int SelLength() const { return buf_.SelLength(); }
    void SetSelLength(int len);
    std::string SelText() const { return CharsToUtf8(buf_.Selected()); }
    void SetSelText(std::string_view text);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    // The character shown for every character of the text ("" shows the text).
    std::string PasswordChar() const { return passwordChar_ ? CharsToUtf8(std::u32string(1, passwordChar_)) : ""; }
    void SetPasswordChar(std::string_view c);
    bool MultiLine() const { return multiLine_; }
    bool Enabled() const;
    void SetEnabled(bool v);
    void SetFocus();
    const FontObject& Font() const { return font_; }
    void SetFont(const FontObject& f);
    draw::ColorRef BackColor() const { return backColor_; }
    void SetBackColor(draw::ColorRef c);
    draw::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(draw::ColorRef c);
    // Flat: a one-pixel border in the window-frame colour instead of the sunken edge.
    bool FlatBorder() const { return flat_; }
    void SetFlatBorder(bool flat);
    // Text alignment of a single-line box: 0 left, 1 right, 2 centre; other values are refused.
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    // No border at all (an in-place editor over a control's face).
    bool Borderless() const { return borderless_; }
    void SetBorderless(bool v);

    // ---- editing as the user does it
    // Committed input-method text: each character goes through KeyPress.
    void CommitText(std::string_view utf8);
    void Copy();
    void Cut();
    void Paste();
    void SelectAll();

    // ---- geometry for tests and the input method
    int FirstVisibleLine() const { return topLine_; }
    Point CaretPoint() const;  // client pixels of the caret's top
    int LineHeight() const { return lineHeight_; }
    // The character position nearest to a client point.
    int PositionFromPoint(Point client) const;

    Event<> Change;
    Event<int& /*KeyCode*/, int /*Shift*/> KeyDown;
    Event<int& /*KeyAscii*/> KeyPress;
    Event<int& /*KeyCode*/, int /*Shift*/> KeyUp;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<> Click;
    Event<> DblClick;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/> MouseDown;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/> MouseMove;
    Event<int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/> MouseUp;

private:
    LResult Proc(Hwnd h, MessageId m, WParam w, LParam l);
    void OnKeyDown(int vk);
    void OnChar(char32_t c);
    bool Insert(std::u32string_view s);  // user input: MaxLength and Locked apply
    void Changed();
    void Moved();
    void ScrollToCaret();
    void Paint();
    int ShiftState() const;
    std::u32string Shown(int line) const;
    int XOf(int line, int pos) const;
    int LineOrigin(int line) const;  // client x where a line's text starts, before scrolling  // client x of a position in a line, before scrolling
    int TextWidth(std::u32string_view s) const;
    int Inset() const { return borderless_ ? 1 : flat_ ? 2 : 3; }
    bool MouseEvent(MessageId m, WParam w, Point pt);  // false when the box went away

    Hwnd hwnd_ = 0;
    EditBuffer buf_;
    bool multiLine_ = false;
    bool locked_ = false;
    int maxLength_ = 0;
    char32_t passwordChar_ = 0;
    int topLine_ = 0;
    int scrollX_ = 0;
    int lineHeight_ = 16;
    bool dragging_ = false;
    bool focused_ = false;
    bool pressedLeft_ = false;
    FontObject font_ = AmbientFont();
    draw::ColorRef backColor_ = draw::kSystemColorFlag | draw::sys_color::Window;
    draw::ColorRef foreColor_ = draw::kSystemColorFlag | draw::sys_color::WindowText;
    bool flat_ = false;
    bool borderless_ = false;
    int alignment_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vyx::platform::ui
