/*
 * Draws and runs a text box on top of EditBuffer, which holds the text, caret and selection.
 * Window messages enter through Proc, which raises the public events and turns keys, characters
 * and mouse points into buffer calls. After an edit Changed runs, after a mere caret or layout
 * change Moved does; both bring the caret into view and ask for a repaint, and only Changed raises
 * Change. Event handlers may destroy the box, so code that goes on after an event first tests a
 * weak pointer to alive_.
 */
#include "platform/ui/edit_box.h"

#include <algorithm>

#include "platform/draw/device_context.h"
#include "platform/ui/control_window.h"
#include "platform/ui/desktop_services.h"
#include "platform/ui/modal_loop.h"

namespace vyx::platform::ui {

using namespace vyx::platform::draw;

namespace {

constexpr char kEditClass[] = "VyxEdit";

// One measuring context shared by all boxes and kept until the program ends, so text can be
// measured outside a paint. Whoever selects a font into it must put the old one back.
DeviceContext& EditMeasurer() {
    static DibPtr scratch = Dib::Create(1, -1);
    static DeviceContext dc(scratch);
    return dc;
}

// Combines the held buttons for MouseMove: left and right together give 1 | 2 = 3.
int ButtonOf(WParam keys) {
    int b = 0;
    if (keys & MK_LBUTTON) b |= 1;
    if (keys & MK_RBUTTON) b |= 2;
    if (keys & MK_MBUTTON) b |= 4;
    return b;
}

// Punctuation counts as part of a word, so Ctrl+arrow treats "foo,bar" as one word; blanks,
// control characters and line breaks separate words.
bool IsWordChar(char32_t c) { return c > U' ' && c != U'\r' && c != U'\n'; }

}  // namespace

int EditBox::TextWidth(std::u32string_view s) const {
    if (s.empty()) return 0;
    DeviceContext& dc = EditMeasurer();
    draw::Font old = dc.SelectFont(font_.ToFont());
    const int w = dc.GetTextExtent(CharsToUtf8(s)).cx;
    dc.SelectFont(old);
    return w;
}

// lineHeight_ is a cached divisor for scrolling, paging and hit testing, hence the minimum of 1.
// It must be updated before Moved, which scrolls by it.
void EditBox::SetFont(const FontObject& f) {
    font_ = f;
    DeviceContext& dc = EditMeasurer();
    draw::Font old = dc.SelectFont(font_.ToFont());
    lineHeight_ = std::max(1, dc.GetTextMetrics().height);
    dc.SelectFont(old);
    Moved();
}

void EditBox::SetBackColor(draw::ColorRef c) {
    backColor_ = c;
    if (auto* sys = WindowSystem::Current()) sys->InvalidateRect(hwnd_);
}

void EditBox::SetForeColor(draw::ColorRef c) {
    foreColor_ = c;
    if (auto* sys = WindowSystem::Current()) sys->InvalidateRect(hwnd_);
}

// The border style changes Inset, and with it the text origin and the visible width, so the scroll
// position is worked out again.
void EditBox::SetFlatBorder(bool flat) {
    flat_ = flat;
    Moved();
}

void EditBox::SetAlignment(int a) {
    if (a < 0 || a > 2) return;
    alignment_ = a;
    Moved();
}

// Spare width is what remains after both insets, one pixel for the caret and the text. With a
// client width of 100, inset 3 and text 40 wide, room is 100 - 6 - 1 - 40 = 53, so right-aligned
// text starts at 56 and centred text at 3 + 26 = 29. Text that does not fit starts at the inset,
// where scrolling takes over.
int EditBox::LineOrigin(int line) const {
    WindowSystem* sys = WindowSystem::Current();
    if (multiLine_ || alignment_ == 0 || !sys || !hwnd_) return Inset();
    const int room = sys->ClientRect(hwnd_).Width() - 2 * Inset() - 1 - TextWidth(Shown(line));
    if (room <= 0) return Inset();
    return Inset() + (alignment_ == 1 ? room : room / 2);
}

void EditBox::SetBorderless(bool v) {
    borderless_ = v;
    Moved();
}

EditBox::EditBox() = default;

// The window's handler holds a plain pointer to this object, so the window must not outlive it.
EditBox::~EditBox() {
    DestroyControlWindow(alive_, hwnd_);
}

// Fails without a window system or when the box already has a window. The mode and line height are
// set first, so that messages handled by Proc find them ready.
bool EditBox::Create(Hwnd parent, int x, int y, int width, int height, bool multiLine) {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || hwnd_) return false;
    multiLine_ = multiLine;
    {
        DeviceContext& dc = EditMeasurer();
        draw::Font old = dc.SelectFont(font_.ToFont());
        lineHeight_ = std::max(1, dc.GetTextMetrics().height);
        dc.SelectFont(old);
    }
    hwnd_ = CreateControlWindow(*sys, {kEditClass, SysPixel(sys_color::Window), parent, x, y, width, height, CS_DBLCLKS}, alive_,
                                [this](Hwnd h, MessageId m, WParam w, LParam l) { return Proc(h, m, w, l); });
    return hwnd_ != 0;
}

