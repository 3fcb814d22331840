// The in-place text and time-code editors and the drop-down list, driven by
// keys, the mouse and the wheel on the headless host.
#include "button_fixture.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit_box.h"

namespace vyx::controls::testing {
namespace {

constexpr int kHome = 0x24, kEnd = 0x23;

// Drives one text-box button through its open editor. Two records are kept: log, which comes from
// the base fixture, and keys, filled by the handlers that Editor() connects. Tests clear whichever
// one they are about to check.
class ButtonEditorTest : public ButtonTest {
protected:
    // The control made by the latest Editor() call. Edit() and Caret() work on it, so a test that
    // creates its control itself has to set this before using them.
    ctlButton* b = nullptr;
    std::vector<std::string> keys;  // KeyDown and InputError as the host saw them

    // Mode, format and caption go in through the property bag, so the control starts with them and
    // no setter runs. The click then opens the editor, and the log is cleared last so that the
    // events of opening do not reach the test.
    ctlButton& Editor(int textFormat, std::string caption) {
        ui::PropertyBag bag;
        bag.WriteProperty("Mode", std::int32_t{ucModeTextBox}, std::int32_t{0});
        bag.WriteProperty("TextFormat", std::int32_t{textFormat}, std::int32_t{0});
        bag.WriteProperty("Caption", caption, std::string());
        b = &Add(20, 20, 200, 30, bag);
        b->KeyDown.Connect([this](std::int16_t k, std::int16_t s) {
            keys.push_back("KeyDown(" + std::to_string(k) + "," + std::to_string(s) + ")");
        });
        b->InputError.Connect([this](std::int16_t a) { keys.push_back("InputError(" + std::to_string(a) + ")"); });
        ShowForm();
        ClickOn(*b);
        log.clear();
        return *b;
    }
    ui::EditBox& Edit() { return *b->txtText(); }
    // The length is always written as well, so a selection left by the case before cannot survive
    // into the next.
    void Caret(int pos, int len = 0) {
        Edit().SetSelStart(pos);
        Edit().SetSelLength(len);
    }
    // A key without a character, for navigation and commands; use Type() where the editor has to
    // receive text.
    void Key(int vk) {
        host.KeyDown(vk);
        host.KeyUp(vk);
        sys->DoEvents();
    }
    // Holds the modifier down over the whole key stroke, including its event processing. Despite
    // the name it serves Ctrl as well as Shift.
    void ShiftKey(int modifier, int vk) {
        host.KeyDown(modifier);
        Key(vk);
        host.KeyUp(modifier);
        sys->DoEvents();
    }
    // A typed character: its key-down, then the character.
    void Type(int ch, int vk = 0) {
        // Without vk the character's own code serves as the key code. That fits digits, Enter and
        // Escape, but a small letter needs its capital, as in Type('c', 'C').
        host.KeyDown(vk ? vk : ch);
        host.Char(ch);
        host.KeyUp(vk ? vk : ch);
        sys->DoEvents();
    }
};

TEST_F(ButtonEditorTest, PlainEditorFollowsEveryKeystrokeAndClosesOnLostFocusOnly) {
    ctlButton& e = Editor(0, "ab");
    ASSERT_TRUE(e.TextBoxVisible());
    EXPECT_EQ(sys->GetFocus(), Edit().hWnd());
    Caret(2);
    Type('c', 'C');
    EXPECT_EQ(e.Caption(), "abc");
    // The key press comes before the box inserts the character.
    EXPECT_EQ(LogWithoutMoves(), (std::vector<std::string>{"KeyPress(99)", "ValueChange", "SelectedChange"}));
    log.clear();
    // In the plain editor Enter and Escape reach the host with their codes but neither change the
    // text nor close the box, so no ValueChange follows.
    Type(13, 0x0D);
    Type(27, 0x1B);
    EXPECT_TRUE(e.TextBoxVisible());
    EXPECT_EQ(LogWithoutMoves(), (std::vector<std::string>{"KeyPress(13)", "KeyPress(27)"}));
    // Typing changes the caption without marking the property as changed.
    EXPECT_FALSE(e.IsPropertyChanged("Caption"));
    sys->SetFocus(form->hWnd());
    EXPECT_FALSE(e.TextBoxVisible());
    // The final false means that losing focus does not render at once; the new look waits for the
    // next rendering.
    EXPECT_EQ(e.RedrawRequests().back(), (RedrawRequest{"txtText_LostFocus", e.Status(), true, 1, false}));
}

TEST_F(ButtonEditorTest, OpeningSelectsTheSecondsAndPlacesTheEditorBesideTitleAndIcon) {
    ui::PropertyBag bag;
    bag.WriteProperty("Mode", std::int32_t{ucModeTextBox}, std::int32_t{0});
    bag.WriteProperty("Title", std::string("起点"), std::string());
    bag.WriteProperty("TitleWidth", std::int32_t{50}, std::int32_t{64});
    bag.WriteProperty("IconText", std::string("4"), std::string());
    bag.WriteProperty("IconSize", std::int32_t{16}, std::int32_t{32});
    bag.WriteProperty("ShowDropDownSymbol", std::int32_t{1}, std::int32_t{0});
    ctlButton& e = Add(20, 20, 200, 30, bag);
    b = &e;
    // Set before the click, because the format decides what opening selects: with the time code it
    // is the seconds, two characters from position 6.
    e.SetTextFormat(1);
    e.SetCaption("00:01:02,003");
    ShowForm();
    ClickOn(e);
    ASSERT_TRUE(e.TextBoxVisible());
    // Left 50 + 16 + 8; width 200 - 50 - 15 - 2 × (16 / 2 + 8) - 2; height 30 - 8.
    EXPECT_EQ(sys->RectInParent(Edit().hWnd()), (ui::Rect{74, 4, 74 + 101, 26}));
    EXPECT_EQ(Edit().SelStart(), 6);
    EXPECT_EQ(Edit().SelLength(), 2);
    EXPECT_TRUE(Edit().Borderless());
}

// A digit overwrites the place at the caret and the caret moves on, past a separator if one
// follows. A digit too large for its place changes nothing and raises InputError. At caret 2, on
// the colon, a 4 lands in the tens of minutes and gives 00:40:00,000 with the caret at 4.
TEST_F(ButtonEditorTest, TimeCodeDigitsFollowTheirPlaces) {
    struct Case {
        const char* text;
        int caret;
        int ch;
        const char* result;
        int caretAfter;  // -1: not checked
        bool error;
    };
    // The last four rows are ignored without an error: a digit behind the last place, a letter, a
    // backspace and a full-width digit. InputError is kept for real digits that do not fit.
    const Case cases[] = {
        {"00:00:00,000", 0, '6', "00:00:00,000", -1, true},
        {"00:00:00,000", 0, '1', "10:00:00,000", 1, false},
        {"10:00:00,000", 1, '2', "12:00:00,000", 3, false},
        {"00:00:00,000", 2, '4', "00:40:00,000", 4, false},
        {"00:00:00,000", 2, '7', "00:00:00,000", -1, true},
        {"00:00:00,000", 3, '6', "00:00:00,000", -1, true},
        {"00:00:00,000", 5, '9', "00:00:00,000", -1, true},
        {"00:00:00,000", 6, '6', "00:00:00,000", -1, true},
        {"00:00:00,000", 7, '9', "00:00:09,000", 9, false},
        {"00:00:00,000", 8, '9', "00:00:00,900", 10, false},
        {"00:00:00,000", 11, '7', "00:00:00,007", 12, false},
        {"00:00:00,000", 12, '5', "00:00:00,000", -1, false},
        {"00:00:00,000", 4, 'a', "00:00:00,000", -1, false},
        {"00:00:00,000", 4, 8, "00:00:00,000", -1, false},
        {"00:00:00,000", 4, 0xFF11, "00:00:00,000", -1, false},  // a full-width 1
    };
    ctlButton& e = Editor(1, "00:00:00,000");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " caret " << c.caret << " char " << c.ch);
        Edit().SetText(c.text);
        Caret(c.caret);
        keys.clear();
        log.clear();
        // Characters other than digits are sent with key 0x41, a key the editor passes on, so only
        // the handling of the character itself is tested.
        Type(c.ch, c.ch >= '0' && c.ch <= '9' ? c.ch : 0x41);
        EXPECT_EQ(Edit().Text(), c.result);
        // The caption has to agree with the box after a refused character too, where both stay at
        // the starting text.
        EXPECT_EQ(e.Caption(), c.result);
        if (c.caretAfter >= 0) { EXPECT_EQ(Edit().SelStart(), c.caretAfter); }
        // InputError carries the character code, so a refused '6' appears as InputError(54).
        const bool error = std::find(keys.begin(), keys.end(), "InputError(" + std::to_string(c.ch) + ")") != keys.end();
        EXPECT_EQ(error, c.error);
        // The host sees the character consumed.
        EXPECT_EQ(log.back(), "KeyPress(0)");
    }
}

