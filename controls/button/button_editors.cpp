// The in-place editors of Mode 3 (a text box, or with TextFormat 1 a masked
// time-code editor) and the drop-down list of Mode 4, the list properties
// and the two time-code routines.
#include <algorithm>

#include "controls/button/button_rows.h"
#include "platform/runtime/vb.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"
#include "controls/common/kept_records.h"

namespace vyx::controls {

namespace ui = platform::ui;

namespace {

constexpr int kVkHome = 0x24, kVkEnd = 0x23, kVkInsert = 0x2D;

// Start and length of the field a caret position belongs to.
struct Field {
    // Character positions in the pattern "##:##:##,###"; the length leaves out the separator.
    int start, length;
    std::int32_t step;  // milliseconds of one Up or Down
};
// A caret on or right before a separator counts to the field on its left: position 2 is still
// hours, position 3 is minutes. Whatever lies outside 0 to 8, negative values included, falls to
// the milliseconds.
Field FieldAt(int p) {
    if (p >= 0 && p <= 2) return {0, 2, 3600000};
    if (p >= 3 && p <= 5) return {3, 2, 60000};
    if (p >= 6 && p <= 8) return {6, 2, 1000};
    return {9, 3, 1};
}
// The same four fields from left to right, for moving between neighbours by index. The starts must
// match those of FieldAt, since FieldIndex finds a field by its start.
constexpr Field kFields[] = {{0, 2, 3600000}, {3, 2, 60000}, {6, 2, 1000}, {9, 3, 1}};
int FieldIndex(int p) {
    const Field f = FieldAt(p);
    for (int i = 0; i < 4; ++i)
        if (kFields[i].start == f.start) return i;
    return 3;
}

// Times of 100 hours and more have no place in the editor's pattern.
constexpr double kTimeCodeLimit = 100.0 * 3600000.0;

std::int16_t Short(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// An editor over the button takes its font (name, size, weight) and colours,
// unlocked.
template <typename Editor, typename Font, typename Colour>
void DressEditor(Editor& e, const Font& font, Colour back, Colour fore) {
    // Begins with the editor's present font, so what is not set below keeps its value.
    ui::FontObject f = e.Font();
    f.Name = font.Name;
    f.Size = font.Size;
    f.SetBold(font.Bold);
    e.SetFont(f);
    e.SetBackColor(back);
    e.SetForeColor(fore);
    e.SetLocked(false);
}

}  // namespace

// ---- time codes
double ctlButton::ParseTimeCode(const std::string& text) {
    // Text off the pattern yields 0, which a caller cannot tell from a real zero time. The match
    // also guarantees digits at the places num reads. "01:02:03,004" gives 3600000 + 120000 + 3000
    // + 4 = 3723004.
    if (!vb::Like(text, "##:##:##,###")) return 0;
    auto num = [&](int at, int n) {
        double v = 0;
        for (int i = 0; i < n; ++i) v = v * 10 + (text[static_cast<std::size_t>(at + i)] - '0');
        return v;
    };
    return num(0, 2) * 3600000 + num(3, 2) * 60000 + num(6, 2) * 1000 + num(9, 3);
}

// The reverse of ParseTimeCode for 0 up to just under 100 hours: 3723004 becomes "01:02:03,004".
// From 100 hours on the hours take three digits and the text no longer fits the pattern, so
// callers keep to kTimeCodeLimit.
std::string ctlButton::FormatTimeCode(std::int32_t ms) {
    auto two = [](std::int64_t v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
    };
    const std::int64_t t = ms;
    std::string millis = std::to_string(std::llabs(t % 1000));
    millis = std::string(3 - std::min<std::size_t>(3, millis.size()), '0') + millis;
    return two(t / 3600000) + ":" + two((t % 3600000) / 60000) + ":" + two((t % 60000) / 1000) + "," + millis;
}

// ---- list properties
std::int32_t ctlButton::ListCount() const {
    // Without a '|' the property does not count as a list: "A" gives 0, "A|B" gives 2.
    if (ComboBoxItems_.find('|') == std::string::npos) return 0;
    return static_cast<std::int32_t>(vb::Split(ComboBoxItems_, "|").size());
}

// The index is not stored but looked up from the caption, so it follows any caption change. Of
// equal items the first wins; -1 means the caption is not in the list, and 0 is also the answer
// when there is no list.
std::int32_t ctlButton::ListIndex() const {
    if (ComboBoxItems_.find('|') == std::string::npos) return 0;
    const std::vector<std::string> items = vb::Split(ComboBoxItems_, "|");
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == Caption_) return static_cast<std::int32_t>(i);
    return -1;
}

// An index out of range is ignored. Choosing an item this way changes the caption without raising
// ValueChange or SelectedChange, unlike a choice made in the drop-down.
void ctlButton::SetListIndex(std::int32_t i) {
    if (ComboBoxItems_.find('|') == std::string::npos) return;
    const std::vector<std::string> items = vb::Split(ComboBoxItems_, "|");
    if (i < 0 || i >= static_cast<std::int32_t>(items.size())) return;
    Caption_ = items[static_cast<std::size_t>(i)];
    PropertyChanged("ListIndex");
    KeepRecord(marks_, "ListIndex");
    RefreshButton("ListIndex", Status_, true, 1, true);
}

bool ctlButton::TextBoxVisible() const {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    return sys && txtText_ && sys->HasVisibleStyle(txtText_->hWnd());
}

// ---- wiring
void ctlButton::WireEditors() {
    if (txtText_) {
        ui::EditBox& e = *txtText_;
        e.SetBorderless(true);
        e.Change.Connect([this] { OnEditorChange(); });
        e.Click.Connect([this] { Raise(Click); });
        e.DblClick.Connect([this] { Raise(DblClick); });
        // The key arrives by reference, so the handler can swallow it by setting it to 0; KeyPress
        // works the same way.
        e.KeyDown.Connect([this](int& k, int sh) { OnEditorKeyDown(k, sh); });
        e.KeyPress.Connect([this](int& a) { OnEditorKeyPress(a); });
        e.LostFocus.Connect([this] { OnEditorLostFocus(); });
        e.MouseDown.Connect([this](int b, int, float, float) { OnEditorMouse(b, true); });
        e.MouseUp.Connect([this](int b, int, float, float) { OnEditorMouse(b, false); });
    }
    if (cmbCombo_) {
        // Click, Enter and loss of focus can all report the same choice. OnListChoice drops a text
        // equal to the caption, so the repeats raise no further events.
        cmbCombo_->Click.Connect([this] { OnListChoice("cmbCombo_Click", false); });
        cmbCombo_->KeyPress.Connect([this](int& a) {
            if (a == 13) OnListChoice("cmbCombo_KeyPress", false);
        });
        cmbCombo_->LostFocus.Connect([this] { OnListChoice("cmbCombo_LostFocus", true); });
    }
}

// ---- the editor
void ctlButton::OpenTextEditor() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !txtText_) return;
    // A copy of the flag outlives the button. Setting the text can run OnEditorChange and with it
    // the owner's handlers, which may destroy the button, so the flag is checked before members
    // are used again.
    std::shared_ptr<bool> alive = alive_;
    ui::EditBox& e = *txtText_;
    DressEditor(e, Font_, BackColor_, ForeColor_);
    e.SetAlignment(Alignment_);  // 3 and 4 leave it as it was
    const int T = !Title_.empty() && TitleWidth_ > 0 ? TitleWidth_ : 0;
    const int I = Icon_ || !IconText_.empty() ? 1 : 0;
    const int S = ScaleWidth(), H = ScaleHeight();
    const int left = T + I * (IconSize_ + 8);
    // The icon's room is taken off on both sides, although left moves by one share only. With S =
    // 200, T = 40, a 16 wide icon, the drop-down symbol and a border: left = 40 + 24 = 64 and
    // width = 200 - 40 - 15 - 32 - 2 = 111.
    const int width = vb::CLng(S - T - (ShowDropDownSymbol_ != 0 ? 15 : 0) - I * 2 * (IconSize_ / 2.0 + 8) -
                               (ShowBorder_ != 0 ? 2 : 0));
    // Leaves 4 above and below: H = 24 gives height 16 at top 4. Small buttons are held at 0 so
    // that no negative size reaches MoveWindow.
    const int height = std::max(0, H - 8);
    sys->MoveWindow(e.hWnd(), left, (H - height) / 2, std::max(0, width), height);
    e.SetText(Caption_);
    if (!*alive || !txtText_) return;
    if (TextFormat_ == 1) {
        // A time code opens with its seconds selected.
        e.SetSelStart(6);
        e.SetSelLength(2);
    }
    sys->ShowWindow(e.hWnd(), ui::SW_SHOW);
    e.SetFocus();
}