void EditBox::SetText(std::string_view text) {
    std::u32string t = Utf8ToChars(text);
    if (!multiLine_) {
        // A single-line box shows one line; the text is kept as given.
    }
    // Setting equal text raises no Change and leaves caret, selection and scroll as they are. The
    // comparison is made after decoding, so invalid bytes already count as U+FFFD.
    if (t == buf_.Chars()) return;
    buf_.SetText(std::move(t));
    topLine_ = 0;
    scrollX_ = 0;
    Changed();
}

// Drops the selection, since the anchor moves along with the caret.
void EditBox::SetSelStart(int pos) {
    buf_.MoveTo(pos, false);
    Moved();
}

// Keeps the lower end of the selection and puts the caret at the upper end; a negative length
// counts as 0.
void EditBox::SetSelLength(int len) {
    buf_.Select(buf_.SelStart(), len);
    Moved();
}

// Passes 0 as the limit and does not look at locked_, so code may change a locked box or exceed
// MaxLength.
void EditBox::SetSelText(std::string_view text) {
    if (buf_.Replace(Utf8ToChars(text), 0)) Changed();
}

void EditBox::SetPasswordChar(std::string_view c) {
    std::u32string s = Utf8ToChars(c);
    passwordChar_ = s.empty() ? 0 : s[0];
    if (auto* sys = WindowSystem::Current()) sys->InvalidateRect(hwnd_);
}

bool EditBox::Enabled() const {
    WindowSystem* sys = WindowSystem::Current();
    return sys && sys->IsEnabled(hwnd_);
}

void EditBox::SetEnabled(bool v) {
    if (auto* sys = WindowSystem::Current()) {
        sys->EnableWindow(hwnd_, v);
        sys->InvalidateRect(hwnd_);
    }
}

void EditBox::SetFocus() {
    if (auto* sys = WindowSystem::Current()) sys->SetFocus(hwnd_);
}

void EditBox::CommitText(std::string_view utf8) {
    std::weak_ptr<bool> alive = alive_;
    for (char32_t c : Utf8ToChars(utf8)) {
        // The decoder marks broken bytes with U+FFFD, and those marks are skipped. If the input
        // itself contains an encoded U+FFFD, the two cannot be told apart, so all of them go
        // through.
        if (c == U'\uFFFD' && utf8.find("\xEF\xBF\xBD") == std::string_view::npos) continue;  // broken bytes
        OnChar(c);
        if (alive.expired()) return;
    }
}

void EditBox::Copy() {
    if (passwordChar_ || buf_.SelLength() == 0) return;  // a password is never copied out
    Desktop().SetClipboardText(CharsToUtf8(buf_.Selected()));
}

