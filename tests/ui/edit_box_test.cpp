/*
 * Drives an edit box through the headless host's keyboard and mouse, and reads back its text,
 * selection, caret and events. Input from the host is followed by DoEvents before its effect is
 * checked, while calls on the box itself, such as SetText or CommitText, show in its text and
 * caret at once. Positions and lengths count characters, not bytes, and a line break in a
 * multi-line box takes up two of them. Two fixtures supply the box: a single-line one with event
 * recording, and a multi-line one without.
 */
#include <gtest/gtest.h>

#include "platform/ui/edit_box.h"
#include "tests/ui/controls_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class EditTest : public ControlsTest {
protected:
    EditBox box;
    int changes = 0;
    // SetUp gives the box the focus after connecting the handlers, so a test that compares the
    // whole list clears it first.
    std::vector<std::string> events;

    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(box.Create(form, 10, 10, 200, 24));
        box.Change.Connect([this] { ++changes; });
        box.GotFocus.Connect([this] { events.push_back("GotFocus"); });
        box.LostFocus.Connect([this] { events.push_back("LostFocus"); });
        box.SetFocus();
        sys->DoEvents();
    }
    // Sends characters without key events. Each byte becomes one character, hence ASCII only.
    void Type(const std::string& ascii) {
        for (char c : ascii) host.Char(static_cast<unsigned char>(c));
        sys->DoEvents();
    }
    void Keys(std::initializer_list<int> vks) {
        for (int k : vks) host.KeyDown(k), host.KeyUp(k);
        sys->DoEvents();
    }
    // The modifier goes down first and up last, so the key is seen while it is held. No character
    // is sent: shortcuts act on the key itself.
    void Chord(int modifier, int vk) {
        host.KeyDown(modifier);
        host.KeyDown(vk);
        host.KeyUp(vk);
        host.KeyUp(modifier);
        sys->DoEvents();
    }
};

TEST_F(EditTest, TypingRaisesEventsInOrder) {
    box.KeyDown.Connect([this](int& k, int) { events.push_back("KeyDown " + std::to_string(k)); });
    box.KeyPress.Connect([this](int& k) { events.push_back("KeyPress " + std::to_string(k)); });
    box.KeyUp.Connect([this](int& k, int) { events.push_back("KeyUp " + std::to_string(k)); });
    events.clear();
    host.KeyDown('A');
    host.Char('a');
    host.KeyUp('A');
    sys->DoEvents();
    EXPECT_EQ(box.Text(), "a");
    EXPECT_EQ(changes, 1);
    // KeyDown and KeyUp carry the key code, 65 for the A key, while KeyPress carries the
    // character, 97 for "a".
    EXPECT_EQ(events, (std::vector<std::string>{"KeyDown 65", "KeyPress 97", "KeyUp 65"}));
    EXPECT_EQ(sys->GetWindowText(box.hWnd()), "a") << "the window text follows";
}

TEST_F(EditTest, KeyPressMayCancelOrReplaceAndKeyDownMaySwallow) {
    // The handler gets the character by reference: 0 cancels it, and another value is typed in its
    // place. So "x" vanishes and "c" (99) becomes "C" (67).
    box.KeyPress.Connect([](int& k) {
        if (k == 'x') k = 0;
        else if (k >= 'a' && k <= 'z') k -= 32;
    });
    Type("abxc");
    EXPECT_EQ(box.Text(), "ABC");
    box.KeyDown.Connect([](int& k, int) {
        if (k == VK_LEFT) k = 0;
    });
    Keys({VK_LEFT, VK_LEFT});
    // Both Left keys were set to 0 and swallowed, so the caret stays behind the third character.
    EXPECT_EQ(box.SelStart(), 3);
}

TEST_F(EditTest, CaretSelectionAndClipboard) {
    Type("hello world");
    Keys({VK_LEFT, VK_LEFT});
    EXPECT_EQ(box.SelStart(), 9);
    host.KeyDown(VK_SHIFT);
    host.KeyDown(VK_LEFT);
    host.KeyDown(VK_LEFT);
    host.KeyUp(VK_SHIFT);
    sys->DoEvents();
    // The caret went from 9 back to 7, and the selection start is its lower end, whichever way it
    // was made.
    EXPECT_EQ(box.SelStart(), 7);
    EXPECT_EQ(box.SelLength(), 2);
    EXPECT_EQ(box.SelText(), "or");
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(desktop.ClipboardText(), "or");
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(box.Text(), "hello wld");
    Keys({0x24 /*Home*/});
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(box.Text(), "orhello wld");
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(box.SelLength(), 11);
    Type("z");
    EXPECT_EQ(box.Text(), "z");
    Keys({VK_BACK});
    // Backspace arrives as a key and then as character 8. The multi-line test shows that the
    // character alone deletes.
    host.Char(8);
    sys->DoEvents();
    EXPECT_EQ(box.Text(), "");
}

