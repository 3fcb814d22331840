// The window bars: a drag moves the form, the grip sizes it within the
// limits, and every button reports the form's loops and system commands.
#include "button_fixture.h"

namespace vyx::controls::testing {
namespace {

// Drives a form that carries a status bar button and an ordinary button, through pointer input or
// system messages, then compares window rectangles, the cursor, the log and the handlers' reports.
// Both buttons append to the one `reports` list as their events fire, so a test can check the
// order across buttons as well as the counts. Bars comes first in each test, because it sets `bar`
// and `other` and empties the list; Drag then works on `bar`.
class ButtonBarTest : public ButtonTest {
protected:
    ctlButton* bar = nullptr;
    ctlButton* other = nullptr;
    std::vector<std::string> reports;

    void Bars(bool resize, std::int32_t mode = ucModeStatusBar) {
        ui::PropertyBag bag;
        bag.WriteProperty("Mode", mode, std::int32_t{0});
        bag.WriteProperty("StatusBarResize", resize, false);
        bar = &Add(0, 270, 400, 30, bag);
        other = &Add(10, 10);
        for (auto [b, name] : {std::pair{bar, "bar."}, std::pair{other, "other."}}) {
            const std::string n = name;
            b->ExitSized.Connect([this, n] { reports.push_back(n + "ExitSized"); });
            b->ExitSizeMove.Connect([this, n] { reports.push_back(n + "ExitSizeMove"); });
            // Only an immediate repeat by the same button is dropped: bar, bar gives one entry,
            // but bar, other, bar stays three.
            b->WindowPosChanged.Connect([this, n] {
                if (reports.empty() || reports.back() != n + "WindowPosChanged") reports.push_back(n + "WindowPosChanged");
            });
            b->WindowMAXIMIZE.Connect([this, n] { reports.push_back(n + "WindowMAXIMIZE"); });
            b->WindowMINIMIZE.Connect([this, n] { reports.push_back(n + "WindowMINIMIZE"); });
        }
        ShowForm();
        // Showing the form can raise events too; clearing here lets a test expect an empty list
        // until it acts.
        reports.clear();
    }
    // A press at (x, 15) of the bar, a move one pixel down that starts the
    // drag there, a move by (dx, dy) from that point, a release.
    void Drag(int x, int dx, int dy, bool rightToo = false) {
        MoveTo(At(*bar, x, 15));
        host.Press();
        if (rightToo) host.Press(ui::MouseButton::Right);
        sys->DoEvents();
        // Taken once, before the form moves: the second move is measured from this fixed point,
        // while a later At would follow the bar. Both moves and the release are issued before
        // DoEvents, so a drag loop begun by the first move finds the input that ends it.
        const ui::Point p = At(*bar, x, 16);
        host.MoveMouse(p.x, p.y);
        host.MoveMouse(p.x + dx, p.y + dy);
        host.Release();
        if (rightToo) host.Release(ui::MouseButton::Right);
        sys->DoEvents();
    }
    // Keeps the moving and finished lines of the log in order, with adjacent repeats merged, since
    // the number of moving lines is not under test.
    std::vector<std::string> Texts(const std::string& prefix) const {
        std::vector<std::string> r;
        for (const std::string& s : log)
            if (s.starts_with(prefix + "Status:Form is moving") || s.starts_with(prefix + "Status:Finished"))
                if (r.empty() || r.back() != s) r.push_back(s);
        return r;
    }
};

TEST_F(ButtonBarTest, ADragMovesTheFormAndReportsMoving) {
    Bars(true);
    const ui::Rect before = sys->WindowRect(form->hWnd());
    Drag(100, 30, 20);
    // The offset is 20 and not 21 down: the pixel that starts the drag does not count.
    EXPECT_EQ(sys->WindowRect(form->hWnd()), before.Offset(30, 20));
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), before.Width());
    // Every button of the form reports; no ExitSized after a move.
    EXPECT_EQ(reports, (std::vector<std::string>{"bar.WindowPosChanged", "other.WindowPosChanged",
                                                 "bar.ExitSizeMove", "other.ExitSizeMove"}));
    EXPECT_EQ(Texts(""), (std::vector<std::string>{"Status:Form is moving...", "Status:Finished moving."}));
}

TEST_F(ButtonBarTest, TheGripSizesTheFormAndRaisesExitSizedTwiceOnTheBar) {
    Bars(true);
    const ui::Rect before = sys->WindowRect(form->hWnd());
    // At ScaleWidth - 18 the bar still moves; one pixel to the right it sizes.
    Drag(400 - 18, 10, 0);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), before.Width());
    // The first drag moved the form and left its own entries, which would spoil the counts below.
    reports.clear();
    log.clear();
    Drag(400 - 17, 40, 30);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), before.Width() + 40);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Height(), before.Height() + 30);
    auto count = [&](const std::string& s) { return std::count(reports.begin(), reports.end(), s); };
    EXPECT_EQ(count("bar.ExitSized"), 2);
    EXPECT_EQ(count("other.ExitSized"), 1);
    ASSERT_FALSE(reports.empty());
    // With two from the bar and one from the other button, this puts the bar's second ExitSized
    // after the other's only one.
    EXPECT_EQ(reports.back(), "bar.ExitSized");
    EXPECT_NE(std::find(log.begin(), log.end(), "Status:Finished sizing."), log.end());
}