// The caption follows each change at once, so closing the editor has nothing left to commit. It is
// set before the events, whose handlers then read the new value; a false from Raise ends the work
// before members are touched again.
void ctlButton::OnEditorChange() {
    if (!txtText_) return;
    Caption_ = txtText_->Text();
    if (!Raise(ValueChange) || !Raise(SelectedChange)) return;
    RefreshButton("txtText_Change", Status_, false, 1, true);
}

void ctlButton::OnEditorLostFocus() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (sys && txtText_) sys->ShowWindow(txtText_->hWnd(), ui::SW_HIDE);
    RefreshButton("txtText_LostFocus", Status_, true, 1, false);
}

void ctlButton::HideTextEditor() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !txtText_) return;
    const ui::Hwnd e = txtText_->hWnd();
    sys->ShowWindow(e, ui::SW_HIDE);
    // Hiding hands the focus on, which runs the lost-focus handling.
    if (sys->GetFocus() == e) sys->SetFocus(hWnd());
}

void ctlButton::SelectField(int index) {
    if (!txtText_ || index < 0 || index > 3) return;
    txtText_->SetSelStart(kFields[index].start);
    txtText_->SetSelLength(kFields[index].length);
}

// With TextFormat 1 the navigation and editing keys are handled here and set to 0, which keeps the
// box from acting on them. KeyDown is still raised at the end, with code 0 for a swallowed key.
void ctlButton::OnEditorKeyDown(int& KeyCode, int Shift) {
    std::shared_ptr<bool> alive = alive_;
    if (TextFormat_ == 1 && txtText_) {
        ui::EditBox& e = *txtText_;
        const bool ctrl = (Shift & ui::kCtrlMask) != 0, shift = (Shift & ui::kShiftMask) != 0;
        switch (KeyCode) {
        // Deleting a character would shorten the text and break the fixed pattern.
        case ui::VK_DELETE:
            KeyCode = 0;
            break;
        case kVkHome: case kVkEnd: case ui::VK_LEFT: case ui::VK_RIGHT: {
            editCaret_ = e.SelStart();
            editSelLength_ = e.SelLength();
            const int f = FieldIndex(editCaret_);
            if (KeyCode == kVkHome) SelectField(0);
            else if (KeyCode == kVkEnd) SelectField(3);
            else if (KeyCode == ui::VK_LEFT && f > 0) SelectField(f - 1);
            else if (KeyCode == ui::VK_RIGHT && f < 3) SelectField(f + 1);
            KeyCode = 0;
            break;
        }
        case ui::VK_UP: case ui::VK_DOWN: {
            editCaret_ = e.SelStart();
            editSelLength_ = e.SelLength();
            // The step works on the whole time, so it carries over: Up on the seconds of
            // "00:00:59,000" gives 60000, shown as "00:01:00,000". Shift alone makes it ten steps;
            // together with another modifier it does not.
            double step = FieldAt(editCaret_).step;
            if (KeyCode == ui::VK_DOWN) step = -step;
            if (Shift == 1) step *= 10;
            const double next = ParseTimeCode(e.Text()) + step;
            // Below 0 and from 100 hours on the step is refused.
            if (next >= 0 && next < kTimeCodeLimit) {
                // Replacing the text runs the change handling, hence the check below. Caret and
                // selection are then put back so that the next press steps the same field.
                e.SetText(FormatTimeCode(static_cast<std::int32_t>(next)));
                if (!*alive || !txtText_) return;
                e.SetSelStart(editCaret_);
                e.SetSelLength(editSelLength_);
            }
            KeyCode = 0;
            break;
        }
        default:
            // A digit's key-down passes here first; OnEditorKeyPress then relies on this position
            // to know which character to replace.
            editCaret_ = e.SelStart();
            // The box pastes and cuts on key-down; the time code changes only by its rules.
            if ((ctrl && (KeyCode == 'V' || KeyCode == 'X')) || (shift && KeyCode == kVkInsert)) KeyCode = 0;
            break;
        }
    }
    Raise(KeyDown, Short(KeyCode), Short(Shift));
}