// Refuses a password box outright, because Copy would do nothing there and the deleted text would
// be lost.
void EditBox::Cut() {
    if (passwordChar_ || locked_ || buf_.SelLength() == 0) return;
    Copy();
    if (buf_.Delete(false)) Changed();
}

void EditBox::Paste() {
    if (locked_) return;
    auto clip = Desktop().ClipboardText();
    if (!clip) return;
    std::u32string t = Utf8ToChars(*clip);
    if (!multiLine_) {
        // A single-line box takes only the text before the first break: "ab\ncd" pastes "ab".
        auto brk = t.find_first_of(U"\r\n");
        if (brk != std::u32string::npos) t.resize(brk);
    } else {
        std::u32string n;
        // Completes lone CR and LF to CR LF, the only break the buffer handles as one unit:
        // "a\nb\rc" becomes "a\r\nb\r\nc", while an existing CR LF passes unchanged.
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == U'\n' && (i == 0 || t[i - 1] != U'\r')) n += U'\r';
            n += t[i];
            if (t[i] == U'\r' && (i + 1 >= t.size() || t[i + 1] != U'\n')) n += U'\n';
        }
        t = std::move(n);
    }
    Insert(t);
}

// The caret ends up behind the last character, so the view scrolls there.
void EditBox::SelectAll() {
    buf_.Select(0, buf_.Length());
    Moved();
}

// Characters that cannot be typed are dropped before the limit is applied, so they use up no room.
// Input reduced to nothing still deletes a selection; without one the result is false and no
// Change is raised.
bool EditBox::Insert(std::u32string_view s) {
    if (locked_) return false;
    std::u32string clean;
    for (char32_t c : s)
        if (TypableChar(c)) clean += c;
    if (!buf_.Replace(clean, maxLength_)) return false;
    Changed();
    return true;
}

// Hands the text to the default window procedure directly, because sending WM_SETTEXT through Proc
// would end up in SetText again. Change comes last: its handler may destroy the box, so no member
// may be used after it, here or in the callers.
void EditBox::Changed() {
    WindowSystem* sys = WindowSystem::Current();
    if (sys && hwnd_) {
        std::string t = buf_.Text();
        sys->DefWindowProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LParam>(t.c_str()));
    }
    Moved();
    Change();
}

void EditBox::Moved() {
    ScrollToCaret();
    if (auto* sys = WindowSystem::Current()) sys->InvalidateRect(hwnd_);
}

// Each character is replaced by exactly one other, so an index into the result is also an offset
// into the buffer's text. "a\r\nb" in a single-line box shows as "a  b", still four characters;
// XOf, PositionFromPoint and Paint depend on this.
std::u32string EditBox::Shown(int line) const {
    std::u32string t = buf_.LineText(line);
    if (!multiLine_ && buf_.LineCount() > 1) {
        // A single-line box shows its whole text on one line.
        t = buf_.Chars();
        std::replace(t.begin(), t.end(), U'\r', U' ');
        std::replace(t.begin(), t.end(), U'\n', U' ');
    }
    if (passwordChar_) t.assign(t.size(), passwordChar_);
    return t;
}

// Measures the shown text, not the stored one, so the caret also fits password characters. A
// position outside the line is clamped to its nearer end.
int EditBox::XOf(int line, int pos) const {
    int start = multiLine_ ? buf_.LineStart(line) : 0;
    std::u32string s = Shown(line);
    int n = std::clamp(pos - start, 0, static_cast<int>(s.size()));
    return LineOrigin(line) + TextWidth(std::u32string_view(s).substr(0, static_cast<std::size_t>(n)));
}

Point EditBox::CaretPoint() const {
    int line = multiLine_ ? buf_.LineOf(buf_.Caret()) : 0;
    return {XOf(line, buf_.Caret()) - scrollX_, Inset() + (line - topLine_) * lineHeight_};
}

