// The list's mouse, key and timer handling from injected input on the
// headless host: hit zones, event orders, drags, the kinetic scroll, the
// thumb, double clicks, keys, and handlers that change the list meanwhile.
#include "tests/list/list_fixture.h"

namespace vyx::controls::testing {
namespace {

class InputTest : public ListTest {
protected:
    std::unique_ptr<ctlListbox> list;
    std::string log;

    void Rows(int n, int itemHeight = 20, int height = 300) {
        list = MakeList();
        list->MovePixels(10, 10, 200, height);
        list->SetRefresh(false);
        list->SetItemHeight(itemHeight);
        for (int i = 0; i < n; ++i) list->AddItem("k" + std::to_string(i), "row" + std::to_string(i));
        list->SetRefresh(true);
        list->ClearRedrawTrail();
        Record(*list);
    }
    void Record(ctlListbox& l) {
        l.IndexChange.Connect([this] { log += "I "; });
        l.MouseMove.Connect([this](int, int, float, float, std::int32_t i) { log += "M" + std::to_string(i) + " "; });
        l.MouseUp.Connect([this](int b, int, float, float, std::int32_t i) {
            log += "U" + std::to_string(i) + (b == 2 ? "r " : " ");
        });
        l.Click.Connect([this] { log += "C "; });
        l.DblClick.Connect([this] { log += "D "; });
        l.KeyDown.Connect([this](int& k, int) { log += "KD" + std::to_string(k) + " "; });
        l.KeyUp.Connect([this](int& k, bool s) { log += "KU" + std::to_string(k) + (s ? "s " : " "); });
    }
    ui::Point At(int x, int y) const { return sys.ClientToScreen(list->hWnd(), {x, y}); }
    void Move(int x, int y) {
        const ui::Point p = At(x, y);
        host.MoveMouse(p.x, p.y);
        sys.DoEvents();
    }
    void Press(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
        Move(x, y);
        host.Press(b);
        sys.DoEvents();
    }
    void Release(int x, int y, ui::MouseButton b = ui::MouseButton::Left) {
        Move(x, y);
        host.Release(b);
        sys.DoEvents();
    }
};

// A list that fits keeps the rightmost ten pixels out of the rows: w is 9.
TEST_F(InputTest, StripOfNineOnAListThatFits) {
    struct Case {
        int x;
        bool selects;
    };
    const Case cases[] = {{2, true}, {189, true}, {190, false}, {195, false}, {198, false}, {1, false}};
    for (const Case& c : cases) {
        Rows(5);
        ASSERT_EQ(list->ScrollStripWidth(), 0);
        Move(100, 30);
        log.clear();
        Press(c.x, 30);
        Release(c.x, 30);
        EXPECT_EQ(list->ListIndex(), c.selects ? 1 : -1) << "x " << c.x;
        EXPECT_EQ(log.find("I ") != std::string::npos, c.selects) << "x " << c.x << ": " << log;
    }
}

TEST_F(InputTest, EventOrdersOfPressAndRelease) {
    struct Case {
        const char* name;
        int pressY, releaseY;
        ui::MouseButton button;
        std::int32_t index;
        const char* events;
    };
    // Rows are 20 high: y 45 is row 2, y 44 row 2 as well, y 70 row 3.
    const Case cases[] = {
        {"same Y", 45, 45, ui::MouseButton::Left, 2, "I M2 U2 C "},
        {"one pixel higher", 45, 44, ui::MouseButton::Left, 2, "I M2 C "},
        {"another row", 45, 70, ui::MouseButton::Left, -1, "M-1 C "},
        {"right button", 45, 45, ui::MouseButton::Right, 2, "I M2 U2r "},
    };
    for (const Case& c : cases) {
        Rows(10);
        Move(100, c.pressY);
        Press(100, c.pressY, c.button);
        log.clear();
        // The release moves first: a new row raises its hover MouseMove then.
        const ui::Point p = At(100, c.releaseY);
        host.MoveMouse(p.x, p.y);
        host.Release(c.button);
        sys.DoEvents();
        EXPECT_EQ(list->ListIndex(), c.index) << c.name;
        // A move with the left button held is a drag: no hover MouseMove on the way.
        EXPECT_EQ(log, c.events) << c.name;
        EXPECT_EQ(list->LastRedraw().state, 2) << c.name;
        EXPECT_EQ(list->LastRedraw().hotIndex, c.releaseY / 20) << c.name;
        EXPECT_EQ(sys.GetCapture(), 0) << c.name;
    }
}

TEST_F(InputTest, PressWhileCoastingStopsAndSelectsNothing) {
    Rows(40);
    Move(100, 45);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    ASSERT_TRUE(list->tmrTimer.Enabled());
    log.clear();
    Press(100, 45);
    EXPECT_FALSE(list->tmrTimer.Enabled());
    const int offset = list->ScrollOffset();
    Release(100, 45);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(log, "C ") << "a release that ends a scroll selects nothing";
    sys.RunFor(100);
    EXPECT_EQ(list->ScrollOffset(), offset);
    // The next click selects again.
    host.Advance(1000);
    log.clear();
    Press(100, 45);
    Release(100, 45);
    EXPECT_EQ(list->ListIndex(), 2);
}

TEST_F(InputTest, DragsScrollOnlyPastThreePixelsAndWithScrollEffect) {
    struct Case {
        int dy;
        bool effect;
        bool scrolls;  // the kinetic scroll starts
        bool moves;    // and moves the rows (4 pixels give speed 0)
    };
    const Case cases[] = {{-2, true, false, false}, {-3, true, false, false}, {3, true, false, false},
                          {-4, true, true, false},  {-60, true, true, true},   {60, true, true, true},
                          {-60, false, false, false}};
    for (const Case& c : cases) {
        Rows(40);
        list->SetScrollEffect(c.effect);
        if (c.dy > 0) list->SetScrollOffsetForTests(100);
        const int before = list->ScrollOffset();
        Press(100, 150);
        Move(100, 150 + c.dy);
        EXPECT_EQ(list->tmrTimer.Enabled(), c.scrolls) << c.dy << " " << c.effect;
        Release(100, 150 + c.dy);
        sys.RunFor(2000);
        EXPECT_EQ(list->ScrollOffset() != before, c.moves) << c.dy << " " << c.effect;
        EXPECT_FALSE(list->tmrTimer.Enabled());
    }
}

// Ticks of the animated scroll: the speed falls from the distance and the
// client height less the tip box, the step shrinks linearly.
TEST_F(InputTest, KineticStepsTable) {
    struct Case {
        const char* name;
        bool tip;              // a 25-pixel tip box
        int start;             // offset before
        std::function<void(ctlListbox&)> begin;
        std::vector<int> offsets;  // after each tick
    };
    const std::vector<Case> cases = {
        {"wheel page down", false, 0,
         [](ctlListbox& l) { ui::WindowSystem::Current()->SendMessage(l.hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0); },
         {30, 52, 67, 75, 75}},
        {"page down with a tip box", true, 0, [](ctlListbox& l) { l.Scroll(20); }, {33, 58, 74, 82, 82}},
        {"Scroll(10): two ticks", false, 0, [](ctlListbox& l) { l.Scroll(10); }, {30, 45, 45}},
        {"Scroll(-10) from 100", false, 100, [](ctlListbox& l) { l.Scroll(-10); }, {70, 55, 55}},
        {"Scroll(-10) reaching the top", false, 40, [](ctlListbox& l) { l.Scroll(-10); }, {10, 0}},
        {"drag of 100 pixels", false, 0,
         [](ctlListbox& l) {
             l.UserControl_MouseDown(1, 0, 100, 250);
             l.UserControl_MouseMove(1, 0, 100, 150);
         },
         {3, 6, 9}},
    };
    for (const Case& c : cases) {
        Rows(40);
        if (c.tip) {
            list->SetListTipBoxHeight(25);
            list->SetShowListTip(true);
        }
        list->SetScrollOffsetForTests(c.start);
        list->RedrawList(0, -1, "test", false);
        c.begin(*list);
        ASSERT_TRUE(list->tmrTimer.Enabled()) << c.name;
        std::vector<int> got;
        for (std::size_t i = 0; i < c.offsets.size() && list->tmrTimer.Enabled(); ++i) {
            list->tmrTimer_Timer();
            got.push_back(list->ScrollOffset());
        }
        EXPECT_EQ(got, c.offsets) << c.name;
    }
    // The drag coasts to 152 pixels: steps of 0 to 3 over 100 ticks.
    Rows(40);
    list->UserControl_MouseDown(1, 0, 100, 250);
    list->UserControl_MouseMove(1, 0, 100, 150);
    for (int i = 0; i < 200 && list->tmrTimer.Enabled(); ++i) list->tmrTimer_Timer();
    EXPECT_EQ(list->ScrollOffset(), 152);
    EXPECT_TRUE(list->LastRedraw().fade) << "the finish fades in";
    // A list no higher than its tip box has no speed: the offset stays.
    Rows(40);
    list->SetListTipBoxHeight(300);
    list->SetShowListTip(true);
    list->Scroll(10);
    sys.RunFor(200);
    EXPECT_EQ(list->ScrollOffset(), 0);
    EXPECT_FALSE(list->tmrTimer.Enabled());
}

TEST_F(InputTest, ThumbDragClampsAndPageClicks) {
    Rows(40);
    list->RedrawList(0, -1, "test", false);
    ASSERT_EQ(list->ScrollLimit(), 501);
    ASSERT_EQ(list->ScrollStripWidth(), 6);
    ASSERT_EQ(list->ThumbLength(), 112);  // 300 / 800 × 300, halves to even
    const ui::Rect thumb{list->ThumbRect().left, list->ThumbRect().top, list->ThumbRect().right,
                         list->ThumbRect().bottom};
    EXPECT_EQ(thumb.top, 2);
    EXPECT_EQ(thumb.bottom, 112);
    Move(100, 50);
    Move(196, 50);
    ASSERT_EQ(list->HoverZone(), 1) << "on the thumb";
    log.clear();
    Press(196, 50);
    // Far above the control and far below it: the offset stops at the ends.
    Move(196, -400);
    EXPECT_EQ(list->ScrollOffset(), 0);
    Move(196, 2000);
    EXPECT_EQ(list->ScrollOffset(), 501);
    Move(196, 150);
    // (150 − 48) / (300 − 112) × 501, halves to even
    EXPECT_EQ(list->ScrollOffset(), 272);
    Release(196, 150);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(log.find("I "), std::string::npos);
    EXPECT_FALSE(list->tmrTimer.Enabled());
    // A page click below the thumb scrolls a page down, also without ScrollEffect.
    list->SetScrollEffect(false);
    list->SetScrollOffsetForTests(0);
    list->RedrawList(0, -1, "test", false);
    Move(196, 250);
    ASSERT_EQ(list->HoverZone(), 2);
    Press(196, 250);
    Release(196, 250);
    EXPECT_TRUE(list->tmrTimer.Enabled());
    sys.RunFor(200);
    EXPECT_EQ(list->ScrollOffset(), 75);
    // Above the thumb: back up.
    list->RedrawList(0, -1, "test", false);
    Press(196, 3);
    Release(196, 3);
    sys.RunFor(200);
    EXPECT_EQ(list->ScrollOffset(), 0);
}

TEST_F(InputTest, HomeEndAndEnterWithAndWithoutAnEditor) {
    Rows(10);
    sys.SetFocus(list->hWnd());
    list->SetListIndex(4);
    log.clear();
    // A redraw lets queued messages run, so each key is taken in before the next arrives.
    host.KeyDown(36);
    sys.DoEvents();
    host.KeyUp(36);
    sys.DoEvents();
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(log, "I KD36 KU36 ");
    host.KeyDown(35);
    sys.DoEvents();
    EXPECT_EQ(list->ListIndex(), 9);
    // The opened editor takes the focus: the keys go to the text box, which
    // hands them on to the list's events.
    list->ShowEditor(3, false);
    log.clear();
    for (auto key : {36, 13, int(ui::VK_SHIFT)}) {
        host.KeyDown(key);
        sys.DoEvents();
    }
    host.KeyUp(13);
    sys.DoEvents();
    EXPECT_EQ(list->ListIndex(), 9) << "Home does not move while an editor is open";
    // Home moves the box's caret, not the list: no Click of the list's own
    // Home; the keys still reach the list's events.
    EXPECT_EQ(log, "KD36 KD13 KD16 KU13s ");
    EXPECT_EQ(sys.GetFocus(), list->txtText.hWnd());
}

TEST_F(InputTest, DoubleClickAdvancesThroughThreeChoices) {
    list = MakeList();
    list->MovePixels(10, 10, 200, 300);
    list->SetItemHeight(20);
    list->SetEditable(true);
    list->AddItem({.ListKey = "fmt", .Text = "a", .ComboBoxItems = "a|b|c", .ModeStyle = item_mode::Choice});
    list->AddItem({.ListKey = "yes", .Text = "是", .ComboBoxItems = "#Boolean#", .ModeStyle = item_mode::Choice});
    Record(*list);
    int values = 0;
    list->ValueChange.Connect([&](std::int32_t&, std::int32_t&) { ++values; });
    // On the title column: a click on the value would open the row's drop-down.
    auto doubleClick = [&](int y) {
        Move(40, y);
        for (int i = 0; i < 2; ++i) {
            host.Press();
            host.Release();
            sys.DoEvents();
        }
        host.Advance(1000);  // the next pair starts fresh
    };
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        doubleClick(10);
        seen.push_back(list->List(0));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(values, 3);
    // One part only: nothing advances, DblClick still comes.
    log.clear();
    doubleClick(30);
    EXPECT_EQ(list->List(1), "是");
    EXPECT_NE(log.find("D "), std::string::npos);
    // No row selected: nothing to advance.
    list->SetListIndex(-1);
    log.clear();
    list->UserControl_DblClick();
    EXPECT_EQ(log, "D ");
    EXPECT_EQ(values, 3);
}

// The one-pixel edge ring and positions far outside: -1 once, no further redraws.
TEST_F(InputTest, EdgeRingAndPositionsOutside) {
    Rows(5);
    Move(100, 50);
    ASSERT_EQ(list->HoverZone(), 0);
    const int redraws = list->LastRedraw().count;
    struct P {
        float x, y;
    };
    const P ring[] = {{0, 50}, {0, 0}, {100, 0}, {199, 10}, {199, 299}, {50, 299}, {-5, -5}, {1e9f, 1e9f},
                      {-1e9f, 40}};
    for (const P& p : ring) {
        list->UserControl_MouseMove(0, 0, p.x, p.y);
        EXPECT_EQ(list->HoverZone(), -1) << p.x << "," << p.y;
    }
    EXPECT_EQ(list->LastRedraw().count, redraws + 1) << "one redraw for the whole ring";
    list->UserControl_MouseMove(0, 0, 1, 50);  // x = 1 is inside the ring but not in the rows
    EXPECT_EQ(list->HoverZone(), 0);
    // Presses and releases there do nothing harmful.
    for (const P& p : ring) {
        list->UserControl_MouseDown(1, 0, p.x, p.y);
        list->UserControl_MouseUp(1, 0, p.x, p.y);
    }
    EXPECT_EQ(list->ListIndex(), -1);
}

TEST_F(InputTest, HoverRaisesMouseMoveAndAutoSelects) {
    Rows(10);
    list->SetAutoSelectable(true);
    list->SetShowItemHoverShadow(true);
    Move(100, 10);
    Move(100, 15);  // the same row: nothing
    Move(100, 50);
    EXPECT_EQ(log, "M0 I M2 I ");
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_EQ(list->LastRedraw().state, 2);
    EXPECT_EQ(list->LastRedraw().hotIndex, 2);
    EXPECT_EQ(list->HoverIndex(), 2);
}

TEST_F(InputTest, DisabledTakesNoInputButReportsKeyReleases) {
    Rows(40);
    list->SetEnabled(false);
    sys.SetFocus(list->hWnd());
    const int redraws = list->LastRedraw().count;
    Move(100, 50);
    Press(100, 50);
    Move(100, 10);
    Release(100, 10);
    host.Press();
    host.Release();
    host.Press();
    host.Release();
    host.KeyDown(36);
    host.KeyUp(36);
    sys.DoEvents();
    list->Scroll(0);
    EXPECT_EQ(log, "KU36 ");
    EXPECT_EQ(list->LastRedraw().count, redraws);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_FALSE(list->tmrTimer.Enabled());
}

// Handlers that clear, refill or destroy the list in the middle of input.
TEST_F(InputTest, HandlersChangingTheListMeanwhile) {
    // MouseMove clears the list while it coasts: the hover never selects past the end.
    Rows(40);
    list->SetAutoSelectable(true);
    Move(100, 50);
    sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
    list->MouseMove.Connect([&](int, int, float, float, std::int32_t) { list->Clear(); });
    Move(100, 150);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_FALSE(list->tmrTimer.Enabled());
    sys.RunFor(100);

    // IndexChange refills the list during a release.
    Rows(10);
    bool refilled = false;
    list->IndexChange.Connect([&] {
        if (refilled) return;
        refilled = true;
        list->Clear();
        for (int i = 0; i < 3; ++i) list->AddItem("n" + std::to_string(i), "new");
    });
    Move(100, 150);
    Press(100, 150);
    Release(100, 150);
    EXPECT_EQ(list->ListCount(), 3);
    EXPECT_TRUE(refilled);

    // Destroyed in its own handlers: Click, MouseUp, the pump of a move, a tick.
    struct Case {
        const char* name;
        std::function<void()> arm;
    };
    const std::vector<Case> cases = {
        {"Click", [&] { list->Click.Connect([&] { list.reset(); }); }},
        {"MouseUp", [&] { list->MouseUp.Connect([&](int, int, float, float, std::int32_t) { list.reset(); }); }},
        {"IndexChange", [&] { list->IndexChange.Connect([&] { list.reset(); }); }},
        {"pump of a move", [&] { host.AtPump(2, [&] { list.reset(); }); }},
        {"KeyDown", [&] { list->KeyDown.Connect([&](int&, int) { list.reset(); }); }},
    };
    for (const Case& c : cases) {
        Rows(40);
        Move(100, 50);
        sys.SetFocus(list->hWnd());
        sys.SendMessage(list->hWnd(), ui::WM_MOUSEWHEEL, ui::MakeWParam(0, -120), 0);
        c.arm();
        Move(100, 70);
        for (int i = 0; i < 2 && list; ++i) {
            Press(100, 70);
            if (list) Release(100, 70);
            host.Advance(1000);
        }
        if (list) {
            host.KeyDown(13);
            sys.DoEvents();
        }
        EXPECT_FALSE(list) << c.name;
        sys.RunFor(200);  // no timer of the gone control fires
    }
}

}  // namespace
}  // namespace vyx::controls::testing