void ctlButton::OnEditorKeyPress(int& KeyAscii) {
    std::shared_ptr<bool> alive = alive_;
    if (TextFormat_ == 1 && txtText_) {
        // Enter and Escape both just close the editor. Escape does not bring the old text back, as
        // the caption has followed every change.
        if (KeyAscii == 13 || KeyAscii == 27) {
            HideTextEditor();
            if (!*alive) return;
        } else {
            // Decoded to characters because the caret counts characters, not UTF-8 bytes.
            const std::u32string text = ui::Utf8ToChars(txtText_->Text());
            const int len = static_cast<int>(text.size());
            if (KeyAscii >= '0' && KeyAscii <= '9' && editCaret_ >= 0 && editCaret_ < len) {
                const int p = editCaret_;
                // These positions write a tens digit of hours, minutes or seconds, directly or
                // from the separator before it, and accept at most 5. A larger digit raises
                // InputError and leaves the text unchanged.
                if (KeyAscii > '5' && (p == 0 || p == 2 || p == 3 || p == 5 || p == 6)) {
                    if (!Raise(InputError, Short(KeyAscii))) return;
                } else {
                    // Digits overwrite and the caret skips separators. At p = 1 the digit goes to
                    // 1 and the caret to 3; at p = 2, on the colon, it goes to 3 and the caret to
                    // 4. After the last digit the caret is 12, where further digits are ignored.
                    int at = p, caret = p + 1;
                    if (p == 1 || p == 4 || p == 7) caret = p + 2;
                    else if (p == 2 || p == 5 || p == 8) at = p + 1, caret = p + 2;
                    std::u32string t = text;
                    if (at < len) t[static_cast<std::size_t>(at)] = static_cast<char32_t>(KeyAscii);
                    txtText_->SetText(ui::CharsToUtf8(t));
                    if (!*alive || !txtText_) return;
                    txtText_->SetSelStart(caret);
                    if (!Raise(ValueChange) || !Raise(SelectedChange)) return;
                    RefreshButton("txtText_KeyPress", Status_, false, 1, true);
                    if (!*alive) return;
                }
            }
            // Every key but Enter and Escape ends here, Backspace included, so the box never
            // inserts or removes a character itself and the text keeps its length.
            KeyAscii = 0;
            if (txtText_) txtText_->SetFocus();
        }
    }
    Raise(KeyPress, Short(KeyAscii));
}