int EditBox::PositionFromPoint(Point client) const {
    int line = 0;
    if (multiLine_) {
        line = topLine_ + (client.y - Inset()) / std::max(1, lineHeight_);
        // Division rounds toward zero, so a point slightly above the text would still yield the
        // top line. Choosing the line before it lets a drag past the upper edge scroll up.
        if (client.y < Inset()) line = topLine_ - 1;
        line = std::clamp(line, 0, buf_.LineCount() - 1);
    }
    int start = multiLine_ ? buf_.LineStart(line) : 0;
    std::u32string s = Shown(line);
    int x = client.x + scrollX_;
    const int origin = LineOrigin(line);
    int best = 0, prev = origin;
    for (int i = 1; i <= static_cast<int>(s.size()); ++i) {
        int cur = origin + TextWidth(std::u32string_view(s).substr(0, static_cast<std::size_t>(i)));
        // The boundary is the middle of each character. With the origin at 3 and a first character
        // 8 wide, the middle is (3 + 11) / 2 = 7: x = 6 gives position 0, x = 7 gives position 1.
        if (x < (prev + cur) / 2) break;
        best = i;
        prev = cur;
    }
    return start + best;
}

void EditBox::ScrollToCaret() {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys || !hwnd_) return;
    Rect cr = sys->ClientRect(hwnd_);
    int line = multiLine_ ? buf_.LineOf(buf_.Caret()) : 0;
    int visible = std::max(1, (cr.Height() - 2 * Inset()) / std::max(1, lineHeight_));
    if (line < topLine_) topLine_ = line;
    if (line >= topLine_ + visible) topLine_ = line - visible + 1;
    int cx = XOf(line, buf_.Caret());
    int right = cr.Width() - Inset() - 1;
    // Scrolls a quarter of the width further than needed, so typing at an edge does not shift the
    // text at each character. At width 100 and inset 3 the right limit is 96; an unscrolled caret
    // at 120 sets scrollX_ to 120 - 96 + 25 = 49 and appears at 71.
    if (cx - scrollX_ < Inset()) scrollX_ = std::max(0, cx - Inset() - cr.Width() / 4);
    if (cx - scrollX_ > right) scrollX_ = cx - right + cr.Width() / 4;
}

int EditBox::ShiftState() const {
    WindowSystem* sys = WindowSystem::Current();
    if (!sys) return 0;
    int s = 0;
    // GetKeyState reports a held key in its top bit, which makes the value negative.
    if (sys->GetKeyState(VK_SHIFT) < 0) s |= kShiftMask;
    if (sys->GetKeyState(VK_CONTROL) < 0) s |= kCtrlMask;
    if (sys->GetKeyState(VK_MENU) < 0) s |= kAltMask;
    return s;
}