TEST_F(EditTest, MaxLengthLimitsTypingAndPasteButNotCode) {
    box.SetMaxLength(5);
    Type("abcdefg");
    EXPECT_EQ(box.Text(), "abcde");
    int before = changes;
    Type("h");
    EXPECT_EQ(changes, before) << "a refused character changes nothing";
    box.SetText("");
    // Eight characters against a limit of 5: the paste is cut, not refused, and the limit counts
    // characters, not UTF-8 bytes.
    desktop.SetClipboardText("中文字符多于五个");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(box.Text(), "中文字符多");
    box.SetText("longer than five");
    EXPECT_EQ(box.Text(), "longer than five");
    // A selection replaced by a paste counts what it frees.
    box.SetMaxLength(6);
    box.SetText("abcdef");
    box.SetSelStart(1);
    box.SetSelLength(2);
    desktop.SetClipboardText("XYZW");
    // Replacing "bc" leaves four of the six places taken, so only "XY" of the four pasted
    // characters fits.
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(box.Text(), "aXYdef");
}

TEST_F(EditTest, LockedAllowsSelectionAndCopyOnly) {
    box.SetText("fixed");
    box.SetLocked(true);
    Type("abc");
    Keys({VK_BACK, VK_DELETE});
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'X');
    // Fresh clipboard text serves twice: the paste must not bring it in, and the later copy must
    // replace it.
    desktop.SetClipboardText("paste");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(box.Text(), "fixed");
    EXPECT_EQ(box.SelLength(), 5);
    Chord(VK_CONTROL, 'C');
    EXPECT_EQ(desktop.ClipboardText(), "fixed");
}

TEST_F(EditTest, PasswordCharHidesTextAndNeverCopiesIt) {
    box.SetPasswordChar("*");
    Type("secret");
    EXPECT_EQ(box.Text(), "secret");
    // Known clipboard text makes a leaked copy visible. The cut must also leave the box as it is,
    // not delete without copying.
    desktop.SetClipboardText("before");
    Chord(VK_CONTROL, 'A');
    Chord(VK_CONTROL, 'C');
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ(desktop.ClipboardText(), "before");
    EXPECT_EQ(box.Text(), "secret");
    EXPECT_EQ(box.PasswordChar(), "*");
}

TEST_F(EditTest, InputMethodTextIncludingCharactersOutsideTheFont) {
    int presses = 0;
    box.KeyPress.Connect([&](int&) { ++presses; });
    box.CommitText("转换");
    EXPECT_EQ(box.Text(), "转换");
    EXPECT_EQ(presses, 2) << "every committed character goes through KeyPress";
    // Emoji, a private-use plane character, a combining mark: kept as they are.
    box.CommitText("😀\xF4\x8F\xBF\xBD" "e\xCC\x81");
    // The literal is split before "e" because e is a hex digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(box.Text(), "转换😀\xF4\x8F\xBF\xBD" "e\xCC\x81");
    // Six code points: two Chinese characters, the emoji, the private-use one, the letter and its
    // combining mark.
    EXPECT_EQ(box.SelStart(), 6);
    sys->DoEvents();  // draws without trouble
    // Broken bytes and impossible code points never enter the text.
    box.CommitText("\xFF\xC0");
    // A lone surrogate, then the first number past the end of Unicode; neither is a character.
    host.Char(0xD800);
    host.Char(0x110000);
    sys->DoEvents();
    EXPECT_EQ(box.Text(), "转换😀\xF4\x8F\xBF\xBD" "e\xCC\x81");
}

TEST_F(EditTest, FocusEventsAndMouse) {
    EditBox other;
    ASSERT_TRUE(other.Create(form, 10, 50, 200, 24));
    events.clear();
    // Screen positions are sums: the form's origin at 100, the box's place on the form, then the
    // offset inside the box.
    host.Click(100 + 10 + 50, 100 + 50 + 10);
    sys->DoEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"LostFocus"}));
    EXPECT_EQ(sys->GetFocus(), other.hWnd());
    box.SetText("abcdefghij");
    host.Click(100 + 10 + 2, 100 + 10 + 10);
    sys->DoEvents();
    EXPECT_EQ(events.back(), "GotFocus");
    EXPECT_EQ(box.SelStart(), 0);
    // Drag from the start to far right selects everything.
    host.MoveMouse(100 + 10 + 3, 100 + 20);
    host.Press();
    host.MoveMouse(100 + 10 + 190, 100 + 20);
    host.Release();
    sys->DoEvents();
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 10);
    // A click in the middle lands between characters near the pointer.
    Point mid = box.CaretPoint();
    // The drag left the caret at the end of the text, so half its x lies inside the line.
    int pos = box.PositionFromPoint({mid.x / 2, 10});
    EXPECT_GT(pos, 0);
    EXPECT_LT(pos, 10);
}

