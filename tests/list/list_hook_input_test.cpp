// The hook's events from real platform loops: caption and border drags and
// maximising the form, the pointer entering over an open editor, and the
// leave redraw against a pointer state that is already outside.
#include <algorithm>

#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

// Drives the form and the pointer through the headless host and checks what the list reports about
// them. Record turns the list's events into one string, and the fixture collects its status texts,
// so a single comparison covers both number and order. Tests clear these records just before the
// step they judge, or start with them empty. The focus and redraw tests also read the control's
// own state, because an event can be raised while focus or picture stays as it was.
class HookInputTest : public ListTest {
protected:
    std::string events;
    void Record(ctlListbox& l) {
        l.Resize.Connect([this] { events += "Resize "; });
        l.ExitSized.Connect([this] { events += "ExitSized "; });
        l.ExitSizeMove.Connect([this] { events += "ExitSizeMove "; });
        l.WindowMAXIMIZE.Connect([this] { events += "MAX "; });
        l.EnterFocus.Connect([this] { events += "EnterFocus "; });
        l.MouseEnter.Connect([this] { events += "MouseEnter "; });
        l.ExitFocus.Connect([this] { events += "ExitFocus "; });
        l.MouseLeave.Connect([this] { events += "MouseLeave "; });
    }
    // The statuses of the move and size loops, without the position reports.
    std::vector<std::string> LoopStatuses() const {
        // Position reports are dropped so that the exact comparisons do not depend on how many of
        // them a loop sends.
        std::vector<std::string> out;
        for (const std::string& s : statuses)
            if (s != "Form is move..." && s != "Window Position Changed") out.push_back(s);
        return out;
    }
};

TEST_F(HookInputTest, CaptionDragBorderDragAndMaximiseEnabledOrNot) {
    for (bool enabled : {true, false}) {
        auto list = MakeList();
        Record(*list);
        list->SetEnabled(enabled);
        const ui::Hwnd f = form->hWnd();
        const ui::Rect r = sys.WindowRect(f);
        // The move or size loop runs inside SendMessage, so its input must be waiting beforehand:
        // three moves of 7 by 5 pixels, then the release that ends it. DoEvents handles the
        // starting move first, which keeps it from counting as a fourth step.
        auto drag = [&](ui::MessageId m, ui::WParam w) {
            host.MoveMouse(r.left + 50, r.top + 10);
            sys.DoEvents();
            for (int i = 1; i <= 3; ++i) host.MoveMouse(r.left + 50 + 7 * i, r.top + 10 + 5 * i);
            host.Release();
            events.clear();
            statuses.clear();
            sys.SendMessage(f, m, w, 0);
        };
        const std::string name = enabled ? "enabled" : "disabled";
        // The caption: "moving" each step, then the end without ExitSized.
        drag(ui::WM_NCLBUTTONDOWN, ui::HTCAPTION);
        EXPECT_EQ(events, "ExitSizeMove ") << name;
        EXPECT_EQ(LoopStatuses(), (std::vector<std::string>{"Form is moving...", "Form is moving...",
                                                            "Form is moving...", "Finished moving."}))
            << name;
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Form is move..."), statuses.end()) << name;
        // The border: Resize with "sizing" each step, then ExitSized after the status.
        drag(ui::WM_SYSCOMMAND, ui::SC_SIZE | ui::WMSZ_BOTTOMRIGHT);
        // One Resize for each of the three queued moves. ExitSized comes last and only here; the
        // caption drag, which leaves the size alone, ends with ExitSizeMove.
        EXPECT_EQ(events, "Resize Resize Resize ExitSizeMove ExitSized ") << name;
        EXPECT_EQ(LoopStatuses(), (std::vector<std::string>{"Form is sizing...", "Form is sizing...",
                                                            "Form is sizing...", "Finished sizing."}))
            << name;
        // Maximise through the system command.
        events.clear();
        statuses.clear();
        sys.SendMessage(f, ui::WM_SYSCOMMAND, ui::SC_MAXIMIZE, 0);
        // Maximising runs no drag loop, so ExitSized arrives without an ExitSizeMove before it.
        EXPECT_EQ(events, "MAX ExitSized ") << name;
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), "Window MAXIMIZE") << name;
        // The next pass needs a form of normal size, and the old list has to go first, or its
        // handlers would add to the same records.
        sys.SendMessage(f, ui::WM_SYSCOMMAND, ui::SC_RESTORE, 0);
        list.reset();
    }
}

