/*
 * Follows message boxes from their style bits to the answer they return. MessageBoxStyles checks
 * the functions that derive buttons, default and Esc answer from a style, and the other tests open
 * real boxes on a headless desktop. MessageBox blocks until answered, so a scripted answer or
 * input is queued beforehand, or a host.AtPump callback supplies it while the box is open.
 * Activation hooks receive the box's window as it comes up, and stay registered for as long as
 * they return true.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/message_box.h"
#include "tests/ui/controls_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

using MessageBoxTest = ControlsTest;

// An Esc answer of 0 means Esc does nothing: it answers only when there is a Cancel button or a
// lone OK.
TEST(MessageBoxStyles, ButtonsDefaultsAndEscape) {
    struct Case {
        std::uint32_t style;
        std::vector<int> buttons;
        int def;
        int esc;
    };
    // The low bits pick the button set, 0x20 is just an icon and 0x100 makes the second button the
    // default, so 0x124 is Yes/No with No as default. In the last case the two default flags add
    // up to 0x300, which asks for a fourth button; a box with three falls back to its first,
    // IDABORT.
    std::vector<Case> cases = {
        {0, {IDOK}, IDOK, IDOK},
        {4, {IDYES, IDNO}, IDYES, 0},
        {0x24, {IDYES, IDNO}, IDYES, 0},
        {0x104, {IDYES, IDNO}, IDNO, 0},
        {0x124, {IDYES, IDNO}, IDNO, 0},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.style), c.buttons) << c.style;
        EXPECT_EQ(MessageBoxDefaultButton(c.style), c.def) << c.style;
        EXPECT_EQ(MessageBoxEscapeAnswer(c.style), c.esc) << c.style;
    }
}

TEST_F(MessageBoxTest, ScriptedAnswerAfterTheBoxWasPlaced) {
    desktop.AnswerMessageBox(IDNO);
    int activations = 0;
    std::string cls;
    // Returning true keeps the hook registered, so a second activation of the box would show in
    // the count.
    auto id = AddDialogActivationHook([&](Hwnd box) {
        ++activations;
        cls = sys->ClassName(box);
        return true;
    });
    EXPECT_EQ(MessageBox(form, "是否取消正在转换的任务?", "VYX", 0x24), IDNO);
    // The hook is still registered and captures locals by reference, so it must go before they do.
    RemoveDialogActivationHook(id);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(cls, "#32770");
    ASSERT_EQ(desktop.messageBoxesShown.size(), 1u);
    // The style is recorded whole, icon bits included.
    EXPECT_EQ(desktop.messageBoxesShown[0].second, 0x24u);
    EXPECT_EQ(FindTop("#32770"), 0) << "the box is gone";
    EXPECT_TRUE(sys->IsEnabled(form));
}

TEST_F(MessageBoxTest, CentredOverItsOwnerAndMovableByAHook) {
    desktop.AnswerMessageBox(IDOK);
    Rect placed;
    auto id = AddDialogActivationHook([&](Hwnd box) {
        placed = sys->WindowRect(box);
        return false;  // one activation only
    });
    MessageBox(form, "文本", "VYX", MB_ICONINFORMATION);
    Rect owner = sys->WindowRect(form);
    // Midpoints are compared with a pixel to spare because halving odd sizes rounds.
    EXPECT_LE(std::abs((placed.left + placed.right) / 2 - (owner.left + owner.right) / 2), 1);
    EXPECT_LE(std::abs((placed.top + placed.bottom) / 2 - (owner.top + owner.bottom) / 2), 1);

    // A hook that moves the box as the centring routine does (x given, y centred).
    Rect moved;
    AddDialogActivationHook([&](Hwnd box) {
        // Returning true for other windows keeps the hook waiting until the box itself is
        // activated.
        if (sys->ClassName(box) != "#32770") return true;
        Rect r = sys->WindowRect(box);
        // nearbyint rounds halves to even in the default mode: a height of 125 gives 62, one of
        // 127 gives 64.
        int halfH = static_cast<int>(std::nearbyint((r.bottom - r.top) / 2.0));
        Rect o = sys->WindowRect(sys->GetOwner(box));
        int cy = static_cast<int>(std::nearbyint((o.bottom - o.top) / 2.0)) + o.top;
        // 0x15 is SWP_NOSIZE, SWP_NOZORDER and SWP_NOACTIVATE together, so the zero width and
        // height are ignored and only the position changes.
        sys->SetWindowPos(box, 0, 40, cy - halfH, 0, 0, 0x15);
        return false;
    });
    // This box has no scripted answer: the callback reads where the hook left it, then presses
    // Enter to let MessageBox return.
    host.AtPump(1, [&] {
        moved = sys->WindowRect(FindTop("#32770"));
        host.KeyDown(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(form, "文本", "VYX", MB_OK), IDOK);
    EXPECT_EQ(moved.left, 40);
    EXPECT_EQ(moved.Width(), placed.Width());
    RemoveDialogActivationHook(id);
}

TEST_F(MessageBoxTest, KeysAndClicksAnswer) {
    struct Case {
        std::uint32_t style;
        std::vector<int> keys;
        std::vector<int> chars;
        int expected;
    };
    std::vector<Case> cases = {
        {0x104, {VK_RETURN}, {}, IDNO},               // No is the default button
        {0x24, {VK_RIGHT, VK_RETURN}, {}, IDNO},
        {0x24, {VK_ESCAPE}, {'y'}, IDYES},             // Esc does nothing without Cancel
        {MB_OKCANCEL, {VK_ESCAPE}, {}, IDCANCEL},
        {MB_OK, {VK_ESCAPE}, {}, IDOK},
        {MB_YESNOCANCEL, {}, {'n'}, IDNO},
    };
    for (auto& c : cases) {
        // All input is queued before the box opens. In the Esc then 'y' case the box must survive
        // the Esc for the letter to reach it.
        for (int k : c.keys) host.KeyDown(k), host.KeyUp(k);
        for (int ch : c.chars) host.Char(ch);
        EXPECT_EQ(MessageBox(form, "问题", "VYX", c.style), c.expected) << c.style;
        while (host.InputPending()) sys->DoEvents();
    }
    // A click on the second button of a Yes/No box.
    Hwnd boxSeen = 0;
    // The button can only be found while the box is open. It is looked up by its shown caption,
    // and its screen rectangle gives the point to click.
    host.AtPump(1, [&] {
        boxSeen = FindTop("#32770");
        auto kids = sys->Children(boxSeen);
        Hwnd no = 0;
        for (Hwnd k : kids)
            if (sys->GetWindowText(k) == "否(N)") no = k;
        // A failed ASSERT_NE leaves only this callback, so the checks after MessageBox still run.
        ASSERT_NE(no, 0);
        Rect r = sys->WindowRect(no);
        host.Click(r.left + 5, r.top + 5);
    });
    EXPECT_EQ(MessageBox(form, "问题", "VYX", MB_YESNO), IDNO);
    EXPECT_NE(boxSeen, 0);
}

TEST_F(MessageBoxTest, OwnerIsDisabledWhileTheBoxIsOpen) {
    // Starts as true so that the test fails if the callback never runs.
    bool enabledDuring = true;
    host.AtPump(1, [&] {
        enabledDuring = sys->IsEnabled(form);
        host.KeyDown(VK_RETURN);
    });
    MessageBox(form, "x", "VYX", MB_OK);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(sys->IsEnabled(form));
}

// A box with no owner (a run ending while another program is active) still
// holds off every shown window of the program, and gives back only what it took.
TEST_F(MessageBoxTest, OwnerlessBoxDisablesEveryShownWindowUntilAnswered) {
    // WS_POPUP without WS_VISIBLE creates the windows hidden; those that should count as shown
    // need ShowWindow.
    CreateParams p;
    p.className = "TestForm";
    p.style = WS_POPUP;
    p.width = 50, p.height = 50;
    const Hwnd second = sys->CreateWindow(p);
    sys->ShowWindow(second, SW_SHOW);
    const Hwnd hidden = sys->CreateWindow(p);
    const Hwnd alreadyOff = sys->CreateWindow(p);
    sys->ShowWindow(alreadyOff, SW_SHOW);
    // Disabled before the box opens, so the box must not enable it when it closes.
    sys->EnableWindow(alreadyOff, false);

    // Each flag starts as the opposite of what is expected, so a callback that never ran can't
    // pass.
    bool formDuring = true, secondDuring = true, hiddenDuring = false, boxEnabled = false;
    host.AtPump(1, [&] {
        formDuring = sys->IsEnabled(form);
        secondDuring = sys->IsEnabled(second);
        hiddenDuring = sys->IsEnabled(hidden);
        boxEnabled = sys->IsEnabled(FindTop("#32770"));
        host.KeyDown(VK_RETURN);
    });
    EXPECT_EQ(MessageBox(0, "全部任务已完成。", "VYX", MB_OK), IDOK);
    EXPECT_FALSE(formDuring);
    EXPECT_FALSE(secondDuring);
    EXPECT_TRUE(hiddenDuring) << "a hidden window is left alone";
    EXPECT_TRUE(boxEnabled) << "the box itself answers";
    EXPECT_TRUE(sys->IsEnabled(form));
    EXPECT_TRUE(sys->IsEnabled(second));
    EXPECT_TRUE(sys->IsEnabled(hidden));
    EXPECT_FALSE(sys->IsEnabled(alreadyOff)) << "a window disabled before stays disabled";
}

TEST_F(MessageBoxTest, IconChildTakesAReplacementIcon) {
    desktop.AnswerMessageBox(IDOK);
    bool hadStatic = false;
    // Returning false drops the hook after one activation, so it needs no removal.
    AddDialogActivationHook([&](Hwnd box) {
        for (Hwnd k : sys->Children(box))
            if (sys->ClassName(k) == "Static") {
                hadStatic = true;
                // A null icon handle: the box must take the message and still close with its
                // scripted answer.
                sys->SendMessage(k, STM_SETICON, 0, 0);
            }
        return false;
    });
    MessageBox(form, "x", "VYX", MB_ICONWARNING);
    EXPECT_TRUE(hadStatic);
}

// Esc's answer comes first, as IDCANCEL for OK/Cancel. Style 0x104 has none, so its default
// button, No, is returned; a lone OK gives IDOK even without an owner.
TEST_F(MessageBoxTest, UnansweredBoxOnHeadlessGivesTheEscapeOrDefaultAnswer) {
    EXPECT_EQ(MessageBox(form, "x", "VYX", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(form, "x", "VYX", 0x104), IDNO);
    EXPECT_EQ(MessageBox(0, "没有所有者", "VYX", MB_OK), IDOK);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
