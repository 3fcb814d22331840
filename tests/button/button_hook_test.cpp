// The hooked messages from injected input: enter, leave, presses and
// releases of each button, double-clicks, keys, the wheel and activation.
#include "button_fixture.h"

namespace vyx::controls::testing {
namespace {

using Log = std::vector<std::string>;

// Checks which events the button raises, and in what order, when input reaches its window and its
// form. MoveTo, Press and ClickOn act like a user's pointer, while PressAt and ReleaseAt inject a
// bare button event so that a press can arrive before any move. ActivateOther takes the activation
// away from the first form. Tests usually clear the log between steps and then compare it whole,
// so one extra or missing event fails them.
class ButtonHookTest : public ButtonTest {
protected:
    // A second form, placed away from the first, to take the activation.
    std::unique_ptr<ui::Form> other;
    void ActivateOther() {
        // Created on the first call and reused later, so a test may switch back and forth.
        if (!other) {
            other = std::make_unique<ui::Form>();
            other->Create("其他", 900, 600, 200, 100);
            other->Show();
        }
        sys->SetActiveWindow(other->hWnd());
        sys->DoEvents();
    }
    void TearDown() override {
        other.reset();
        ButtonTest::TearDown();
    }
    // A button event at a point, without the move there.
    void ButtonAt(ui::InputEvent::Kind kind, ui::Point p, ui::MouseButton mb) {
        // The event carries its own point and no move goes before it, so MouseInside stays false
        // for a button not yet entered.
        host.Inject({.kind = kind, .pt = p, .button = mb});
        sys->DoEvents();
    }
    void PressAt(ui::Point p, ui::MouseButton mb = ui::MouseButton::Left) {
        ButtonAt(ui::InputEvent::Kind::ButtonDown, p, mb);
    }
    void ReleaseAt(ui::Point p, ui::MouseButton mb = ui::MouseButton::Left) {
        ButtonAt(ui::InputEvent::Kind::ButtonUp, p, mb);
    }
};

// The first move over the button gives the move, then the enter and one redraw in state 1. A
// second move inside adds only MouseMove, and leaving returns the state to 0.
TEST_F(ButtonHookTest, EnterHoverAndLeave) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    MoveTo(At(b, 5, 6));
    EXPECT_EQ(log, (Log{"MouseMove(0,0)", "MouseEnter", "Status:Mouse Enter"}));
    EXPECT_EQ(b.Status(), 1);
    EXPECT_TRUE(b.MouseInside());
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"zSubclass_Proc", 1, true, 1, false}}));
    log.clear();
    MoveTo(At(b, 20, 7));
    EXPECT_EQ(log, (Log{"MouseMove(0,0)"}));
    log.clear();
    MoveTo({300, 300});  // the form, not the button
    EXPECT_EQ(log, (Log{"MouseLeave", "Status:Mouse Leave"}));
    EXPECT_EQ(b.Status(), 0);
    EXPECT_FALSE(b.MouseInside());
}

// The click, the wheel turn and the leave add nothing: the one entry is the move that ClickOn
// makes first.
TEST_F(ButtonHookTest, DisabledControlReportsMovesOnly) {
    ctlButton& b = Add(10, 10);
    b.SetEnabled(false);
    ShowForm();
    ClickOn(b);
    host.Wheel(120);
    sys->DoEvents();
    MoveTo({300, 300});
    EXPECT_EQ(log, (Log{"MouseMove(0,0)"}));
    EXPECT_EQ(b.Status(), 0);
}

// The two moves over the button are logged, but no enter happens, so moving off gives no leave
// either.
TEST_F(ButtonHookTest, InactiveFormGivesMovesOnly) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    ActivateOther();
    log.clear();
    MoveTo(At(b));
    MoveTo(At(b, 9, 9));
    MoveTo({300, 300});
    EXPECT_EQ(log, (Log{"MouseMove(0,0)", "MouseMove(0,0)"}));
    EXPECT_EQ(b.Status(), 0);
}

TEST_F(ButtonHookTest, LeftClickGivesDownClickUpInOrder) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    ClickOn(b);
    // Click is raised between MouseDown and MouseUp, and each event is followed by its Status
    // text.
    EXPECT_EQ(LogWithoutMoves(), (Log{"MouseEnter", "Status:Mouse Enter", "MouseDown(1,0)", "Status:LButton Down",
                                      "Click", "Status:Click", "MouseUp(1,0)", "Status:LButton Up"}));
    EXPECT_EQ(b.Status(), 3);  // kept without a redraw
    EXPECT_FALSE(b.LeftPressed());
    EXPECT_TRUE(b.HasFocus());
    EXPECT_EQ(b.LastButton(), 1);
}