// Left, Right, Home and End select whole fields, and at the outermost field Left and Right leave
// the caret where it is. Up and Down add or take one unit of the field at the caret, ten with
// Shift, on the whole time: 59 seconds plus ten become 00:01:09,000.
TEST_F(ButtonEditorTest, TimeCodeKeysJumpAndStepFields) {
    struct Case {
        const char* text;
        int selStart, selLength;
        int modifier;  // 0, or VK_SHIFT / VK_CONTROL held
        int key;
        const char* result;
        int selAfter, lenAfter;
    };
    // A step that would fall below zero or reach 100 hours is refused as a whole, not cut to the
    // limit. Caret 2, just before the colon, still counts as hours. Text that is no time code
    // steps from zero, so "abc" becomes 01:00:00,000. Delete, cut and paste keys are swallowed
    // without effect.
    const Case cases[] = {
        {"00:00:00,000", 7, 0, 0, kHome, "00:00:00,000", 0, 2},
        {"00:00:00,000", 1, 0, 0, kEnd, "00:00:00,000", 9, 3},
        {"00:00:00,000", 7, 0, 0, ui::VK_LEFT, "00:00:00,000", 3, 2},
        {"00:00:00,000", 10, 0, 0, ui::VK_LEFT, "00:00:00,000", 6, 2},
        {"00:00:00,000", 1, 0, 0, ui::VK_LEFT, "00:00:00,000", 1, 0},
        {"00:00:00,000", 4, 0, 0, ui::VK_RIGHT, "00:00:00,000", 6, 2},
        {"00:00:00,000", 12, 0, 0, ui::VK_RIGHT, "00:00:00,000", 12, 0},
        {"00:00:59,000", 6, 2, 0, ui::VK_UP, "00:01:00,000", 6, 2},
        {"00:00:59,000", 6, 2, ui::VK_SHIFT, ui::VK_UP, "00:01:09,000", 6, 2},
        {"00:00:00,500", 6, 2, 0, ui::VK_DOWN, "00:00:00,500", 6, 2},
        {"00:00:00,999", 10, 0, 0, ui::VK_UP, "00:00:01,000", 10, 0},
        {"00:59:00,000", 2, 0, 0, ui::VK_UP, "01:59:00,000", 2, 0},
        {"abc", 0, 0, 0, ui::VK_UP, "01:00:00,000", 0, 0},
        {"99:30:00,000", 0, 2, 0, ui::VK_UP, "99:30:00,000", 0, 2},   // 100 hours refused
        {"95:00:00,000", 0, 2, ui::VK_SHIFT, ui::VK_UP, "95:00:00,000", 0, 2},
        {"00:00:00,000", 4, 0, 0, ui::VK_DELETE, "00:00:00,000", 4, 0},
        {"00:00:00,000", 4, 0, ui::VK_SHIFT, ui::VK_DELETE, "00:00:00,000", 4, 0},
        {"00:00:00,000", 4, 0, ui::VK_CONTROL, 'V', "00:00:00,000", 4, 0},
        {"00:00:00,000", 4, 3, ui::VK_CONTROL, 'X', "00:00:00,000", 4, 3},
        {"00:00:00,000", 4, 0, ui::VK_SHIFT, 0x2D, "00:00:00,000", 4, 0},
    };
    Editor(1, "00:00:00,000");
    // Fills the clipboard first. With nothing to paste, the Ctrl+V and Shift+Insert rows would
    // pass even if the editor let them through.
    Edit().SetText("12:34:56,789");
    Edit().SelectAll();
    Edit().Copy();  // something to paste
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " sel " << c.selStart << " key " << c.key);
        Edit().SetText(c.text);
        Caret(c.selStart, c.selLength);
        keys.clear();
        // The modifier's own KeyDown is recorded before that of the key, so the check below looks
        // only at the last entry.
        if (c.modifier) ShiftKey(c.modifier, c.key);
        else Key(c.key);
        EXPECT_EQ(Edit().Text(), c.result);
        EXPECT_EQ(Edit().SelStart(), c.selAfter);
        EXPECT_EQ(Edit().SelLength(), c.lenAfter);
        // Every key here is the editor's own: the host sees code 0.
        ASSERT_FALSE(keys.empty());
        // The first ten characters end after the comma, so the code must be exactly 0 while the
        // shift state may differ from row to row.
        EXPECT_EQ(keys.back().substr(0, 10), "KeyDown(0,");
    }
    // Another key passes with its code.
    keys.clear();
    Key(0x41);
    EXPECT_EQ(keys, (std::vector<std::string>{"KeyDown(65,0)"}));
}

