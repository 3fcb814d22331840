// Selection, scrolling a row into view, moving rows, the pointer, and the
// layout half of the redraw (scroll range, visible rows, scroll strip).
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

// Each test builds real list boxes on the fixture's window system, drives them through setters,
// wheel messages or their scroll bar, and reads back selection, row order, scroll offset and
// counted events. The redraw record is the second witness: its offsets, cause and count show which
// paints a call led to, so tests clear the trail before the call they measure. Handlers are
// connected after the setup calls whose events must not be counted. The later tests change or
// destroy the list from inside its own events.
std::vector<std::string> Texts(const ctlListbox& l) {
    std::vector<std::string> t;
    for (int i = 0; i < l.ListCount(); ++i) t.push_back(l.List(i));
    return t;
}

class SelectionTest : public ListTest {
protected:
    // Refresh stays off while the rows go in and the trail is cleared at the end, so a test's
    // record starts with its own calls. Keys are unique (k0, k1 and on), but the one-letter texts
    // repeat after 26 rows: row 26 reads "A" again, so compare texts only in short lists.
    std::unique_ptr<ctlListbox> Rows(int n, int itemHeight, int height = 300) {
        auto l = MakeList();
        l->MovePixels(10, 10, 200, height);
        l->SetRefresh(false);
        l->SetItemHeight(itemHeight);
        for (int i = 0; i < n; ++i) l->AddItem("k" + std::to_string(i), std::string(1, static_cast<char>('A' + i % 26)));
        l->SetRefresh(true);
        l->ClearRedrawTrail();
        return l;
    }
};

TEST_F(SelectionTest, AnimatedDownwardScrollSteps) {
    struct Row {
        int itemHeight, height, select;
        std::vector<std::int32_t> trail;
    };
    // The target offset puts the selected row's bottom on the list's bottom: 22 x 25 - 300 = 250,
    // and 15 x 20 - 293 = 7. The trail begins with a paint at the old offset 0 and holds the final
    // offset twice, so one more paint follows the arriving step.
    const std::vector<Row> rows = {
        {25, 300, 21, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 250}},  // 250 pixels in steps of 25
        {20, 293, 14, {0, 1, 2, 3, 4, 5, 6, 7, 7}},                                // 7 pixels in steps of 1
    };
    for (const Row& r : rows) {
        auto list = Rows(40, r.itemHeight, r.height);
        int indexChanges = 0;
        // The check sits inside the handler because the order matters: ListIndex must already hold
        // the new row when IndexChange is raised, not just after the setter returns.
        list->IndexChange.Connect([&] {
            ++indexChanges;
            EXPECT_EQ(list->ListIndex(), r.select) << "the handler sees the new value";
        });
        list->SetListIndex(r.select);
        EXPECT_EQ(indexChanges, 1);
        EXPECT_EQ(list->LastRedraw().offsets, r.trail);
        EXPECT_EQ(list->LastRedraw().cause, "ListIndex");
        EXPECT_EQ(list->ScrollOffset(), r.trail.back());
    }
}

TEST_F(SelectionTest, UpwardJumpsAndMinusOneGoesBackToTheTop) {
    auto list = Rows(40, 25);
    list->SetListIndex(21);
    ASSERT_EQ(list->ScrollOffset(), 250);
    EXPECT_EQ(list->FirstVisibleRow(), 10);
    list->ClearRedrawTrail();
    // Row 2 ends at 3 x 25 = 75, and 75 - 300 is negative, so the offset is held at 0.
    list->SetListIndex(2);  // above: the row's bottom meets the bottom, not below 0
    EXPECT_EQ(list->ScrollOffset(), 0);
    EXPECT_EQ(list->LastRedraw().offsets, std::vector<std::int32_t>{0}) << "no animation upward";
    list->SetListIndex(30);
    EXPECT_EQ(list->ScrollOffset(), 31 * 25 - 300);
    list->ClearRedrawTrail();
    list->SetListIndex(-1);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->ScrollOffset(), 0);
    // Ignored values: no event, no repaint.
    int events = 0;
    list->IndexChange.Connect([&] { ++events; });
    const int redraws = list->LastRedraw().count;
    // -1 is already the current value, -2 lies below the lowest legal index, and 40 is the first
    // index past the 40 rows.
    for (std::int32_t v : {-1, -2, 40, 1000}) list->SetListIndex(v);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(list->LastRedraw().count, redraws);
    // Without ScrollEffect the downward move jumps too.
    list->SetScrollEffect(false);
    list->ClearRedrawTrail();
    list->SetListIndex(21);
    EXPECT_EQ(list->LastRedraw().offsets, std::vector<std::int32_t>{250});
    // A selected row already in view does not scroll.
    list->SetListIndex(15);
    EXPECT_EQ(list->ScrollOffset(), 250);
}