// Without a move MouseInside is false, so the press and release raise no MouseDown or MouseUp. The
// command button still clicks, but the check box neither logs anything nor changes its Checked
// value.
TEST_F(ButtonHookTest, PressBeforeAnyMoveStillClicksButRaisesNoMouseEvents) {
    ctlButton& cmd = Add(10, 10);
    ctlButton& chk = Add(10, 50);
    chk.SetMode(ucModeCheckBox);
    ShowForm();
    PressAt(At(cmd));
    ReleaseAt(At(cmd));
    EXPECT_EQ(log, (Log{"Click", "Status:Click"}));
    EXPECT_EQ(cmd.Status(), 0);
    log.clear();
    PressAt(At(chk));
    ReleaseAt(At(chk));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(chk.Checked());
}

TEST_F(ButtonHookTest, ReleaseOutsideTheButtonIsNoClick) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    MoveTo(At(b));
    Press();
    MoveTo({300, 300});
    Release();
    const Log l = LogWithoutMoves();
    EXPECT_EQ(std::count(l.begin(), l.end(), "Click"), 0);
    // LastButton keeps the button last pressed; the release does not clear it.
    EXPECT_EQ(b.LastButton(), 1);
}

// The second press arrives as a double-click, so DblClick stands where MouseDown and Click were,
// and its release still gives MouseUp.
TEST_F(ButtonHookTest, DoubleClickGivesOneClick) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    MoveTo(At(b));
    log.clear();
    Press();
    Release();
    Press();
    Release();
    EXPECT_EQ(LogWithoutMoves(), (Log{"MouseDown(1,0)", "Status:LButton Down", "Click", "Status:Click",
                                      "MouseUp(1,0)", "Status:LButton Up", "DblClick", "Status:DblClick",
                                      "MouseUp(1,0)", "Status:LButton Up"}));
    EXPECT_EQ(b.Status(), 3);
}

TEST_F(ButtonHookTest, RightAndMiddleButtonRules) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    // Before any move: a right press needs MouseInside, its release and a middle press do not.
    PressAt(At(b), ui::MouseButton::Right);
    ReleaseAt(At(b), ui::MouseButton::Right);
    PressAt(At(b), ui::MouseButton::Middle);
    ReleaseAt(At(b), ui::MouseButton::Middle);
    EXPECT_EQ(log, (Log{"MouseUp(2,0)", "Status:RButton Up", "MouseDown(4,0)", "Status:MButton Down",
                        "MouseUp(4,0)", "Status:MButton Up"}));
    log.clear();
    // Moves the clock on so that the next right press is not paired with the earlier one as a
    // double-click.
    host.SetTick(host.TickCount() + 5000);
    ClickOn(b, ui::MouseButton::Right);
    EXPECT_EQ(LogWithoutMoves(), (Log{"MouseEnter", "Status:Mouse Enter", "MouseDown(2,0)", "Status:RButton Down",
                                      "MouseUp(2,0)", "Status:RButton Up"}));
    EXPECT_EQ(b.LastButton(), 2);
    log.clear();
    // This press follows the right click of ClickOn closely and counts as a double-click, which
    // gives only a Status text. The first middle press is a plain one because the button changed;
    // the second is the double-click.
    Press(ui::MouseButton::Right);
    Release(ui::MouseButton::Right);
    Press(ui::MouseButton::Middle);
    Release(ui::MouseButton::Middle);
    Press(ui::MouseButton::Middle);
    Release(ui::MouseButton::Middle);
    EXPECT_EQ(LogWithoutMoves(), (Log{"Status:RButton DblClick", "MouseUp(2,0)", "Status:RButton Up",
                                      "MouseDown(4,0)", "Status:MButton Down", "MouseUp(4,0)", "Status:MButton Up",
                                      "Status:MButton DblClick", "MouseUp(4,0)", "Status:MButton Up"}));
}

TEST_F(ButtonHookTest, DeactivationResetsTheHoverWithoutLeave) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    MoveTo(At(b));
    ASSERT_EQ(b.Status(), 1);
    log.clear();
    b.ClearRedrawRequests();
    ActivateOther();
    EXPECT_EQ(log, (Log{"WindowActivated(0)"}));
    EXPECT_EQ(b.Status(), 0);
    EXPECT_EQ(b.RedrawRequests(), (std::vector<RedrawRequest>{{"zSubclass_Proc", 0, true, 1, false}}));
    log.clear();
    sys->SetActiveWindow(form->hWnd());
    sys->DoEvents();
    // MouseEnter comes again, although no MouseLeave was raised, because the deactivation also
    // ended the hover.
    MoveTo(At(b, 7, 7));
    EXPECT_EQ(LogWithoutMoves(), (Log{"WindowActivated(1)", "MouseEnter", "Status:Mouse Enter"}));
}

TEST_F(ButtonHookTest, ActivationTakesTheWholeWParam) {
    ctlButton& b = Add(10, 10);
    // The low word is 0, which is WA_INACTIVE, but the whole value is not 0, so the button takes
    // its form as active.
    sys->SendMessage(form->hWnd(), ui::WM_ACTIVATE, 0x00010000u, 0);
    EXPECT_TRUE(b.ParentActive());
    sys->SendMessage(form->hWnd(), ui::WM_ACTIVATE, 0, 0);
    EXPECT_FALSE(b.ParentActive());
}