TEST_F(ButtonEditorTest, EnterOrEscapeClosesTheTimeCodeEditorKeepingTheText) {
    // Each round builds a new control, because the key under test closes the editor of the one
    // before.
    for (int ch : {13, 27}) {
        ctlButton& e = Editor(1, "00:00:00,000");
        Caret(7);
        Type('5');
        log.clear();
        Type(ch, ch == 13 ? 0x0D : 0x1B);
        EXPECT_FALSE(e.TextBoxVisible());
        EXPECT_EQ(e.Caption(), "00:00:05,000");
        // Unlike the digits, which the host sees as 0, the closing key arrives with its real code.
        EXPECT_TRUE(LogWithoutMoves().back().ends_with("KeyPress(" + std::to_string(ch) + ")"));
    }
}

// The wheel takes the same way as the arrow keys, so the host gets a KeyDown first, with the
// caption already stepped, and MouseWheel after it. Rolling back (-120) steps down and reports 1,
// rolling forward steps up and reports 0.
TEST_F(ButtonEditorTest, TheWheelStepsTheFieldBeforeMouseWheel) {
    ctlButton& e = Editor(1, "00:00:10,000");
    Caret(6, 2);
    keys.clear();
    std::vector<std::string> order;
    e.KeyDown.Connect([&](std::int16_t, std::int16_t) { order.push_back("KeyDown " + e.Caption()); });
    e.MouseWheel.Connect([&](std::int16_t d) { order.push_back("MouseWheel " + std::to_string(d)); });
    // The pointer has to be over the control before the wheel turns.
    MoveTo(At(e, 100, 15));
    host.Wheel(-120);
    sys->DoEvents();
    host.Wheel(120);
    sys->DoEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"KeyDown 00:00:09,000", "MouseWheel 1", "KeyDown 00:00:10,000",
                                                "MouseWheel 0"}));
}