TEST_F(SelectionTest, ItemArrangeExamples) {
    struct Row {
        int count;
        std::function<void(ctlListbox&)> move;
        std::vector<std::string> order;
        std::int32_t selected;
    };
    // The second argument of SetItemArrange is a direction: 0 one row up, 1 one row down, 2 to the
    // top, 3 to the end. A move past either end, or an unknown direction such as 7, does nothing.
    // SetItemArrangeToIndex cuts a target that is too large to the last row (99 becomes 4) but
    // ignores a negative source row.
    const std::vector<Row> rows = {
        {5, [](ctlListbox& l) { l.SetItemArrange(3, 0); }, {"A", "B", "D", "C", "E"}, 2},
        {5, [](ctlListbox& l) { l.SetItemArrange(3, 1); }, {"A", "B", "C", "E", "D"}, 4},
        {4, [](ctlListbox& l) { l.SetItemArrange(1, 2); }, {"B", "A", "C", "D"}, 0},
        {4, [](ctlListbox& l) { l.SetItemArrange(1, 3); }, {"A", "C", "D", "B"}, 3},
        {4, [](ctlListbox& l) { l.SetItemArrange(0, 0); }, {"A", "B", "C", "D"}, -1},
        {4, [](ctlListbox& l) { l.SetItemArrange(3, 1); }, {"A", "B", "C", "D"}, -1},
        {4, [](ctlListbox& l) { l.SetItemArrange(1, 7); }, {"A", "B", "C", "D"}, -1},
        {5, [](ctlListbox& l) { l.SetItemArrangeToIndex(0, 3); }, {"B", "C", "D", "A", "E"}, 3},
        {5, [](ctlListbox& l) { l.SetItemArrangeToIndex(4, 1); }, {"A", "E", "B", "C", "D"}, 1},
        {5, [](ctlListbox& l) { l.SetItemArrangeToIndex(2, 99); }, {"A", "B", "D", "E", "C"}, 4},
        {5, [](ctlListbox& l) { l.SetItemArrangeToIndex(-3, 0); }, {"A", "B", "C", "D", "E"}, -1},
        {0, [](ctlListbox& l) { l.SetItemArrangeToIndex(0, 3); }, {}, -1},
    };
    for (const Row& r : rows) {
        auto list = Rows(r.count, 20);
        int itemChanges = 0;
        list->ItemChange.Connect([&](std::int32_t&, std::int32_t&) { ++itemChanges; });
        r.move(*list);
        EXPECT_EQ(Texts(*list), r.order);
        EXPECT_EQ(list->ListIndex(), r.selected);
        // The moved row becomes the selected one, so an expected selection of -1 also marks the
        // calls that must do nothing and raise no ItemChange.
        EXPECT_EQ(itemChanges, r.selected >= 0 ? 1 : 0);
    }
    // A move that leaves the selection where it was: no IndexChange, ItemChange still.
    auto list = Rows(8, 20);
    list->SetListIndex(5);
    int indexChanges = 0, itemChanges = 0;
    list->IndexChange.Connect([&] { ++indexChanges; });
    list->ItemChange.Connect([&](std::int32_t&, std::int32_t&) { ++itemChanges; });
    // Row 6 ("G") moves up to index 5, the index already selected. The number stays the same while
    // the row under it changes, which is why only ItemChange can report it.
    list->SetItemArrange(6, 0);
    EXPECT_EQ(list->ListIndex(), 5);
    EXPECT_EQ(list->List(5), "G");
    EXPECT_EQ(indexChanges, 0);
    EXPECT_EQ(itemChanges, 1);
}