void EditBox::OnKeyDown(int vk) {
    int code = vk;
    int shiftState = ShiftState();
    std::weak_ptr<bool> alive = alive_;
    // The handler gets the code by reference: it may substitute another key, or set 0 to swallow
    // this one. Caret and line are read only afterwards, as the handler may have moved them.
    KeyDown(code, shiftState);
    if (alive.expired() || code == 0) return;
    bool shift = shiftState & kShiftMask, ctrl = shiftState & kCtrlMask;
    int caret = buf_.Caret();
    int line = multiLine_ ? buf_.LineOf(caret) : 0;
    const auto& t = buf_.Chars();
    switch (code) {
    case VK_LEFT:
        // Without Shift a selection collapses to its near end instead of moving one step, even
        // when Ctrl is held.
        if (buf_.SelLength() && !shift) buf_.MoveTo(buf_.SelStart(), false);
        else if (ctrl) {
            // Goes back over separators, then over the word: in "foo bar" from 7 to 4.
            int p = caret;
            while (p > 0 && !IsWordChar(t[p - 1])) --p;
            while (p > 0 && IsWordChar(t[p - 1])) --p;
            buf_.MoveTo(p, shift);
        } else buf_.MoveTo(caret - 1, shift);
        break;
    case VK_RIGHT:
        if (buf_.SelLength() && !shift) buf_.MoveTo(buf_.SelStart() + buf_.SelLength(), false);
        else if (ctrl) {
            // Goes over the rest of the word, then the separators, to the start of the next word:
            // in "foo bar" from 0 to 4.
            int p = caret, n = buf_.Length();
            while (p < n && IsWordChar(t[p])) ++p;
            while (p < n && !IsWordChar(t[p])) ++p;
            buf_.MoveTo(p, shift);
        } else buf_.MoveTo(caret + 1, shift);
        break;
    case VK_HOME:
        // A single-line box shows its whole text in one row, so Home goes to 0 even if the text
        // contains breaks.
        buf_.MoveTo(ctrl || !multiLine_ ? 0 : buf_.LineStart(line), shift);
        break;
    case VK_END:
        buf_.MoveTo(ctrl || !multiLine_ ? buf_.Length() : buf_.LineEnd(line), shift);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multiLine_) return;
        int step = code == VK_UP ? -1 : code == VK_DOWN ? 1 : 0;
        if (!step) {
            WindowSystem* sys = WindowSystem::Current();
            int page = std::max(1, (sys->ClientRect(hwnd_).Height() - 2 * Inset()) / std::max(1, lineHeight_));
            step = code == VK_PRIOR ? -page : page;
        }
        // On the first or last line the clamped target can equal the current line; then caret and
        // selection stay untouched, even without Shift.
        int target = std::clamp(line + step, 0, buf_.LineCount() - 1);
        if (target == line) return;
        int x = XOf(line, caret) - scrollX_;
        int y = Inset() + (target - topLine_) * lineHeight_;
        // Same x on the target line, measured with the target line's scroll.
        buf_.MoveTo(buf_.LineStart(target), shift);
        int pos = PositionFromPoint({x, y + lineHeight_ / 2});
        buf_.MoveTo(std::clamp(pos, buf_.LineStart(target), buf_.LineEnd(target)), shift);
        break;
    }
    case VK_DELETE:
        if (shift) {
            Cut();
            return;
        }
        // Returns instead of breaking, because Changed has already called Moved and a Change
        // handler may have destroyed the box.
        if (!locked_ && buf_.Delete(false)) {
            Changed();
            return;
        }
        return;
    case VK_INSERT:
        if (ctrl) Copy();
        else if (shift) Paste();
        return;
    case 'A':
        if (!ctrl) return;
        SelectAll();
        return;
    case 'C':
        if (ctrl) Copy();
        return;
    case 'X':
        if (ctrl) Cut();
        return;
    case 'V':
        if (ctrl) Paste();
        return;
    default:
        return;
    }
    // Reached only by the keys that moved the caret; editing and clipboard keys have returned by
    // now.
    Moved();
}

void EditBox::OnChar(char32_t c) {
    int ka = static_cast<int>(c);
    std::weak_ptr<bool> alive = alive_;
    // As with KeyDown, the handler may replace the character or cancel it with 0. All tests below
    // use the replaced value, so a handler can turn a letter into a backspace.
    KeyPress(ka);
    if (alive.expired() || ka == 0) return;
    c = static_cast<char32_t>(ka);
    if (c == 8) {
        if (!locked_ && buf_.Delete(true)) Changed();
        return;
    }
    if (c == 13) {
        // Enter is inserted as a full CR LF in one call, so MaxLength cannot leave half a break
        // behind. A single-line box ignores it after KeyPress.
        if (multiLine_) Insert(U"\r\n");
        return;
    }
    if (c < 32 || c == 127) return;  // control characters are commands, handled as keys
    Insert(std::u32string(1, c));
}