TEST_F(ButtonEditorTest, AClickInTheTimeCodeSelectsTheFieldUnderIt) {
    ctlButton& e = Editor(1, "01:02:03,004");
    for (int pos : {1, 4, 10}) {
        SCOPED_TRACE(pos);
        Caret(pos);
        // Placing the caret first is only a way to find the pixel of a character. The click, a few
        // pixels further down, then has to replace that caret with a field selection.
        const ui::Point c = sys->ClientToScreen(Edit().hWnd(), Edit().CaretPoint());
        MoveTo({c.x, c.y + 3});
        Press();
        Release();
        // Start of the field holding pos: 1 gives 0, 4 gives 3 and 10 gives 9. Seconds are left
        // out because no position in the loop falls there, so adding one such as 7 needs another
        // case here.
        const int start = pos < 3 ? 0 : pos < 6 ? 3 : 9;
        EXPECT_EQ(Edit().SelStart(), start);
        EXPECT_EQ(Edit().SelLength(), start == 9 ? 3 : 2);
        EXPECT_TRUE(e.TextBoxVisible());
    }
    // A right press selects too and leaves the editor enabled.
    MoveTo(sys->ClientToScreen(Edit().hWnd(), Edit().CaretPoint()));
    Press(ui::MouseButton::Right);
    Release(ui::MouseButton::Right);
    EXPECT_TRUE(Edit().Enabled());
}