TEST_F(SelectionTest, MoveMouseTakesThePointerAlong) {
    auto list = Rows(40, 20);
    list->SetMoveMouse(true);
    list->SetListIndex(3);
    // The pointer is in screen coordinates, so the window's corner is subtracted to get a position
    // within the list. Row 3 starts at 3 x 20 = 60.
    const ui::Rect r = sys.WindowRect(list->hWnd());
    EXPECT_EQ(sys.CursorPos().y - r.top, 69) << "60 + 7 + 2";
    EXPECT_EQ(sys.CursorPos().x - r.left, 169) << "0.9 x 200 - 9 - 2";
    // With the system scroll bar shown: its strip, and its handler repaints the steps.
    list->SetShowSystemScrollBar(true);
    list->SetListIndex(4);
    EXPECT_TRUE(sys.HasVisibleStyle(list->ctlScrollbar1.hWnd()));
    EXPECT_EQ(sys.CursorPos().x - r.left, 161) << "0.9 x 200 - 17 - 2";
    EXPECT_EQ(sys.CursorPos().y - r.top, 89);
    list->ClearRedrawTrail();
    list->SetListIndex(30);
    const auto& trail = list->LastRedraw().offsets;
    ASSERT_GE(trail.size(), 10u) << "every step painted by the scroll bar's handler";
    EXPECT_TRUE(std::is_sorted(trail.begin(), trail.end()));
    EXPECT_EQ(list->ScrollOffset(), 31 * 20 - 300);
    // The pointer must be placed with the offset reached after scrolling, 320: 600 + 9 - 320 =
    // 289, which is inside the 300-pixel list.
    EXPECT_EQ(sys.CursorPos().y - r.top, 30 * 20 + 7 + 2 - list->ScrollOffset());
    // Scrolled by the scroll bar itself.
    list->ctlScrollbar1.SetValue(0);
    EXPECT_EQ(list->ScrollOffset(), 0);
    EXPECT_EQ(list->LastRedraw().cause, "ctlScrollbar1_Scroll");
}

TEST_F(SelectionTest, ScrollRangeAndVisibleRows) {
    struct Row {
        int itemHeight;
        bool border, tip;
        int offset, rows;
        int limit, first, last, strip;
    };
    // The limit is the height of all rows minus the visible height, plus 1: 800 - 300 + 1 = 501.
    // The tip takes 25 pixels of that height, giving 526. Ten rows of 20 fit, so limit and strip
    // are both 0. In the last case 640 - 300 + 1 = 341 replaces the requested 600.
    const std::vector<Row> rows = {
        {20, true, false, 0, 40, 501, 0, 13, 6},
        {20, true, true, 0, 40, 526, 0, 12, 6},
        {20, false, false, 100, 40, 501, 6, 18, 6},
        {20, true, false, 100, 40, 501, 5, 18, 6},
        {20, true, false, 0, 10, 0, 0, 9, 0},
        {64, true, false, 600, 10, 341, 6, 9, 6},  // the offset is cut to the limit
    };
    for (const Row& r : rows) {
        auto list = Rows(r.rows, r.itemHeight);
        // Border, tip and offset are set together with refresh off, and the layout values are read
        // only once it is on again.
        list->SetRefresh(false);
        list->SetShowBorder(r.border);
        list->SetShowListTip(r.tip);
        list->SetScrollOffsetForTests(r.offset);
        list->SetRefresh(true);
        const std::string at = std::to_string(r.itemHeight) + "/" + std::to_string(r.offset) + "/" + std::to_string(r.rows);
        EXPECT_EQ(list->ScrollLimit(), r.limit) << at;
        EXPECT_EQ(list->FirstVisibleRow(), r.first) << at;
        EXPECT_EQ(list->LastVisibleRow(), r.last) << at;
        EXPECT_EQ(list->ScrollStripWidth(), r.strip) << at;
    }
    // ItemHeight 0: no division, no record.
    auto list = Rows(5, 20);
    list->SetItemHeight(0);
    EXPECT_EQ(list->ScrollLimit(), 0);
    // Selecting must still work with no row height, although there is no position to scroll to.
    list->SetListIndex(4);
    EXPECT_EQ(list->ListIndex(), 4);
    // Without rows the limit is 0 and the offset stays.
    auto empty = Rows(0, 20);
    empty->SetScrollOffsetForTests(30);
    empty->SetScrollRange(false);
    EXPECT_EQ(empty->ScrollLimit(), 0);
    EXPECT_EQ(empty->ScrollOffset(), 30);
}