void EditBox::Paint() {
    WindowSystem* sys = WindowSystem::Current();
    PaintContext pc = sys->BeginPaint(hwnd_);
    if (pc.surface) {
        Rect cr = sys->ClientRect(hwnd_);
        bool enabled = sys->IsEnabled(hwnd_);
        PaintSurface(*pc.surface, [&](DeviceContext& dc) {
            dc.FillRect(D(cr), enabled ? Brush::Solid(TranslateColor(backColor_)) : Brush::SysColor(sys_color::BtnFace));
            if (borderless_) {
            } else if (flat_) {
                dc.FrameRect(D(cr), Brush::SysColor(sys_color::WindowFrame));
            } else {
                draw::Rect edgeRect = D(cr);
                dc.DrawEdge(edgeRect, edge::Sunken, edge::Rect);
            }
            draw::Font oldFont = dc.SelectFont(font_.ToFont());
            // Set after the border is drawn, so that scrolled text cannot paint over it. The extra
            // pixel on each side leaves a little room around the text area.
            dc.IntersectClipRect({Inset() - 1, Inset() - 1, cr.right - Inset() + 1, cr.bottom - Inset() + 1});
            dc.SetBkMode(bk_mode::Transparent);
            int lines = multiLine_ ? buf_.LineCount() : 1;
            int selA = buf_.SelStart(), selB = selA + buf_.SelLength();
            for (int line = topLine_; line < lines; ++line) {
                int y = Inset() + (line - topLine_) * lineHeight_;
                if (y >= cr.bottom) break;
                std::u32string s = Shown(line);
                int start = multiLine_ ? buf_.LineStart(line) : 0;
                int x0 = LineOrigin(line) - scrollX_;
                dc.SetTextColor(enabled ? TranslateColor(foreColor_) : GetSysColor(sys_color::GrayText));
                if (!s.empty()) dc.TextOut(x0, y, CharsToUtf8(s));
                // Cuts the selection to this line. For a selection from 2 to 8 and a line of 4
                // characters starting at 5, a is clamped from -3 to 0 and b is 3; a line outside
                // the selection gets a == b and no highlight.
                int a = std::clamp(selA - start, 0, static_cast<int>(s.size()));
                int b = std::clamp(selB - start, 0, static_cast<int>(s.size()));
                if (focused_ && b > a) {
                    auto sv = std::u32string_view(s);
                    int xa = x0 + TextWidth(sv.substr(0, static_cast<std::size_t>(a)));
                    int xb = x0 + TextWidth(sv.substr(0, static_cast<std::size_t>(b)));
                    // The line is already drawn in full; the selected part is covered with the
                    // highlight and drawn again in its own colour.
                    dc.FillRect({xa, y, xb, y + lineHeight_}, Brush::SysColor(sys_color::Highlight));
                    dc.SetTextColor(GetSysColor(sys_color::HighlightText));
                    dc.TextOut(xa, y, CharsToUtf8(sv.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a))));
                }
            }
            // The caret is a plain one-pixel bar painted with the text, so each caret move needs
            // the repaint that Moved requests.
            if (focused_) {
                Point c = CaretPoint();
                dc.FillRect({c.x, c.y, c.x + 1, c.y + lineHeight_}, Brush::Solid(TranslateColor(foreColor_)));
            }
            dc.SelectFont(oldFont);
        });
    }
    sys->EndPaint(hwnd_);
}