TEST_F(ButtonHookTest, LeftPressResetsEveryButtonOfTheFormAlsoInContainers) {
    sys->RegisterClass({"TestFrame", 0, {}, 0xFFF0F0F0u});
    ui::CreateParams p;
    p.className = "TestFrame";
    p.style = ui::WS_CHILD | ui::WS_VISIBLE;
    p.parent = form->hWnd();
    p.x = 150, p.y = 10, p.width = 200, p.height = 200;
    const ui::Hwnd frame = sys->CreateWindow(p);
    ASSERT_NE(frame, 0);
    // Gives the frame the pixel scale that SetUp gives the form, so that (10, 10) means pixels in
    // both containers.
    sys->SetProp(frame, ui::kScaleModeProp, static_cast<std::intptr_t>(ui::ScaleMode::Pixels));
    ctlButton& a = Add(10, 10);
    ctlButton& inner = Add(10, 10, 80, 30, {}, frame);
    ShowForm();
    // Puts the inner button in the hover state by hand, so that the reset by the press on the
    // other button can be seen.
    inner.SetStatus(1);
    inner.ClearRedrawRequests();
    ClickOn(a);
    EXPECT_EQ(inner.Status(), 0);
    // The reset goes through the Status property: the request carries that name, and the property
    // is marked as changed.
    EXPECT_EQ(inner.RedrawRequests(), (std::vector<RedrawRequest>{{"Status", 0, true, 1, false}}));
    EXPECT_TRUE(inner.IsPropertyChanged("Status"));
    EXPECT_EQ(a.Status(), 3);
}

TEST_F(ButtonHookTest, KeysAndWheel) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    // Shift is held for the click only and released before the keys. The click also gives the
    // button the focus that the key events need.
    host.KeyDown(ui::VK_SHIFT);
    ClickOn(b);
    host.KeyUp(ui::VK_SHIFT);
    sys->DoEvents();
    ASSERT_EQ(sys->GetFocus(), b.hWnd());
    log.clear();
    host.KeyDown('A');
    host.KeyUp('A');
    host.Char('a');
    sys->DoEvents();
    // KeyUp carries the Shift state of the last press, not the keyboard's.
    EXPECT_EQ(log, (Log{"KeyUp(65,1)", "Status:Key Up", "KeyPress(97)", "Status:Char"}));
    log.clear();
    // 40000 and 70000 do not fit the events' 16-bit argument (at most 32767), so only the Status
    // texts are raised.
    sys->SendMessage(b.hWnd(), ui::WM_KEYUP, 40000, 0);
    sys->SendMessage(b.hWnd(), ui::WM_CHAR, 70000, 0);
    EXPECT_EQ(log, (Log{"Status:Key Up", "Status:Char"}));
    log.clear();
    // The event carries a direction, not a distance: 120 gives 0 for up, and -240 gives a single 1
    // for down.
    host.Wheel(120);
    host.Wheel(-240);
    sys->DoEvents();
    EXPECT_EQ(log, (Log{"MouseWheel(0)", "Status:MouseWheel - Up", "MouseWheel(1)", "Status:MouseWheel - Down"}));
}

TEST_F(ButtonHookTest, ClickOnAnInactiveFormActivatesIt) {
    ctlButton& b = Add(10, 10);
    ShowForm();
    ActivateOther();
    log.clear();
    PressAt(At(b));
    ReleaseAt(At(b));
    const Log l = LogWithoutMoves();
    // Only the first two entries are fixed; what the click itself adds after the activation is
    // left open.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "MouseActivate");
    EXPECT_EQ(l[1], "Status:Mouse Activate");
    EXPECT_TRUE(b.ParentActive());
}

TEST_F(ButtonHookTest, ClickHandlerMayUnloadAndDestroyEverything) {
    ctlButton& a = Add(10, 10);
    Add(10, 50);
    ShowForm();
    // Runs inside the button's own message handling and destroys that button, so the control must
    // not touch itself once Click returns. Watch connected its handler earlier, so "Click" is
    // already in the log. ClickOn needs the button only for its move, and its release goes through
    // the host.
    a.Click.Connect([this] {
        form->Unload();
        buttons.clear();
        form.reset();
    });
    ClickOn(a);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Click"), 1);
    // After the Click only the terminations: no "Click" text, no MouseUp of a destroyed control.
    const auto click = std::find(log.begin(), log.end(), "Click");
    EXPECT_EQ(std::vector<std::string>(click + 1, log.end()),
              (Log{"Status:Terminating Subclassing", "btn1.Status:Terminating Subclassing"}));
    // Input that arrives after the form and the buttons are gone must find no window of theirs.
    MoveTo({50, 50});
    sys->DoEvents();
}

}  // namespace
}  // namespace vyx::controls::testing
