// Pointer and keyboard input on the headless host: enter/leave across
// children, leave tracking, double clicks, capture drags, wheel, focus,
// activation, dropped files and the caption drag loop.
#include "tests/ui/ui_fixture.h"

namespace vyx::platform::ui::testing {
namespace {

class InputTest : public UiTest {
protected:
    Hwnd form = 0, left = 0, right = 0;
    void SetUp() override {
        UiTest::SetUp();
        std::vector<MessageId> watch = {WM_MOUSEMOVE, WM_MOUSELEAVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                        WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEWHEEL, WM_SETFOCUS,
                                        WM_KILLFOCUS, WM_ACTIVATE, WM_MOUSEACTIVATE, WM_KEYDOWN, WM_KEYUP,
                                        WM_CHAR, WM_CAPTURECHANGED, WM_DROPFILES};
        form = Top(100, 100, 300, 200, "Plain", Recorder(watch));
        left = Child(form, 10, 10, 100, 100, "Dbl", Recorder(watch));
        right = Child(form, 150, 10, 100, 100, "Plain", Recorder(watch));
        seen.clear();
    }
};

TEST_F(InputTest, MovesReachTheWindowUnderThePointerInClientCoordinates) {
    host.MoveMouse(100 + 10 + 5, 100 + 10 + 7);
    host.MoveMouse(100 + 150 + 1, 100 + 10 + 2);
    host.MoveMouse(100 + 120, 100 + 150);  // on the form between the children
    sys->DoEvents();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].hwnd, left);
    EXPECT_EQ(LoSigned(seen[0].l), 5);
    EXPECT_EQ(HiSigned(seen[0].l), 7);
    EXPECT_EQ(seen[1].hwnd, right);
    EXPECT_EQ(seen[2].hwnd, form);
    EXPECT_EQ(sys->WindowFromPoint({120, 120}), left);
    EXPECT_EQ(sys->WindowFromPoint({5, 5}), 0);
}

TEST_F(InputTest, OneLeavePerTrackingRequest) {
    host.MoveMouse(115, 115);
    sys->DoEvents();
    EXPECT_TRUE(sys->TrackMouseLeave(left));
    EXPECT_TRUE(sys->TrackMouseLeave(left));  // a second request while tracking adds nothing
    host.MoveMouse(116, 116);                  // still inside
    host.MoveMouse(255, 115);                  // onto the other child
    host.MoveMouse(256, 116);
    host.MoveMouse(120, 120);                  // back in without a new request
    host.MoveMouse(255, 115);
    sys->DoEvents();
    EXPECT_EQ(Count(left, WM_MOUSELEAVE), 1);
    // Requested while the pointer is outside: the leave comes at once.
    sys->TrackMouseLeave(left);
    sys->DoEvents();
    EXPECT_EQ(Count(left, WM_MOUSELEAVE), 2);
}

TEST_F(InputTest, EnterAndLeaveAcrossChildrenAsAControlSeesThem) {
    // The way a control tracks: first move inside starts a request, leave ends it.
    std::vector<std::string> events;
    for (Hwnd h : {left, right}) {
        auto inside = std::make_shared<bool>(false);
        sys->AddHook(h, [this, h, inside, &events](Hwnd w, MessageId m, WParam wp, LParam lp, const NextProc& next) {
            LResult r = next(w, m, wp, lp);
            if (m == WM_MOUSEMOVE && !*inside) {
                *inside = true;
                sys->TrackMouseLeave(h);
                events.push_back((h == left ? "L" : "R") + std::string("+"));
            } else if (m == WM_MOUSELEAVE) {
                *inside = false;
                events.push_back((h == left ? "L" : "R") + std::string("-"));
            }
            return r;
        });
    }
    for (int x = 105; x <= 265; x += 10) host.MoveMouse(x, 130);
    host.MoveMouse(50, 50);  // off the form
    sys->DoEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"L+", "L-", "R+", "R-"}));
    sys->DestroyWindow(form);
}