// Translates a mouse message into events only; caret and drag handling stay in Proc, which must
// stop when this returns false.
bool EditBox::MouseEvent(MessageId m, WParam w, Point pt) {
    std::weak_ptr<bool> alive = alive_;
    const int shift = ShiftState();
    const float x = static_cast<float>(pt.x), y = static_cast<float>(pt.y);
    switch (m) {
    case WM_LBUTTONDOWN: MouseDown(1, shift, x, y); break;
    case WM_RBUTTONDOWN: MouseDown(2, shift, x, y); break;
    case WM_MBUTTONDOWN: MouseDown(4, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(ButtonOf(w), shift, x, y); break;
    case WM_LBUTTONUP: {
        // Taken and cleared before MouseUp runs, since the handler may destroy the box. Click
        // needs both a press that began here and a release inside the client area.
        const bool click = pressedLeft_;
        pressedLeft_ = false;
        MouseUp(1, shift, x, y);
        if (alive.expired()) return false;
        WindowSystem* sys = WindowSystem::Current();
        if (click && sys && sys->ClientRect(hwnd_).Contains(pt)) Click();
        break;
    }
    case WM_RBUTTONUP: MouseUp(2, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(4, shift, x, y); break;
    default: break;
    }
    return !alive.expired();
}

LResult EditBox::Proc(Hwnd h, MessageId m, WParam w, LParam l) {
    WindowSystem* sys = WindowSystem::Current();
    // Read as signed values, because a captured mouse can report points left of or above the
    // window.
    Point pt{LoSigned(static_cast<std::uintptr_t>(l)), HiSigned(static_cast<std::uintptr_t>(l))};
    std::weak_ptr<bool> alive = alive_;
    switch (m) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SETTEXT:
        SetText(l ? reinterpret_cast<const char*>(l) : "");
        return 1;
    case WM_SETFOCUS:
        focused_ = true;
        sys->InvalidateRect(h);
        GotFocus();
        return 0;
    case WM_KILLFOCUS:
        focused_ = false;
        dragging_ = false;
        sys->InvalidateRect(h);
        LostFocus();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<int>(w));
        return 0;
    case WM_KEYUP: {
        int code = static_cast<int>(w);
        KeyUp(code, ShiftState());
        return 0;
    }
    case WM_CHAR:
        OnChar(static_cast<char32_t>(w));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Taking the focus runs GotFocus, whose handler may destroy the box or its window, hence
        // the check that follows.
        if (sys->GetFocus() != h) sys->SetFocus(h);
        if (alive.expired() || !sys->IsWindow(h)) return 0;
        pressedLeft_ = true;
        if (!MouseEvent(WM_LBUTTONDOWN, w, pt)) return 0;
        // The second press of a double click raises MouseDown first, then DblClick, and goes on to
        // place the caret like a single press.
        if (m == WM_LBUTTONDBLCLK) {
            DblClick();
            if (alive.expired()) return 0;
        }
        buf_.MoveTo(PositionFromPoint(pt), (w & MK_SHIFT) != 0);
        dragging_ = true;
        // Capture keeps move and release messages coming while the pointer is outside, so a
        // selection can be dragged past the edges.
        sys->SetCapture(h);
        Moved();
        return 0;
    case WM_MOUSEMOVE:
        sys->SetCursor(IDC_IBEAM);
        if (!MouseEvent(m, w, pt)) return 0;
        if (dragging_) {
            // Extending keeps the anchor where the press put it, so the selection runs from there
            // to the pointer.
            buf_.MoveTo(PositionFromPoint(pt), true);
            Moved();
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) {
            // Cleared before the capture is released, so the drag is already over when
            // WM_CAPTURECHANGED arrives and when MouseUp handlers run.
            dragging_ = false;
            if (sys->GetCapture() == h) sys->ReleaseCapture();
        }
        MouseEvent(m, w, pt);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        MouseEvent(m, w, pt);
        return 0;
    // Another window may take the capture before the button is released; without this, later moves
    // would go on selecting.
    case WM_CAPTURECHANGED:
        dragging_ = false;
        return 0;
    case WM_SIZE:
        // A new size changes the room for aligned text and the number of visible lines, so the
        // scroll position is worked out again.
        Moved();
        return sys->DefWindowProc(h, m, w, l);
    default:
        return sys->DefWindowProc(h, m, w, l);
    }
}

}  // namespace vyx::platform::ui