TEST_F(HookInputTest, PointerEntryLeavesTheFocusInAnOpenEditor) {
    auto list = MakeList();
    Record(*list);
    list->SetItemHeight(20);
    for (int i = 0; i < 5; ++i) list->AddItem("k" + std::to_string(i), "v");
    sys.SendMessage(form->hWnd(), ui::WM_ACTIVATE, 1, 0);
    list->ShowEditor(1, false);
    sys.SetFocus(list->txtText.hWnd());
    EXPECT_TRUE(list->HasFocus()) << "the focus in a constituent is the control's";
    const ui::Point in = sys.ClientToScreen(list->hWnd(), {100, 80});
    host.MoveMouse(in.x, in.y);
    sys.DoEvents();
    // EnterFocus is raised although the focus does not move: it stays in the editor's text box.
    EXPECT_EQ(events, "EnterFocus MouseEnter ");
    EXPECT_EQ(sys.GetFocus(), list->txtText.hWnd());
    // Without an editor the entry takes the focus; leaving the control clears the flag.
    host.MoveMouse(2, 2);
    sys.DoEvents();
    list->SetVisible(false);
    sys.SetFocus(form->hWnd());
    EXPECT_FALSE(list->HasFocus());
    host.MoveMouse(in.x, in.y);
    sys.DoEvents();
    EXPECT_EQ(sys.GetFocus(), list->hWnd());
    EXPECT_TRUE(list->HasFocus());
}

TEST_F(HookInputTest, LeaveRedrawsOnlyWhenThePointerWasInside) {
    auto list = MakeList();
    Record(*list);
    list->SetItemHeight(20);
    for (int i = 0; i < 5; ++i) list->AddItem("k" + std::to_string(i), "v");
    sys.SendMessage(form->hWnd(), ui::WM_ACTIVATE, 1, 0);
    const ui::Point in = sys.ClientToScreen(list->hWnd(), {100, 50});
    host.MoveMouse(in.x, in.y);
    sys.DoEvents();
    ASSERT_EQ(list->HoverZone(), 0);
    // Rows are 20 pixels high and the list is not scrolled, so y = 50 falls in row 2, which spans
    // 40 to 60.
    ASSERT_EQ(list->HoverIndex(), 2);
    int redraws = list->LastRedraw().count;
    events.clear();
    statuses.clear();
    host.MoveMouse(2, 2);
    sys.DoEvents();
    EXPECT_EQ(events, "ExitFocus MouseLeave ");
    EXPECT_EQ(statuses, std::vector<std::string>{"Mouse Leave"});
    EXPECT_EQ(list->LastRedraw().count, redraws + 1);
    EXPECT_EQ(list->LastRedraw().cause, "WM_MOUSELEAVE");
    EXPECT_TRUE(list->LastRedraw().fade);
    EXPECT_EQ(list->HoverZone(), -1);
    EXPECT_EQ(list->HoverIndex(), -1);
    // A resize sets the pointer state outside: the next leave reports without a redraw.
    host.MoveMouse(in.x, in.y);
    sys.DoEvents();
    list->MovePixels(10, 10, 220, 300);
    // Counted anew after the resize, so that a redraw made by the resize itself is not charged to
    // the leave.
    redraws = list->LastRedraw().count;
    events.clear();
    statuses.clear();
    // Sent directly, since the pointer has not moved away: only the list's stored state says
    // outside. The event and status still come, but there is no hover left to fade out.
    sys.SendMessage(list->hWnd(), ui::WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(events, "ExitFocus MouseLeave ");
    EXPECT_EQ(statuses, std::vector<std::string>{"Mouse Leave"});
    EXPECT_EQ(list->LastRedraw().count, redraws);
}

}  // namespace
}  // namespace vyx::controls::testing