void ctlButton::OnEditorMouse(int button, bool down) {
    if (TextFormat_ != 1 || !txtText_) return;
    const bool right = down && button == 2;
    if (right) txtText_->SetEnabled(false);
    // Press and release both widen the caret to its whole field: a click at position 4 selects the
    // two minute digits from 3.
    SelectField(FieldIndex(txtText_->SelStart()));
    if (right && txtText_) txtText_->SetEnabled(true);
}

// Up or Down for a wheel turn over a shown time-code editor, before MouseWheel.
void ctlButton::WheelTimeCode(bool towardsUser) {
    // The turn goes through the key handling, so it has the same steps and limits as the arrow
    // keys and raises KeyDown as well.
    if (TextFormat_ != 1 || !TextBoxVisible()) return;
    int k = towardsUser ? ui::VK_DOWN : ui::VK_UP;
    OnEditorKeyDown(k, 0);
}

// ---- the drop-down list
void ctlButton::OpenDropDown() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !cmbCombo_) return;
    ui::ComboBox& c = *cmbCombo_;
    DressEditor(c, Font_, BackColor_, ForeColor_);
    const int left = !Title_.empty() && TitleWidth_ > 0 ? TitleWidth_ : 0;
    // The list keeps its own height and sits on the button's lower edge: a 30 high button and a 22
    // high list give top 8.
    const int ch = sys->ClientRect(c.hWnd()).Height();
    sys->MoveWindow(c.hWnd(), left, ScaleHeight() - ch, std::max(0, ScaleWidth() - left), ch);
    c.Clear();
    // A text without '|' is offered as a single item here, although ListCount reports 0 for it.
    if (ComboBoxItems_.find('|') == std::string::npos) {
        if (!ComboBoxItems_.empty()) c.AddItem(ComboBoxItems_);
    } else {
        for (const std::string& item : vb::Split(ComboBoxItems_, "|")) c.AddItem(item);
    }
    // Set after the filling, so that closing without a choice finds the text equal to the caption
    // and OnListChoice does nothing.
    c.SetText(Caption_);
    ToggleDropDown();
}

void ctlButton::ToggleDropDown() {
    ui::WindowSystem* sys = ui::WindowSystem::Current();
    if (!sys || !cmbCombo_) return;
    if (cmbCombo_->DroppedDown()) {
        cmbCombo_->ShowDropDown(false);
    } else {
        // Moving the focus can run lost-focus handlers elsewhere that destroy the button, so the
        // flag is checked before the list is opened.
        std::shared_ptr<bool> alive = alive_;
        sys->SetFocus(cmbCombo_->hWnd());
        if (!*alive || !cmbCombo_) return;
        cmbCombo_->ShowDropDown(true);
    }
    // Handles waiting messages, which may run any handler, so no member is used after it.
    sys->DoEvents();
}

void ctlButton::OnListChoice(const char* reason, bool fade) {
    if (!cmbCombo_) return;
    const std::string text = cmbCombo_->Text();
    // Stops repeats and unchanged choices before any event is raised.
    if (text == Caption_) return;
    Caption_ = text;
    if (!Raise(ValueChange) || !Raise(SelectedChange)) return;
    RefreshButton(reason, Status_, fade, 1, true);
}

}  // namespace vyx::controls