TEST_F(ButtonBarTest, PointerShapesAndButtonsThatStartNoDrag) {
    Bars(true, ucModeStatusBarButton);
    const ui::Rect before = sys->WindowRect(form->hWnd());
    MoveTo(At(*bar, 390, 15));
    EXPECT_EQ(sys->Cursor(), ui::IDC_SIZENWSE);
    MoveTo(At(*bar, 100, 15));
    EXPECT_EQ(sys->Cursor(), ui::IDC_ARROW);
    // A press alone moves nothing; left and right held start no loop.
    MoveTo(At(*bar, 390, 15));
    Press();
    Release();
    EXPECT_EQ(sys->WindowRect(form->hWnd()), before);
    Drag(390, 30, 30, /*rightToo=*/true);
    EXPECT_EQ(sys->WindowRect(form->hWnd()), before);
    // Nothing was cleared since Bars, so this covers the plain press as well as the two-button
    // drag.
    EXPECT_TRUE(reports.empty());
}

TEST_F(ButtonBarTest, AMaximisedFormHasNoGripAndOnlyRealMaximiseCountsAsSuch) {
    Bars(true);
    // This value differs from SC_MAXIMIZE, so it must raise neither report.
    sys->SendMessage(form->hWnd(), ui::WM_SYSCOMMAND, 0xF032, 0);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "bar.WindowMAXIMIZE"), 0);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "bar.ExitSized"), 0);
    // Back to the normal state, so that the maximise below is a real change of state.
    sys->SendMessage(form->hWnd(), ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
    reports.clear();
    sys->SendMessage(form->hWnd(), ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE, 0);
    ASSERT_TRUE(sys->IsZoomed(form->hWnd()));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "bar.WindowMAXIMIZE"), 1);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "bar.ExitSized"), 1);
    MoveTo(At(*bar, bar->ScaleWidth() - 5, 15));
    EXPECT_EQ(sys->Cursor(), ui::IDC_ARROW);
    reports.clear();
    sys->SendMessage(form->hWnd(), ui::WM_SYSCOMMAND, ui::SC_MINIMIZE, 0);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "other.WindowMINIMIZE"), 1);
}

TEST_F(ButtonBarTest, ALoopWithoutMovesReportsSizing) {
    Bars(false);
    // No position change precedes this message, so the loop's end counts as sizing, even with the
    // grip turned off.
    sys->SendMessage(form->hWnd(), ui::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "Status:Finished sizing."), log.end());
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "bar.ExitSized"), 1);
}

TEST_F(ButtonBarTest, SizeLimitsHoldOnTheSizeQuery) {
    Bars(true);
    bar->SetWindowSizeLimit(true);
    // This pair is not the bound met below: 2000 x 2000 is cut to 800 x 600.
    EXPECT_EQ(bar->SizeLimits().maxSize, (ui::Point{1920, 1080}));
    sys->MoveWindow(form->hWnd(), 100, 100, 2000, 2000);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), 800);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Height(), 600);
    sys->MoveWindow(form->hWnd(), 100, 100, 10, 10);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), 640);
    // A new limit waits for the next query.
    bar->SetWindowSizeMinWidth(700);
    // The stored minimum is already 700, but the window keeps 640 until something asks for a new
    // size.
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), 640);
    EXPECT_EQ(bar->SizeLimits().minTrackSize.x, 700);
    sys->MoveWindow(form->hWnd(), 100, 100, 10, 10);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), 700);
    bar->SetWindowSizeLimit(false);
    // With the limit off, 300 passes although the minimum of 700 was set before.
    sys->MoveWindow(form->hWnd(), 100, 100, 300, 200);
    EXPECT_EQ(sys->WindowRect(form->hWnd()).Width(), 300);
}

TEST_F(ButtonBarTest, AFormThatUnloadsDuringADragEndsIt) {
    Bars(true);
    // The handler drops the buttons, this bar included, from within the bar's own event and while
    // the drag is in progress. After that `bar` and `other` must not be used; Drag reads `bar`
    // only before it dispatches the moves.
    bar->ResizeEvent.Connect([this] {
        if (!form) return;
        buttons.clear();
        form->Unload();
    });
    // 395 lies in the grip, which begins at 383, so the drag sizes the form and leads to the
    // resize handler.
    Drag(395, 30, 30);
    // No window is left to measure; the test passes by Drag returning at all.
    SUCCEED();
}

}  // namespace
}  // namespace vyx::controls::testing