TEST_F(InputTest, DoubleClicksPairByClassTimeAndDistance) {
    struct Case {
        const char* what;
        Hwnd* target;
        std::uint32_t gapMs;
        int dx;
        MessageId second;
    };
    const Case cases[] = {
        {"quick, same place", &left, 100, 0, WM_LBUTTONDBLCLK},
        {"at the time limit", &left, 500, 0, WM_LBUTTONDBLCLK},
        {"too slow", &left, 501, 0, WM_LBUTTONDOWN},
        {"two pixels away", &left, 100, 2, WM_LBUTTONDBLCLK},
        {"three pixels away", &left, 100, 3, WM_LBUTTONDOWN},
        {"class without the flag", &right, 100, 0, WM_LBUTTONDOWN},
    };
    for (const Case& c : cases) {
        seen.clear();
        Point at = sys->ClientToScreen(*c.target, {40, 40});
        host.Advance(2000);
        host.Click(at.x, at.y);
        sys->DoEvents();
        host.Advance(c.gapMs);
        host.Click(at.x + c.dx, at.y);
        sys->DoEvents();
        std::vector<MessageId> buttons;
        for (auto& s : seen)
            if (s.msg != WM_MOUSEMOVE && s.msg != WM_SETFOCUS && s.msg != WM_KILLFOCUS && s.msg != WM_ACTIVATE &&
                s.msg != WM_MOUSEACTIVATE)
                buttons.push_back(s.msg);
        std::vector<MessageId> expect = {WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP};
        EXPECT_EQ(buttons, expect) << c.what;
    }
    // A third quick click starts a new pair.
    seen.clear();
    Point at = sys->ClientToScreen(left, {40, 40});
    host.Advance(2000);
    for (int i = 0; i < 3; ++i) {
        host.Click(at.x, at.y);
        host.Advance(50);
        sys->DoEvents();
    }
    EXPECT_EQ(Count(left, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 2);
}

TEST_F(InputTest, CaptureKeepsADragOnTheWindowAndDefersItsLeave) {
    sys->AddHook(left, [this](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        if (m == WM_LBUTTONDOWN) sys->SetCapture(h);
        if (m == WM_LBUTTONUP) sys->ReleaseCapture();
        return next(h, m, w, l);
    });
    host.MoveMouse(120, 120);
    sys->DoEvents();
    sys->TrackMouseLeave(left);
    host.Press();
    host.MoveMouse(400, 500);  // far outside, even outside the form
    sys->DoEvents();
    EXPECT_EQ(sys->GetCapture(), left);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().hwnd, left);
    EXPECT_EQ(seen.back().msg, WM_MOUSEMOVE);
    EXPECT_EQ(LoSigned(seen.back().l), 400 - 110);
    EXPECT_EQ(seen.back().w & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(Count(left, WM_MOUSELEAVE), 0);
    host.Release();
    sys->DoEvents();
    EXPECT_EQ(sys->GetCapture(), 0);
    EXPECT_EQ(Count(left, WM_LBUTTONUP), 1);
    EXPECT_EQ(Count(left, WM_CAPTURECHANGED), 1);
    EXPECT_EQ(Count(left, WM_MOUSELEAVE), 1);  // once the capture is gone
}

TEST_F(InputTest, WheelCarriesASignedDelta) {
    host.MoveMouse(120, 120);
    host.Wheel(120);
    host.Wheel(-240);
    sys->DoEvents();
    std::vector<int> deltas;
    for (auto& s : seen)
        if (s.msg == WM_MOUSEWHEEL && s.hwnd == left) deltas.push_back(HiSigned(s.w));
    EXPECT_EQ(deltas, (std::vector<int>{120, -240}));
    // Read whole as a signed 32-bit value, as the controls do.
    for (auto& s : seen)
        if (s.msg == WM_MOUSEWHEEL && s.hwnd == left) { EXPECT_EQ(AsInt32(s.w) > 0, HiSigned(s.w) > 0); }
}

TEST_F(InputTest, FocusMessagesNameTheOtherWindow) {
    sys->SetFocus(left);
    seen.clear();
    EXPECT_EQ(sys->SetFocus(right), left);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, left);
    EXPECT_EQ(seen[0].msg, WM_KILLFOCUS);
    EXPECT_EQ(static_cast<Hwnd>(seen[0].w), right);
    EXPECT_EQ(seen[1].hwnd, right);
    EXPECT_EQ(seen[1].msg, WM_SETFOCUS);
    EXPECT_EQ(static_cast<Hwnd>(seen[1].w), left);
    seen.clear();
    host.KeyDown(VK_SHIFT);
    host.KeyDown('A');
    host.Char('A');
    host.KeyUp('A');
    sys->DoEvents();
    EXPECT_EQ(MessagesTo(right), (std::vector<MessageId>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_NE(sys->GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(sys->GetKeyState('A') & 0x8000, 0);
    // Destroying the focused window leaves no focus behind.
    sys->DestroyWindow(right);
    EXPECT_EQ(sys->GetFocus(), 0);
}

TEST_F(InputTest, ActivationCarriesTheWholeWParam) {
    Hwnd other = Top(600, 100, 100, 100, "Plain", Recorder({WM_ACTIVATE}));
    EXPECT_EQ(sys->GetActiveWindow(), other);
    seen.clear();
    host.Click(150, 250);  // on the form itself
    sys->DoEvents();
    EXPECT_EQ(sys->GetActiveWindow(), form);
    bool sawInactive = false, sawClick = false;
    for (auto& s : seen) {
        if (s.msg == WM_ACTIVATE && s.hwnd == other) sawInactive = s.w == WA_INACTIVE;
        if (s.msg == WM_ACTIVATE && s.hwnd == form) sawClick = s.w == WA_CLICKACTIVE;
    }
    EXPECT_TRUE(sawInactive);
    EXPECT_TRUE(sawClick);
    EXPECT_EQ(Count(form, WM_MOUSEACTIVATE), 1);
    // A minimised window's deactivation is not zero as a whole.
    sys->ShowWindow(form, SW_MINIMIZE);
    bool minimizedInactiveNonZero = false;
    for (auto& s : seen)
        if (s.msg == WM_ACTIVATE && s.hwnd == form && LoWord(s.w) == WA_INACTIVE) minimizedInactiveNonZero = s.w != 0;
    EXPECT_TRUE(minimizedInactiveNonZero);
}

TEST_F(InputTest, DisabledChildPassesInputToItsParent) {
    sys->EnableWindow(left, false);
    host.Click(120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(form, WM_LBUTTONDOWN), 1);
}

// A form held off by a modal box: its enabled children take no clicks either.
TEST_F(InputTest, NothingInsideADisabledFormTakesTheMouse) {
    sys->EnableWindow(form, false);
    host.Click(120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(Count(form, WM_LBUTTONDOWN), 0);
    sys->EnableWindow(form, true);
    host.Click(120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(left, WM_LBUTTONDOWN), 1);
}

TEST_F(InputTest, DroppedFilesGoToTheAcceptingAncestor) {
    host.DropFiles({"/tmp/a.mp4", "/tmp/b c.mkv"}, 120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(form, WM_DROPFILES), 0);  // nobody accepts yet
    sys->DragAcceptFiles(form, true);
    host.DropFiles({"/tmp/a.mp4", "/tmp/b c.mkv"}, 120, 120);
    sys->DoEvents();
    ASSERT_EQ(Count(form, WM_DROPFILES), 1);
    WParam drop = 0;
    for (auto& s : seen)
        if (s.msg == WM_DROPFILES) drop = s.w;
    EXPECT_EQ(sys->DragQueryFileCount(drop), 2u);
    EXPECT_EQ(sys->DragQueryFile(drop, 1), "/tmp/b c.mkv");
    EXPECT_EQ(sys->DragQueryPoint(drop), (Point{20, 20}));
    sys->DragFinish(drop);
    EXPECT_EQ(sys->DragQueryFileCount(drop), 0u);
    // Held off (as by a modal box), the taker refuses drops as it refuses clicks.
    sys->EnableWindow(form, false);
    host.DropFiles({"/tmp/a.mp4"}, 120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(form, WM_DROPFILES), 1);
    sys->EnableWindow(form, true);
    sys->EnableWindow(left, false);  // a disabled child under the pointer passes it on
    host.DropFiles({"/tmp/a.mp4"}, 120, 120);
    sys->DoEvents();
    EXPECT_EQ(Count(form, WM_DROPFILES), 2);
}

TEST_F(InputTest, CaptionDragRunsTheMoveLoop) {
    sys->DoEvents();  // the desktop has asked the new form for its sizes
    std::vector<MessageId> loop;
    sys->AddHook(form, MakeBeforeAfterHook(
                           [&](bool, bool&, LResult&, Hwnd, MessageId& m, WParam&, LParam&) { loop.push_back(m); },
                           nullptr, [](MessageId m) {
                               return m == WM_MOVING || m == WM_SIZING || m == WM_EXITSIZEMOVE || m == WM_MOVE ||
                                      m == WM_GETMINMAXINFO;
                           }));
    // A bar child starts the loop on the first move with the left button held.
    sys->AddHook(right, [this](Hwnd h, MessageId m, WParam w, LParam l, const NextProc& next) {
        LResult r = next(h, m, w, l);
        if (m == WM_MOUSEMOVE && w == MK_LBUTTON) {
            sys->ReleaseCapture();
            sys->SendMessage(form, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
        return r;
    });
    host.MoveMouse(260, 120);
    host.Press();
    host.MoveMouse(270, 125);  // starts the loop
    host.MoveMouse(290, 140);
    host.Release();
    sys->DoEvents();
    // The loop starts where the pointer was when it was asked for.
    EXPECT_EQ(sys->WindowRect(form).left, 100 + 20);
    EXPECT_EQ(sys->WindowRect(form).top, 100 + 15);
    std::vector<MessageId> expect = {WM_MOVING, WM_MOVE, WM_EXITSIZEMOVE};
    EXPECT_EQ(loop, expect);
    sys->DestroyWindow(form);
}

}  // namespace
}  // namespace vyx::platform::ui::testing