TEST_F(ButtonEditorTest, TimeCodeTextsReadAndWrite) {
    struct Parse {
        const char* text;
        double ms;
    };
    // Only the exact layout with ASCII digits is read; anything else gives 0, which cannot be told
    // from a real zero time. Fields are not checked for range: 75 minutes count as 4,500,000 ms.
    for (const Parse& p : {Parse{"01:02:03,004", 3723004}, Parse{"1:02:03,004", 0}, Parse{"00:75:00,000", 4500000},
                           Parse{"", 0}, Parse{"ab:cd:ef,ghi", 0}, Parse{"00:00:00,0000", 0},
                           Parse{"１1:00:00,000", 0}, Parse{"99:59:59,999", 359999999}})
        EXPECT_EQ(ctlButton::ParseTimeCode(p.text), p.ms) << p.text;
    EXPECT_EQ(ctlButton::FormatTimeCode(0), "00:00:00,000");
    EXPECT_EQ(ctlButton::FormatTimeCode(3723004), "01:02:03,004");
    // Formatting has no upper limit and simply widens the hours. The bound below 100 hours seen
    // with the arrow keys is therefore not kept here.
    EXPECT_EQ(ctlButton::FormatTimeCode(360000000), "100:00:00,000");
}

TEST_F(ButtonEditorTest, ListIndexAndCountFollowTheSeparatedEntries) {
    struct Case {
        const char* items;
        const char* caption;
        std::int32_t index, count;
    };
    // Matching is by exact case, and a miss gives -1. Empty entries count, so "a||b" has three and
    // an empty caption finds index 1. Text without a separator is no list at all: count 0, and
    // index 0 whatever the caption.
    const Case cases[] = {{"a|b|c", "b", 1, 3}, {"a|b|c", "B", -1, 3}, {"abc", "zz", 0, 0}, {"a||b", "", 1, 3},
                          {"", "", 0, 0},       {"|", "", 0, 2}};
    ctlButton& e = Add(20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        e.SetComboBoxItems(c.items);
        e.SetCaption(c.caption);
        EXPECT_EQ(e.ListIndex(), c.index);
        EXPECT_EQ(e.ListCount(), c.count);
    }
    e.SetComboBoxItems("a|b|c");
    log.clear();
    e.SetListIndex(2);
    EXPECT_EQ(e.Caption(), "c");
    // Indexes outside the list are ignored and the caption stays "c". The same goes for index 0 of
    // "abc" below, because a text without a separator has a count of 0.
    e.SetListIndex(3);
    e.SetListIndex(-1);
    EXPECT_EQ(e.Caption(), "c");
    e.SetComboBoxItems("abc");
    e.SetListIndex(0);
    EXPECT_EQ(e.Caption(), "c");
    // Changing the entries or the choice from code raises no event; ValueChange belongs to choices
    // made by the user.
    EXPECT_TRUE(log.empty());
    std::string many;
    for (int i = 0; i < 10000; ++i) many += (i ? "|" : "") + std::to_string(i);
    e.SetComboBoxItems(many);
    e.SetCaption("9999");
    EXPECT_EQ(e.ListIndex(), 9999);
    EXPECT_EQ(e.ListCount(), 10000);
}

// Works on the combo-box mode. Here List() leaves the list closed, so each test opens it with its
// own click.
class ButtonListTest : public ButtonTest {
protected:
    // Keeps only the events that report a choice, in order. Click is among them so that a stray
    // one while choosing from the list would make the comparison fail.
    std::vector<std::string> Values() const {
        std::vector<std::string> r;
        for (const std::string& s : log)
            if (s == "ValueChange" || s == "SelectedChange" || s == "Click") r.push_back(s);
        return r;
    }
    ctlButton& List(const std::string& items, const std::string& caption) {
        ui::PropertyBag bag;
        bag.WriteProperty("Mode", std::int32_t{ucModeComboBox}, std::int32_t{0});
        bag.WriteProperty("ComboBoxItems", items, std::string());
        bag.WriteProperty("Caption", caption, std::string());
        ctlButton& b = Add(20, 20, 160, 24, bag);
        ShowForm();
        return b;
    }
};