TEST_F(SelectionTest, HandlersClearingTheListDuringTheSelectionScroll) {
    {
        auto list = Rows(40, 25);
        bool inside = false;
        list->IndexChange.Connect([&] {
            // The guard keeps the handler from calling Clear again should Clear raise IndexChange
            // itself. The outer SetListIndex then resumes on an empty list and must not restore
            // 21.
            if (inside) return;
            inside = true;
            list->Clear();
            inside = false;
        });
        list->SetListIndex(21);
        EXPECT_EQ(list->ListCount(), 0);
        EXPECT_EQ(list->ListIndex(), -1);
    }
    {
        // The scroll bar's own Change runs at every animation step.
        auto list = Rows(40, 25);
        int steps = 0;
        list->ctlScrollbar1.Change.Connect([&] {
            // Clearing at the third step must end the animation. The limit of 4 leaves room for
            // one more Change after that, while a full run to 250 would take more steps.
            if (++steps == 3) list->Clear();
        });
        list->SetListIndex(21);
        EXPECT_EQ(list->ListCount(), 0);
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_LE(steps, 4);
    }
    {
        auto list = Rows(40, 25);
        // Resetting the pointer destroys the list and its scroll bar while both are still on the
        // call stack, so the code that raised Change must touch no member once the handler
        // returns. The null check afterwards shows that the handler ran.
        list->ctlScrollbar1.Change.Connect([&] { list.reset(); });
        list->SetListIndex(21);  // the control is gone inside its own setter
        EXPECT_EQ(list, nullptr);
    }
}

}  // namespace
}  // namespace vyx::controls::testing

namespace vyx::controls::testing {
namespace {

TEST_F(SelectionTest, WheelStartsTheAnimatedScrollOrStepsTheSelection) {
    auto list = Rows(40, 20);
    std::vector<std::int16_t> wheels;
    list->MouseWheel.Connect([&](std::int16_t& w) { wheels.push_back(w); });
    // The high word of wParam carries the wheel turn, negative for down. The MouseWheel handler
    // receives 1 for down and 0 for up.
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    EXPECT_TRUE(list->tmrTimer.Enabled());
    sys.RunFor(100);
    // Four steps of a 300-pixel page: 30, 22, 15 and 8 (halves to even).
    EXPECT_EQ(list->ScrollOffset(), 75);
    EXPECT_FALSE(list->tmrTimer.Enabled());
    EXPECT_TRUE(list->LastRedraw().fade);
    EXPECT_EQ(list->LastRedraw().cause, "tmrTimer_Timer");
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 0);
    sys.RunFor(100);
    EXPECT_EQ(list->ScrollOffset(), 0);
    // At the end of the range a turn down starts nothing.
    list->SetScrollOffsetForTests(list->ScrollLimit());
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    EXPECT_FALSE(list->tmrTimer.Enabled());
    // Without ScrollEffect the wheel steps the selection; at the last row nothing but the event.
    list->SetScrollEffect(false);
    list->SetListIndex(39);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    EXPECT_EQ(list->ListIndex(), 39);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, 120), 0);
    EXPECT_EQ(list->ListIndex(), 38);
    EXPECT_EQ(wheels, (std::vector<std::int16_t>{1, 0, 1, 1, 0}));
    // Clear ends a running scroll where it is.
    list->SetScrollEffect(true);
    // Going back to the top leaves room below, so the next turn down has something to scroll.
    list->SetListIndex(-1);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    list->Clear();
    EXPECT_FALSE(list->tmrTimer.Enabled());
}

}  // namespace
}  // namespace vyx::controls::testing