TEST_F(EditTest, AlignmentPlacesTheLineAndClicksFollowIt) {
    box.SetText("abc");
    box.SetSelStart(0);
    const int left = box.CaretPoint().x;
    box.SetAlignment(1);
    const int right = box.CaretPoint().x;
    box.SetAlignment(2);
    const int centre = box.CaretPoint().x;
    EXPECT_GT(right, centre);
    EXPECT_GT(centre, left + 50);
    // A click just left of the centred text lands at its start, one past it at its end.
    EXPECT_EQ(box.PositionFromPoint({centre - 2, 10}), 0);
    box.SetSelStart(3);
    EXPECT_EQ(box.PositionFromPoint({box.CaretPoint().x + 20, 10}), 3);
    // Only 0, 1 and 2 are alignments; another value is ignored and the centring stays.
    box.SetAlignment(4);
    EXPECT_EQ(box.Alignment(), 2);
    // A text wider than the box starts at the left.
    box.SetText(std::string(200, 'w'));
    box.SetSelStart(0);
    // The box is still centred here. Centring a line this wide would push its start out of sight,
    // so it falls back to the left position.
    EXPECT_EQ(box.CaretPoint().x, left);
    // Without a border the text starts nearer the edge.
    box.SetText("abc");
    // Back to the alignment under which "left" was measured, so that only the border differs.
    box.SetAlignment(0);
    box.SetSelStart(0);
    box.SetBorderless(true);
    EXPECT_LT(box.CaretPoint().x, left);
}

TEST_F(EditTest, SingleLineIgnoresEnterAndPastesFirstLine) {
    Type("a\r");
    EXPECT_EQ(box.Text(), "a");
    desktop.SetClipboardText("one\r\ntwo");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(box.Text(), "aone");
}

TEST_F(EditTest, DrawsTextCaretAndSelection) {
    box.SetText("WWWW");
    sys->DoEvents();
    Surface s = *sys->WindowSurface(box.hWnd());
    int dark = 0;
    for (int y = 3; y < 21; ++y)
        for (int x = 3; x < 40; ++x) dark += (s.At(x, y) & 0xFF) < 0x80 ? 1 : 0;
    EXPECT_GT(dark, 10) << "text is drawn";
    box.SetSelStart(0);
    box.SetSelLength(4);
    sys->DoEvents();
    s = *sys->WindowSurface(box.hWnd());
    // A colour reference and a pixel order their bytes differently, hence the conversion. The mask
    // leaves the top byte out of the comparison.
    Pixel hi = PixelFromColorRef(draw::GetSysColor(draw::sys_color::Highlight)) & 0xFFFFFF;
    int lit = 0;
    for (int x = 3; x < 40; ++x) lit += (s.At(x, 4) & 0xFFFFFF) == hi ? 1 : 0;
    EXPECT_GT(lit, 5) << "selection is highlighted";
}

class MultiLineTest : public ControlsTest {
protected:
    EditBox box;
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(box.Create(form, 10, 10, 200, 60, true));
        box.SetFocus();
    }
};

TEST_F(MultiLineTest, EnterBreaksLinesAndCaretMovesByLine) {
    for (int c : std::vector<int>{'a', 'b', 13, 'c', 'd', 'e', 13, 'f'}) host.Char(c);
    sys->DoEvents();
    EXPECT_EQ(box.Text(), "ab\r\ncde\r\nf");
    host.KeyDown(VK_UP);
    sys->DoEvents();
    // The lines start at 0, 4 and 9. The caret stood at 10, column 1 of the last line, so Up leads
    // to 4 + 1.
    EXPECT_EQ(box.SelStart(), 5) << "column 1 of the middle line";
    host.KeyDown(0x23 /*End*/);
    host.KeyDown(VK_UP);
    sys->DoEvents();
    // End put the caret at column 3, but the line above has only two characters, so it stops at
    // that line's end.
    EXPECT_EQ(box.SelStart(), 2);
    host.KeyDown(VK_RIGHT);
    sys->DoEvents();
    EXPECT_EQ(box.SelStart(), 4) << "the line break is one step";
    host.Char(8);
    sys->DoEvents();
    EXPECT_EQ(box.Text(), "abcde\r\nf");
    desktop.SetClipboardText("x\ny");
    host.KeyDown(VK_CONTROL);
    host.KeyDown('V');
    host.KeyUp(VK_CONTROL);
    sys->DoEvents();
    // The pasted bare "\n" is stored as "\r\n", like a typed Enter.
    EXPECT_EQ(box.Text(), "abx\r\nycde\r\nf");
}

TEST_F(MultiLineTest, ScrollsToKeepTheCaretVisible) {
    for (int i = 0; i < 10; ++i) host.Char('a' + i), host.Char(13);
    sys->DoEvents();
    // Ten letters, each with an Enter, leave the caret on an eleventh line, far below what 60
    // pixels can show.
    EXPECT_GT(box.FirstVisibleLine(), 5);
    host.KeyDown(VK_CONTROL);
    host.KeyDown(0x24 /*Home*/);
    host.KeyUp(VK_CONTROL);
    sys->DoEvents();
    EXPECT_EQ(box.FirstVisibleLine(), 0);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