TEST_F(ButtonListTest, AClickTogglesTheListBelowTheControl) {
    ctlButton& b = List("甲|乙|丙", "乙");
    ClickOn(b);
    // The same combo object serves each opening, so this reference is used on after the list
    // closes and opens again.
    ui::ComboBox& c = *b.cmbCombo();
    ASSERT_TRUE(c.DroppedDown());
    EXPECT_EQ(c.ListCount(), 3);
    // The highlighted entry comes from the caption, here the second of three.
    EXPECT_EQ(c.ListIndex(), 1);
    EXPECT_EQ(sys->WindowRect(c.PopupHwnd()).top, sys->WindowRect(b.hWnd()).bottom);
    EXPECT_EQ(sys->WindowRect(c.PopupHwnd()).left, sys->WindowRect(b.hWnd()).left);
    ClickOn(b);
    EXPECT_FALSE(c.DroppedDown());
    EXPECT_EQ(b.Caption(), "乙");
    ClickOn(b);
    ASSERT_TRUE(c.DroppedDown());
    // A click elsewhere closes it without a choice.
    MoveTo({300, 350});
    Press();
    Release();
    EXPECT_FALSE(c.DroppedDown());
    EXPECT_EQ(b.Caption(), "乙");
}

TEST_F(ButtonListTest, AChoiceByMouseOrEnterBecomesTheCaption) {
    ctlButton& b = List("a||c", "a");
    ClickOn(b);
    ui::ComboBox& c = *b.cmbCombo();
    ASSERT_TRUE(c.DroppedDown());
    ASSERT_EQ(c.ListCount(), 3);
    // Cleared after opening, so that only the events of the choice itself remain.
    log.clear();
    // Entry rectangles are relative to the popup window, not to the button, and so are converted
    // through PopupHwnd().
    const ui::Rect entry = c.EntryRect(2);
    MoveTo(sys->ClientToScreen(c.PopupHwnd(), {entry.left + 3, entry.top + 3}));
    Press();
    Release();
    EXPECT_FALSE(c.DroppedDown());
    EXPECT_EQ(b.Caption(), "c");
    EXPECT_EQ(Values(), (std::vector<std::string>{"ValueChange", "SelectedChange"}));
    EXPECT_EQ(b.RedrawRequests().back().reason, "cmbCombo_Click");
    // A choice, like typing, changes the caption without marking the property as changed.
    EXPECT_FALSE(b.IsPropertyChanged("Caption"));
    // Up to the empty entry and Enter.
    ClickOn(b);
    ASSERT_TRUE(c.DroppedDown());
    log.clear();
    // The list opens at "c", index 2, so one step up reaches the empty entry at index 1. Choosing
    // it must set an empty caption and raise both events just once.
    host.KeyDown(ui::VK_UP);
    host.KeyDown(0x0D);
    host.Char(13);
    sys->DoEvents();
    EXPECT_EQ(b.Caption(), "");
    EXPECT_EQ(Values(), (std::vector<std::string>{"ValueChange", "SelectedChange"}));
}

TEST_F(ButtonListTest, TenThousandEntriesOpenAndChoose) {
    std::string many;
    for (int i = 0; i < 10000; ++i) many += (i ? "|" : "") + std::to_string(i);
    ctlButton& b = List(many, "9998");
    ClickOn(b);
    ui::ComboBox& c = *b.cmbCombo();
    ASSERT_TRUE(c.DroppedDown());
    EXPECT_EQ(c.ListCount(), 10000);
    // Opening at 9998 and one step down reaches the last entry, which shows that the highlight
    // starts at the caption even in a long list.
    host.KeyDown(ui::VK_DOWN);
    host.KeyDown(0x0D);
    sys->DoEvents();
    EXPECT_EQ(b.Caption(), "9999");
    EXPECT_EQ(b.ListIndex(), 9999);
}

TEST_F(ButtonListTest, EmptyAndSingleItemListsOpenSafely) {
    // The caption "x" matches no entry, so opening and closing must not replace it with one from
    // the list.
    for (const char* items : {"", "|", "abc"}) {
        SCOPED_TRACE(items);
        ctlButton& b = List(items, "x");
        ClickOn(b);
        ui::ComboBox& c = *b.cmbCombo();
        // The opened list shows "abc" as one entry, although the control's own ListCount() gives 0
        // for a text without a separator.
        EXPECT_EQ(c.ListCount(), items[0] == '|' ? 2 : items[0] ? 1 : 0);
        ClickOn(b);
        EXPECT_FALSE(c.DroppedDown());
        EXPECT_EQ(b.Caption(), "x");
    }
}

}  // namespace
}  // namespace vyx::controls::testing
